package brelvant.player.time;

import brelvant.player.cldc.GameThread;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.IdentityHashMap;
import java.util.Map;
import java.util.TreeSet;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.locks.Condition;
import java.util.concurrent.locks.ReentrantLock;
import java.util.function.BooleanSupplier;

/**
 * Scripted play on virtual time. Every game thread is a JVM thread, but only the one holding
 * the turn runs: it gives the turn on when it sleeps, waits, joins, yields or ends, to the
 * threads that are ready in the order they became ready. When no game thread is ready, the
 * driver (the script) moves the clock to the next wake-up it allows, so the same script gives
 * the same run on every machine.
 *
 * A game thread that blocks on a monitor held by a thread that is not running (one that sleeps
 * inside synchronized code) would stop everything; after a short while such a thread loses the
 * turn and takes it back at its next call into the player.
 */
public final class VirtualScheduler extends Scheduler {
    /** The clock when play starts: 2008-01-01 00:00:00 UTC. */
    public static final long EPOCH = 1199145600000L;

    /** How long a thread may stay blocked on a monitor before it loses the turn. */
    private static final long BLOCKED_NANOS = TimeUnit.MILLISECONDS.toNanos(20);

    private enum State { READY, RUNNING, SLEEPING, MONITOR_WAIT, SIGNAL_WAIT, JOINING, DISPLACED, DONE }

    private static final class Task {
        final GameThread thread;
        final Condition turn;
        Thread carrier;
        State state = State.READY;
        long wake;
        long order;
        Object monitor; // the game's monitor of an Object.wait
        Object waitsFor; // the monitor or the signal whose list holds the task
        boolean interrupted;
        final ArrayList<Task> joiners = new ArrayList<>();

        Task(GameThread thread, Condition turn) {
            this.thread = thread;
            this.turn = turn;
        }
    }

    /** A game thread that ran without letting the clock move. */
    public static final class Hang {
        public final String threadName;
        public final StackTraceElement[] stack;

        Hang(String threadName, StackTraceElement[] stack) {
            this.threadName = threadName;
            this.stack = stack;
        }
    }

    private final ReentrantLock lock = new ReentrantLock();
    private final Condition changed = lock.newCondition();
    private final ThreadLocal<Task> self = new ThreadLocal<>();
    private final ThreadLocal<GameThread> foreign = new ThreadLocal<>();
    private final Map<GameThread, Task> tasks = new IdentityHashMap<>();
    private final ArrayDeque<Task> ready = new ArrayDeque<>();
    private final TreeSet<Task> timed = new TreeSet<>((a, b) -> a.wake != b.wake
            ? Long.compare(a.wake, b.wake) : Long.compare(a.order, b.order));
    private final Map<Object, ArrayList<Task>> waiting = new IdentityHashMap<>();
    private final ExecutorService wakers = Executors.newCachedThreadPool(r -> {
        Thread t = new Thread(r, "player:waker");
        t.setDaemon(true);
        return t;
    });
    private long now = EPOCH;
    private long orders;
    private Task running;
    private long progressAt = System.nanoTime();
    private boolean halted;

    @Override
    public long now() {
        lock.lock();
        try {
            return now;
        } finally {
            lock.unlock();
        }
    }

    @Override
    public GameThread currentThread() {
        Task me = self.get();
        if (me != null) return me.thread;
        GameThread thread = foreign.get();
        if (thread == null) {
            thread = GameThread.forCarrier(Thread.currentThread().getName());
            foreign.set(thread);
        }
        return thread;
    }

    @Override
    public void start(GameThread thread, Runnable body) {
        lock.lock();
        try {
            Task me = self.get();
            if (me != null) ensureTurn(me);
            Task task = new Task(thread, lock.newCondition());
            tasks.put(thread, task);
            task.carrier = new Thread(() -> run(task, body), "game:" + thread.getName());
            task.carrier.setDaemon(true);
            ready.add(task);
            task.carrier.start();
        } finally {
            lock.unlock();
        }
    }

    private void run(Task task, Runnable body) {
        self.set(task);
        lock.lock();
        try {
            awaitTurn(task);
        } finally {
            lock.unlock();
        }
        try {
            body.run();
        } catch (Throwable error) {
            if (!halted()) reportFailure(error);
        } finally {
            lock.lock();
            try {
                task.state = State.DONE;
                for (Task joiner : task.joiners) makeReady(joiner);
                task.joiners.clear();
                if (running == task) {
                    running = null;
                    dispatch();
                }
            } finally {
                lock.unlock();
            }
        }
    }

    // --- the turn; every method below runs with the lock held ---

    private void awaitTurn(Task me) {
        while (running != me) me.turn.awaitUninterruptibly();
    }

    /** A thread that lost the turn while blocked, or that just started, queues for it. */
    private void ensureTurn(Task me) {
        if (running == me) return;
        if (me.state != State.READY) {
            me.state = State.READY;
            ready.add(me);
        }
        if (running == null) dispatch();
        awaitTurn(me);
    }

    private void switchAway(Task me) {
        if (running == me) {
            running = null;
            dispatch();
        }
        awaitTurn(me);
    }

    private void dispatch() {
        Task next = halted ? null : ready.poll();
        if (next == null) {
            changed.signalAll();
            return;
        }
        running = next;
        next.state = State.RUNNING;
        next.turn.signal();
        if (next.monitor != null) {
            // A thread in Object.wait is woken through its monitor, which it may take back
            // only once the thread now giving up the turn has let it go.
            Object monitor = next.monitor;
            wakers.execute(() -> {
                synchronized (monitor) {
                    monitor.notifyAll();
                }
            });
        }
    }

    private void makeReady(Task task) {
        task.state = State.READY;
        ready.add(task);
    }

    private void listen(Task me, Object on, long wake) {
        me.waitsFor = on;
        waiting.computeIfAbsent(on, k -> new ArrayList<>()).add(me);
        if (wake >= 0) timeOut(me, wake);
    }

    private void timeOut(Task me, long wake) {
        me.wake = wake;
        me.order = ++orders;
        timed.add(me);
    }

    private void unlisten(Task task) {
        if (task.waitsFor != null) {
            ArrayList<Task> list = waiting.get(task.waitsFor);
            if (list != null) {
                list.remove(task);
                if (list.isEmpty()) waiting.remove(task.waitsFor);
            }
            task.waitsFor = null;
        }
        timed.remove(task);
    }

    private void wakeDue() {
        while (!timed.isEmpty() && timed.first().wake <= now) {
            Task task = timed.pollFirst();
            unlisten(task);
            makeReady(task);
        }
    }

    private boolean takeInterrupt(Task me) {
        boolean was = me.interrupted;
        me.interrupted = false;
        return was;
    }

    // --- what the game's threads call ---

    @Override
    public void sleep(long millis) throws InterruptedException {
        if (millis < 0) throw new IllegalArgumentException("timeout value is negative");
        Task me = self.get();
        if (me == null) {
            Thread.sleep(millis);
            return;
        }
        boolean interrupted;
        lock.lock();
        try {
            ensureTurn(me);
            interrupted = takeInterrupt(me);
            if (!interrupted) {
                if (millis == 0) {
                    makeReady(me);
                } else {
                    me.state = State.SLEEPING;
                    timeOut(me, now + millis);
                }
                switchAway(me);
                interrupted = takeInterrupt(me);
            }
        } finally {
            lock.unlock();
        }
        if (interrupted) throw new InterruptedException();
    }

    @Override
    public void yieldNow() {
        Task me = self.get();
        if (me == null) return;
        lock.lock();
        try {
            ensureTurn(me);
            if (ready.isEmpty()) return;
            makeReady(me);
            switchAway(me);
        } finally {
            lock.unlock();
        }
    }

    @Override
    public void join(GameThread thread) throws InterruptedException {
        Task me = self.get();
        boolean interrupted = false;
        lock.lock();
        try {
            if (me != null) ensureTurn(me);
            Task target = tasks.get(thread);
            if (me == null || target == null || target == me || target.state == State.DONE) return;
            interrupted = takeInterrupt(me);
            if (!interrupted) {
                me.state = State.JOINING;
                me.waitsFor = target;
                target.joiners.add(me);
                switchAway(me);
                interrupted = takeInterrupt(me);
            }
        } finally {
            lock.unlock();
        }
        if (interrupted) throw new InterruptedException();
    }

    @Override
    public void interrupt(GameThread thread) {
        lock.lock();
        try {
            Task task = tasks.get(thread);
            if (task == null || task.state == State.DONE) return;
            task.interrupted = true;
            switch (task.state) {
            case SLEEPING:
            case MONITOR_WAIT:
                unlisten(task);
                makeReady(task);
                break;
            case JOINING:
                ((Task) task.waitsFor).joiners.remove(task);
                task.waitsFor = null;
                makeReady(task);
                break;
            default:
                break;
            }
        } finally {
            lock.unlock();
        }
    }

    @Override
    public boolean isAlive(GameThread thread) {
        lock.lock();
        try {
            Task task = tasks.get(thread);
            return task != null && task.state != State.DONE;
        } finally {
            lock.unlock();
        }
    }

    @Override
    public int activeCount() {
        lock.lock();
        try {
            int count = 0;
            for (Task task : tasks.values())
                if (task.state != State.DONE) count++;
            return count;
        } finally {
            lock.unlock();
        }
    }

    @Override
    public void waitOn(Object monitor, long millis) throws InterruptedException {
        if (millis < 0) throw new IllegalArgumentException("timeout value is negative");
        if (!Thread.holdsLock(monitor)) throw new IllegalMonitorStateException();
        Task me = self.get();
        if (me == null) {
            monitor.wait(millis);
            return;
        }
        lock.lock();
        try {
            ensureTurn(me);
            if (takeInterrupt(me)) throw new InterruptedException();
            me.state = State.MONITOR_WAIT;
            me.monitor = monitor;
            listen(me, monitor, millis > 0 ? now + millis : -1);
            running = null;
            dispatch();
        } finally {
            lock.unlock();
        }
        // The monitor is let go only while the JVM waits on it, as Object.wait does.
        while (true) {
            lock.lock();
            try {
                if (running == me) break;
                // Blocked too long taking the monitor back: it queues for the turn again.
                if (me.state == State.DISPLACED) {
                    ensureTurn(me);
                    break;
                }
            } finally {
                lock.unlock();
            }
            try {
                monitor.wait();
            } catch (InterruptedException e) {
                // game threads are interrupted through the scheduler only
            }
        }
        boolean interrupted;
        lock.lock();
        try {
            me.monitor = null;
            interrupted = takeInterrupt(me);
        } finally {
            lock.unlock();
        }
        if (interrupted) throw new InterruptedException();
    }

    @Override
    public void notifyOn(Object monitor, boolean all) {
        if (!Thread.holdsLock(monitor)) throw new IllegalMonitorStateException();
        lock.lock();
        try {
            ArrayList<Task> list = waiting.get(monitor);
            while (list != null && !list.isEmpty()) {
                Task task = list.get(0);
                unlisten(task);
                makeReady(task);
                if (!all) break;
                list = waiting.get(monitor);
            }
        } finally {
            lock.unlock();
        }
    }

    @Override
    public boolean await(Signal signal, long millis, BooleanSupplier done) {
        Task me = self.get();
        if (me == null) throw new IllegalStateException("only a game thread awaits a signal");
        lock.lock();
        try {
            ensureTurn(me);
            long end = millis > 0 ? now + millis : -1;
            while (!done.getAsBoolean()) {
                if (end >= 0 && now >= end) return false;
                me.state = State.SIGNAL_WAIT;
                listen(me, signal, end);
                switchAway(me);
            }
            return true;
        } finally {
            lock.unlock();
        }
    }

    @Override
    public void signal(Signal signal) {
        lock.lock();
        try {
            ArrayList<Task> list = waiting.remove(signal);
            if (list == null) return;
            for (Task task : list) {
                task.waitsFor = null;
                timed.remove(task);
                makeReady(task);
            }
        } finally {
            lock.unlock();
        }
    }

    @Override
    public void halt() {
        lock.lock();
        try {
            halted = true;
            changed.signalAll();
        } finally {
            lock.unlock();
        }
    }

    @Override
    public boolean halted() {
        lock.lock();
        try {
            return halted;
        } finally {
            lock.unlock();
        }
    }

    // --- the driver ---

    /**
     * Runs the game until the clock reaches the time and every game thread waits for a later
     * one (or has ended). Returns the thread that kept running without letting the clock move
     * for longer than the limit, or null.
     */
    public Hang runUntil(long until, long hangNanos) {
        lock.lock();
        try {
            progressAt = System.nanoTime();
            long blockedSince = 0;
            while (!halted) {
                if (running == null) {
                    blockedSince = 0;
                    if (!ready.isEmpty()) {
                        dispatch();
                        continue;
                    }
                    if (!timed.isEmpty() && timed.first().wake <= until) {
                        now = Math.max(now, timed.first().wake);
                        progressAt = System.nanoTime();
                        wakeDue();
                        continue;
                    }
                    if (until > now) now = until;
                    return null;
                }
                Task holder = running;
                try {
                    changed.await(10, TimeUnit.MILLISECONDS);
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                    return null;
                }
                if (running != holder || halted) continue;
                Thread.State state = holder.carrier.getState();
                if (state == Thread.State.BLOCKED) {
                    if (blockedSince == 0) blockedSince = System.nanoTime();
                    else if (System.nanoTime() - blockedSince > BLOCKED_NANOS) {
                        holder.state = State.DISPLACED;
                        running = null;
                        blockedSince = 0;
                        continue;
                    }
                } else {
                    blockedSince = 0;
                }
                if (System.nanoTime() - progressAt > hangNanos)
                    return new Hang(holder.thread.getName(), holder.carrier.getStackTrace());
            }
            return null;
        } finally {
            lock.unlock();
        }
    }
}
