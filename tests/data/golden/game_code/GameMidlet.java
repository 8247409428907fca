import javax.microedition.lcdui.*;
import javax.microedition.midlet.*;

// The game's MIDlet, written by the Brelvant level kit: it shows the game's screen and runs
// it while the game is active.
public class GameMidlet extends MIDlet {
    private GameScreen screen;

    protected void startApp() {
        if (screen == null) screen = new GameScreen();
        Display.getDisplay(this).setCurrent(screen);
        screen.begin();
    }

    protected void pauseApp() {
        if (screen != null) screen.end();
    }

    protected void destroyApp(boolean unconditional) {
        if (screen != null) screen.end();
    }
}
