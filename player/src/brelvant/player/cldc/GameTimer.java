package brelvant.player.cldc;

import brelvant.player.time.Scheduler;
import java.util.ArrayList;

/**
 * java.util.Timer as the game sees it: one game thread of its own runs the tasks in turn at
 * the player's clock. A task that throws ends the game, as any game thread's error does.
 */
public class GameTimer {
    private final Scheduler.Signal signal = new Scheduler.Signal("timer");
    private final ArrayList<GameTimerTask> queue = new ArrayList<>();
    private volatile long changes;
    private boolean cancelled;

    public GameTimer() {
        new GameThread(this::loop, "Timer").start();
    }

    public void schedule(GameTimerTask task, long delay) {
        if (delay < 0) throw new IllegalArgumentException("Negative delay.");
        add(task, GameSystem.currentTimeMillis() + delay, 0);
    }

    public void schedule(GameTimerTask task, GameDate time) {
        add(task, timeOf(time), 0);
    }

    public void schedule(GameTimerTask task, long delay, long period) {
        if (delay < 0) throw new IllegalArgumentException("Negative delay.");
        if (period <= 0) throw new IllegalArgumentException("Non-positive period.");
        add(task, GameSystem.currentTimeMillis() + delay, period);
    }

    public void schedule(GameTimerTask task, GameDate firstTime, long period) {
        if (period <= 0) throw new IllegalArgumentException("Non-positive period.");
        add(task, timeOf(firstTime), period);
    }

    public void scheduleAtFixedRate(GameTimerTask task, long delay, long period) {
        if (delay < 0) throw new IllegalArgumentException("Negative delay.");
        if (period <= 0) throw new IllegalArgumentException("Non-positive period.");
        add(task, GameSystem.currentTimeMillis() + delay, -period);
    }

    public void scheduleAtFixedRate(GameTimerTask task, GameDate firstTime, long period) {
        if (period <= 0) throw new IllegalArgumentException("Non-positive period.");
        add(task, timeOf(firstTime), -period);
    }

    public void cancel() {
        synchronized (GameTimer.class) {
            cancelled = true;
            queue.clear();
        }
        changed();
    }

    private static long timeOf(GameDate time) {
        if (time.getTime() < 0) throw new IllegalArgumentException("Illegal execution time.");
        return time.getTime();
    }

    private void add(GameTimerTask task, long when, long period) {
        if (task == null) throw new NullPointerException();
        synchronized (GameTimer.class) {
            if (cancelled) throw new IllegalStateException("Timer already cancelled.");
            if (task.state != GameTimerTask.NEW)
                throw new IllegalStateException("Task already scheduled or cancelled");
            task.state = GameTimerTask.SCHEDULED;
            task.next = when;
            task.period = period;
            insert(task);
        }
        changed();
    }

    private void insert(GameTimerTask task) {
        int at = 0;
        while (at < queue.size() && queue.get(at).next <= task.next) at++;
        queue.add(at, task);
    }

    private void changed() {
        changes++;
        Scheduler.get().signal(signal);
    }

    private void loop() {
        Scheduler scheduler = Scheduler.get();
        while (true) {
            GameTimerTask due = null;
            long delay = 0;
            long seen = changes;
            long now = scheduler.now();
            synchronized (GameTimer.class) {
                if (cancelled) return;
                while (!queue.isEmpty() && queue.get(0).state == GameTimerTask.CANCELLED)
                    queue.remove(0);
                if (!queue.isEmpty()) {
                    GameTimerTask first = queue.get(0);
                    if (first.next <= now) {
                        queue.remove(0);
                        due = first;
                        due.lastScheduled = first.next;
                        if (first.period == 0) {
                            first.state = GameTimerTask.EXECUTED;
                        } else {
                            first.next = first.period > 0 ? now + first.period
                                                          : first.next - first.period;
                            insert(first);
                        }
                    } else {
                        delay = first.next - now;
                    }
                }
            }
            if (due != null) {
                due.run();
                continue;
            }
            scheduler.await(signal, delay, () -> changes != seen);
        }
    }
}
