package brelvant.player.cldc;

import brelvant.player.time.Scheduler;

/**
 * Object.wait, notify and notifyAll of the game's code: the player turns those calls into
 * calls of these, so that a wait follows the player's clock.
 */
public final class Monitors {
    private Monitors() {}

    public static void waitOn(Object monitor) throws InterruptedException {
        waitOn(monitor, 0L);
    }

    public static void waitOn(Object monitor, long timeout) throws InterruptedException {
        if (monitor == null) throw new NullPointerException();
        Scheduler.get().waitOn(monitor, timeout);
    }

    public static void waitOn(Object monitor, long timeout, int nanos)
            throws InterruptedException {
        if (nanos < 0 || nanos > 999999) throw new IllegalArgumentException("nanosecond timeout value out of range");
        if (timeout < 0) throw new IllegalArgumentException("timeout value is negative");
        if (nanos >= 500000 || (nanos != 0 && timeout == 0)) timeout++;
        waitOn(monitor, timeout);
    }

    public static void notifyOne(Object monitor) {
        if (monitor == null) throw new NullPointerException();
        Scheduler.get().notifyOn(monitor, false);
    }

    public static void notifyEvery(Object monitor) {
        if (monitor == null) throw new NullPointerException();
        Scheduler.get().notifyOn(monitor, true);
    }
}
