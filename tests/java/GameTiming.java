import java.lang.management.ManagementFactory;
import java.lang.reflect.Constructor;
import java.lang.reflect.Field;
import java.lang.reflect.Method;
import java.util.Arrays;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Graphics;

/**
 * Times the ticks of a built game on the JVM with the stand-ins, for the benchmark
 * bench_game_tick: makes the game's MIDlet and screen, chooses «Играть» on the title, then keeps
 * SHOTS of the
 * hero's shots in flight up and down the map's left side and every enemy and the hero whole
 * (outside the timed calls), and times each tick with its picture. After WARMUP ticks it runs ROUNDS rounds of TICKS ticks and prints
 *
 *   ns_per_tick MEDIAN bytes_per_tick BYTES enemies COUNT shots IN_FLIGHT
 *
 * the median round's nanoseconds a tick, the bytes the ticks made on the heap (as the JVM counts
 * the thread's allocations), the enemies of the stage and the shots in flight after a tick.
 *
 * Arguments: JAR SHOTS WARMUP TICKS ROUNDS.
 */
public class GameTiming {
    public static void main(String[] args) throws Exception {
        GameCheck.names = new GameCheck.Names(null);
        GameCheck.definePictures(args[0]);
        int shotsKept = Integer.parseInt(args[1]);
        int warmup = Integer.parseInt(args[2]), ticks = Integer.parseInt(args[3]);
        int rounds = Integer.parseInt(args[4]);
        Graphics.recording = false;
        Displayable.screenWidth = 176;
        Displayable.screenHeight = 208;

        Class<?> midletClass = Class.forName("GameMidlet");
        Class<?> screenClass = Class.forName("GameScreen");
        Constructor<?> make = screenClass.getDeclaredConstructor(midletClass);
        make.setAccessible(true);
        Object screen = make.newInstance(midletClass.getConstructor().newInstance());
        Method tick = GameCheck.method(screenClass, "tick");
        Method paint = GameCheck.method(screenClass, "paintFrame");
        Object[] none = new Object[0];
        GameCheck.method(screenClass, "keyPressed", int.class).invoke(screen, -5);
        tick.invoke(screen, none);

        Object enemies = GameCheck.field(screen, "enemies");
        Object shots = GameCheck.field(screen, "shots");
        Method fire = GameCheck.method(shots.getClass(), "fire", int.class, int.class, int.class,
                                       boolean.class);
        Field healthOfHero = screenClass.getDeclaredField("health");
        healthOfHero.setAccessible(true);
        int[] health = (int[]) GameCheck.field(enemies, "health");
        int enemyHealth = (Integer) GameCheck.staticField(enemies.getClass(), "HEALTH");
        int heroHealth = (Integer) GameCheck.staticField(screenClass, "HEALTH");
        int mapHeight = ((int[]) GameCheck.staticField(screenClass, "MAP_HEIGHT"))[0];
        Field shotCount = shots.getClass().getDeclaredField("count");
        shotCount.setAccessible(true);

        com.sun.management.ThreadMXBean threads =
            (com.sun.management.ThreadMXBean) ManagementFactory.getThreadMXBean();
        long thread = Thread.currentThread().getId();
        long[] roundTimes = new long[rounds];
        long allocated = 0;
        int next = 0;
        for (int round = -1; round < rounds; round++) {
            int count = round < 0 ? warmup : ticks;
            long spent = 0;
            for (int i = 0; i < count; i++) {
                Arrays.fill(health, enemyHealth);
                healthOfHero.setInt(screen, heroHealth);
                while (shotCount.getInt(shots) < shotsKept) {
                    // Up and down the map's left side, clear of the enemies.
                    next++;
                    fire.invoke(shots, 4 + (next * 37) % 80, (next * 53) % mapHeight,
                                2 + next % 2, Boolean.TRUE);
                }
                long bytes = threads.getThreadAllocatedBytes(thread);
                long started = System.nanoTime();
                tick.invoke(screen, none);
                paint.invoke(screen, none);
                spent += System.nanoTime() - started;
                if (round >= 0) allocated += threads.getThreadAllocatedBytes(thread) - bytes;
            }
            if (round >= 0) roundTimes[round] = spent;
        }
        Arrays.sort(roundTimes);
        System.out.println("ns_per_tick " + (double) roundTimes[rounds / 2] / ticks
                           + " bytes_per_tick " + (double) allocated / ((long) ticks * rounds)
                           + " enemies " + GameCheck.field(enemies, "count")
                           + " shots " + shotCount.getInt(shots));
    }
}
