package brelvant.player.cldc;

/** java.util.TimerTask as the game sees it, run by GameTimer on the player's clock. */
public abstract class GameTimerTask implements Runnable {
    static final int NEW = 0, SCHEDULED = 1, EXECUTED = 2, CANCELLED = 3;

    int state = NEW;
    long next;
    long period; // 0 once; > 0 fixed delay; < 0 fixed rate
    long lastScheduled;

    protected GameTimerTask() {}

    public abstract void run();

    public boolean cancel() {
        synchronized (GameTimer.class) {
            boolean prevented = state == SCHEDULED;
            state = CANCELLED;
            return prevented;
        }
    }

    public long scheduledExecutionTime() {
        synchronized (GameTimer.class) {
            return lastScheduled;
        }
    }
}
