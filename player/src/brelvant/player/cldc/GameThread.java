package brelvant.player.cldc;

import brelvant.player.time.Scheduler;

/**
 * java.lang.Thread as the game sees it: the player points the game's references to Thread at
 * this class, so that its threads and sleeps follow the player's scheduler (virtual time in
 * scripted play).
 */
public class GameThread implements Runnable {
    public static final int MIN_PRIORITY = 1;
    public static final int NORM_PRIORITY = 5;
    public static final int MAX_PRIORITY = 10;

    private static int created;

    private final Runnable target;
    private final String name;
    private int priority = NORM_PRIORITY;
    private boolean started;

    public GameThread() {
        this(null, null);
    }

    public GameThread(String name) {
        this(null, name);
    }

    public GameThread(Runnable target) {
        this(target, null);
    }

    public GameThread(Runnable target, String name) {
        this.target = target;
        this.name = name != null ? name : nextName();
    }

    private static synchronized String nextName() {
        return "Thread-" + created++;
    }

    /** The game's view of a thread the player made for itself. */
    public static GameThread forCarrier(String name) {
        GameThread thread = new GameThread(null, name);
        thread.started = true;
        return thread;
    }

    public static GameThread currentThread() {
        return Scheduler.get().currentThread();
    }

    public static void yield() {
        Scheduler.get().yieldNow();
    }

    public static void sleep(long millis) throws InterruptedException {
        Scheduler.get().sleep(millis);
    }

    public synchronized void start() {
        if (started) throw new IllegalThreadStateException();
        started = true;
        Scheduler.get().start(this, this::run);
    }

    public void run() {
        if (target != null) target.run();
    }

    public void interrupt() {
        Scheduler.get().interrupt(this);
    }

    public final boolean isAlive() {
        return Scheduler.get().isAlive(this);
    }

    public final void setPriority(int newPriority) {
        if (newPriority < MIN_PRIORITY || newPriority > MAX_PRIORITY)
            throw new IllegalArgumentException();
        priority = newPriority;
    }

    public final int getPriority() {
        return priority;
    }

    public final String getName() {
        return name;
    }

    public static int activeCount() {
        return Scheduler.get().activeCount();
    }

    public final void join() throws InterruptedException {
        Scheduler.get().join(this);
    }

    public String toString() {
        return "Thread[" + name + "," + priority + "]";
    }
}
