package brelvant.player;

import java.io.InputStream;
import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Image;

/**
 * The player's side of the phone API: the implementations in javax.microedition.* register
 * their inner parts here when their classes load, and call the host back through it. Games
 * never reach it: the player refuses a JAR that names a class of its own.
 */
public final class Hooks {
    private Hooks() {}

    /** The display, the keys and the screen (javax.microedition.lcdui). */
    public interface Device {
        void configure(int width, int height);

        int width();

        int height();

        /** Starts the thread that delivers events to the game and paints its canvases. */
        void startEvents();

        /** Runs the action on the event thread, after the events before it. */
        void post(Runnable action);

        void press(int keyCode);

        void release(int keyCode);

        /** The phone takes the screen away (before pauseApp) or gives it back (after startApp). */
        void hide();

        void show();

        /** The screen as shown, ARGB row by row; or null when it has not changed since the last. */
        int[] changedFrame();

        int[] frame();

        /** Whether the game has shown anything yet. */
        boolean drawn();

        void flush(Canvas canvas, Image buffer, int x, int y, int width, int height);

        int keyStates(Canvas canvas);

        void suppressGameKeys(Canvas canvas);
    }

    /** The MIDlet's life cycle (javax.microedition.midlet). */
    public interface Midlets {
        Object create(Class<?> midletClass) throws Exception;

        void startApp(Object midlet) throws Exception;

        void pauseApp(Object midlet);

        void destroyApp(Object midlet, boolean unconditional) throws Exception;
    }

    /** What the API asks of the player. */
    public interface Host {
        void destroyed();

        void paused();

        void resumeRequested();

        String appProperty(String key);

        InputStream resource(String name);

        String recordsFolder();

        /** A class of the game or of the phone API by its name, as Class.forName on a phone. */
        Class<?> gameClass(String name) throws ClassNotFoundException;
    }

    public static volatile Device device;
    public static volatile Midlets midlets;
    public static volatile Host host;
}
