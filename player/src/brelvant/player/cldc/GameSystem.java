package brelvant.player.cldc;

import brelvant.player.time.Scheduler;
import java.io.PrintStream;

/**
 * java.lang.System as the game sees it: the player's clock, the properties of a MIDP 2.0 phone,
 * and no exit (a MIDlet ends with notifyDestroyed). The game's printing goes to the player's
 * standard error, never into its messages.
 */
public final class GameSystem {
    public static final PrintStream out = System.err;
    public static final PrintStream err = System.err;

    private GameSystem() {}

    public static long currentTimeMillis() {
        return Scheduler.get().now();
    }

    public static void arraycopy(Object src, int srcPosition, Object dst, int dstPosition, int length) {
        System.arraycopy(src, srcPosition, dst, dstPosition, length);
    }

    public static int identityHashCode(Object x) {
        return System.identityHashCode(x);
    }

    public static String getProperty(String key) {
        if (key == null) throw new NullPointerException();
        if (key.equals("microedition.configuration")) return "CLDC-1.1";
        if (key.equals("microedition.profiles")) return "MIDP-2.0";
        if (key.equals("microedition.platform")) return "Brelvant";
        if (key.equals("microedition.encoding")) return "UTF-8";
        if (key.equals("microedition.locale")) return "ru-RU";
        return null;
    }

    public static void exit(int status) {
        throw new SecurityException("MIDlet не завершает виртуальную машину: он закрывается вызовом notifyDestroyed");
    }

    public static void gc() {
        System.gc();
    }
}
