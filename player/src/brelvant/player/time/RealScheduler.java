package brelvant.player.time;

import brelvant.player.cldc.GameThread;
import java.util.Map;
import java.util.function.BooleanSupplier;
import java.util.concurrent.ConcurrentHashMap;

/** Interactive play: the real clock, and the game's threads as the JVM runs them. */
public final class RealScheduler extends Scheduler {
    private final ThreadLocal<GameThread> current = new ThreadLocal<>();
    private final Map<GameThread, Thread> carriers = new ConcurrentHashMap<>();
    private volatile boolean halted;

    @Override
    public long now() {
        return System.currentTimeMillis();
    }

    @Override
    public GameThread currentThread() {
        GameThread thread = current.get();
        if (thread == null) {
            thread = GameThread.forCarrier(Thread.currentThread().getName());
            current.set(thread);
            carriers.put(thread, Thread.currentThread());
        }
        return thread;
    }

    private void check() {
        if (halted) parkForever();
    }

    @Override
    public void start(GameThread thread, Runnable body) {
        check();
        Thread carrier = new Thread(() -> {
            current.set(thread);
            try {
                body.run();
            } catch (Throwable error) {
                if (!halted) reportFailure(error);
            } finally {
                carriers.remove(thread);
            }
        }, "game:" + thread.getName());
        carrier.setDaemon(true);
        carriers.put(thread, carrier);
        carrier.start();
    }

    @Override
    public void sleep(long millis) throws InterruptedException {
        check();
        Thread.sleep(millis);
        check();
    }

    @Override
    public void yieldNow() {
        check();
        Thread.yield();
    }

    @Override
    public void join(GameThread thread) throws InterruptedException {
        check();
        Thread carrier = carriers.get(thread);
        if (carrier != null && carrier != Thread.currentThread()) carrier.join();
        check();
    }

    @Override
    public void interrupt(GameThread thread) {
        Thread carrier = carriers.get(thread);
        if (carrier != null) carrier.interrupt();
    }

    @Override
    public boolean isAlive(GameThread thread) {
        Thread carrier = carriers.get(thread);
        return carrier != null && carrier.isAlive();
    }

    @Override
    public int activeCount() {
        return carriers.size();
    }

    @Override
    public void waitOn(Object monitor, long millis) throws InterruptedException {
        check();
        monitor.wait(millis);
        check();
    }

    @Override
    public void notifyOn(Object monitor, boolean all) {
        if (all) monitor.notifyAll();
        else monitor.notify();
    }

    @Override
    public boolean await(Signal signal, long millis, BooleanSupplier done) {
        check();
        boolean result;
        synchronized (signal) {
            long end = millis > 0 ? System.currentTimeMillis() + millis : Long.MAX_VALUE;
            while (!(result = done.getAsBoolean()) && !halted) {
                long left = end - System.currentTimeMillis();
                if (left <= 0) break;
                try {
                    signal.wait(Math.min(left, 1000));
                } catch (InterruptedException e) {
                    // the player's own waits end by their condition or their time
                }
            }
        }
        check();
        return result;
    }

    @Override
    public void signal(Signal signal) {
        synchronized (signal) {
            signal.generation++;
            signal.notifyAll();
        }
    }

    @Override
    public void halt() {
        halted = true;
    }

    @Override
    public boolean halted() {
        return halted;
    }
}
