import javax.microedition.lcdui.*;
import javax.microedition.midlet.*;

// The game's MIDlet, written by the Brelvant level kit: it shows the game's screen and runs it
// while the game is active. A phone that pauses the MIDlet pauses the game (many phones tell
// only this, or only the screen's hideNotify); started again, the game shows its pause's menu.
public class GameMidlet extends MIDlet {
    private GameScreen screen;

    protected void startApp() {
        if (screen == null) screen = new GameScreen(this);
        Display.getDisplay(this).setCurrent(screen);
        screen.begin();
    }

    protected void pauseApp() {
        if (screen != null) {
            screen.pause();
            screen.end();
        }
    }

    protected void destroyApp(boolean unconditional) {
        if (screen != null) screen.end();
    }

    // The menu's exit: the MIDlet ends as a phone expects it to.
    void exit() {
        destroyApp(true);
        notifyDestroyed();
    }
}
