package brelvant.player.time;

import brelvant.player.cldc.GameThread;
import java.util.function.BooleanSupplier;

/**
 * Where the game's threads, its clock, its sleeps and its monitors' waits go: virtual time for
 * scripted play (one game thread at a time, the clock moved only when every game thread waits),
 * or the real clock and the JVM's own threads for interactive play.
 */
public abstract class Scheduler {
    private static volatile Scheduler installed;

    /** What a game thread's uncaught error is handed to. */
    public interface FailureSink {
        void gameFailed(Throwable error);
    }

    private static volatile FailureSink failures = error -> error.printStackTrace();

    public static Scheduler get() {
        Scheduler s = installed;
        if (s == null) throw new IllegalStateException("no scheduler installed");
        return s;
    }

    public static void install(Scheduler scheduler, FailureSink sink) {
        installed = scheduler;
        failures = sink;
    }

    protected static void reportFailure(Throwable error) {
        failures.gameFailed(error);
    }

    /** The game's clock, in milliseconds since 1970. */
    public abstract long now();

    /** The game thread the caller runs on; a thread the player made for itself gets one too. */
    public abstract GameThread currentThread();

    /** Starts the game thread, which runs body; an error it lets through ends the game. */
    public abstract void start(GameThread thread, Runnable body);

    public abstract void sleep(long millis) throws InterruptedException;

    public abstract void yieldNow();

    public abstract void join(GameThread thread) throws InterruptedException;

    public abstract void interrupt(GameThread thread);

    public abstract boolean isAlive(GameThread thread);

    public abstract int activeCount();

    /** Object.wait on a monitor the caller holds; millis 0 waits until notified. */
    public abstract void waitOn(Object monitor, long millis) throws InterruptedException;

    public abstract void notifyOn(Object monitor, boolean all);

    /**
     * Waits until done holds, woken by the signal, at most millis (0: no limit); the player's
     * own queues use it. Returns whether done holds.
     */
    public abstract boolean await(Signal signal, long millis, BooleanSupplier done);

    /** Wakes every thread that awaits the signal; any thread may call it. */
    public abstract void signal(Signal signal);

    /** Stops every game thread at its next call into the player: the game has ended. */
    public abstract void halt();

    public abstract boolean halted();

    /** A thread calling in after the game ended waits here for the process to end. */
    protected static void parkForever() {
        Object never = new Object();
        synchronized (never) {
            while (true) {
                try {
                    never.wait();
                } catch (InterruptedException e) {
                    // the game's threads are never let go once the game has ended
                }
            }
        }
    }

    /** A wait queue of the player's own, free of the game's monitors. */
    public static final class Signal {
        final String name;
        long generation;

        public Signal(String name) {
            this.name = name;
        }
    }
}
