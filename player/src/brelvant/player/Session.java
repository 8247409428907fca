package brelvant.player;

import brelvant.player.time.RealScheduler;
import brelvant.player.time.Scheduler;
import brelvant.player.time.VirtualScheduler;
import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStream;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;

/**
 * One game played: the commands read from standard input, one a line, and the MIDlet's life
 * cycle. Scripted play runs on virtual time and answers every command ("ready", or a frame for
 * "shot"); interactive play runs on the real clock and sends the screen whenever it changed,
 * at most 60 times a second.
 */
final class Session implements Hooks.Host, Scheduler.FailureSink {
    private static final int MIN_WIDTH = 96, MIN_HEIGHT = 65, MAX_SIDE = 640;

    private final GameJar jar;
    private final GameLoader loader;
    private final Protocol out;
    private final boolean scripted;
    private final long hangNanos;
    private final Scheduler scheduler;
    private final String records;
    private int width = 176, height = 208;
    private boolean started;
    private volatile boolean ended;
    private Object midlet;
    private boolean active;

    Session(GameJar jar, Protocol out, boolean scripted, long hangMillis, String records) {
        this.jar = jar;
        this.loader = new GameLoader(jar);
        this.out = out;
        this.scripted = scripted;
        this.hangNanos = TimeUnit.MILLISECONDS.toNanos(hangMillis);
        this.records = records;
        scheduler = scripted ? new VirtualScheduler() : new RealScheduler();
        Scheduler.install(scheduler, this);
        Hooks.host = this;
        try {
            Class.forName("javax.microedition.lcdui.Display", true, Session.class.getClassLoader());
            Class.forName("javax.microedition.midlet.MIDlet", true, Session.class.getClassLoader());
        } catch (ClassNotFoundException e) {
            throw new IllegalStateException(e);
        }
    }

    // --- commands ---

    void run(InputStream commands) throws IOException {
        if (!scripted) startFramePump();
        BufferedReader in = new BufferedReader(new InputStreamReader(commands, StandardCharsets.UTF_8));
        for (String line; (line = in.readLine()) != null;) {
            String[] words = line.trim().split(" +");
            if (words[0].equals("quit")) break;
            command(words);
        }
        quit();
    }

    private void command(String[] words) {
        String verb = words[0];
        try {
            switch (verb) {
            case "size":
                if (started || words.length != 3) throw new IllegalArgumentException();
                int w = Integer.parseInt(words[1]), h = Integer.parseInt(words[2]);
                if (w < MIN_WIDTH || h < MIN_HEIGHT || w > MAX_SIDE || h > MAX_SIDE)
                    throw new IllegalArgumentException();
                width = w;
                height = h;
                break;
            case "start":
                if (!started) start();
                break;
            case "press":
                Hooks.device.press(Integer.parseInt(words[1]));
                break;
            case "release":
                Hooks.device.release(Integer.parseInt(words[1]));
                break;
            case "pause":
                Hooks.device.post(this::pauseNow);
                break;
            case "resume":
                Hooks.device.post(this::resumeNow);
                break;
            case "wait":
                if (!scripted) throw new IllegalArgumentException();
                long millis = Long.parseLong(words[1]);
                if (millis < 0) throw new IllegalArgumentException();
                settle(millis);
                out.message("ready");
                return;
            case "shot":
                if (!scripted) throw new IllegalArgumentException();
                out.frame(width, height, Hooks.device.frame());
                return;
            default:
                throw new IllegalArgumentException();
            }
        } catch (RuntimeException e) {
            System.err.println("player: a command it does not take: " + String.join(" ", words));
        }
        if (scripted) {
            settle(0);
            out.message("ready");
        }
    }

    /** Scripted play: the game runs until the clock has moved by millis and all its threads wait. */
    private void settle(long millis) {
        if (!started || ended) return;
        VirtualScheduler virtual = (VirtualScheduler) scheduler;
        VirtualScheduler.Hang hang = virtual.runUntil(virtual.now() + millis, hangNanos);
        if (hang != null && !ended) {
            ended = true;
            scheduler.halt();
            out.message("hung Игра не отдаёт управление: поток «" + hang.threadName + "» работает дольше "
                + TimeUnit.NANOSECONDS.toSeconds(hangNanos) + " с, ни разу не засыпая и не ожидая"
                + where(hang.stack));
        }
    }

    private void start() {
        started = true;
        Hooks.device.configure(width, height);
        Hooks.device.startEvents();
        Hooks.device.post(() -> {
            try {
                Class<?> type = loader.loadClass(jar.midletClass);
                midlet = Hooks.midlets.create(type);
                Hooks.midlets.startApp(midlet);
            } catch (javax.microedition.midlet.MIDletStateChangeException e) {
                return; // the MIDlet stays paused until resumed
            } catch (RuntimeException | Error e) {
                throw e;
            } catch (Exception e) {
                throw new RuntimeException(e);
            }
            active = true;
            Hooks.device.show();
        });
    }

    private void pauseNow() {
        if (!active || midlet == null) return;
        active = false;
        Hooks.device.hide();
        Hooks.midlets.pauseApp(midlet);
    }

    private void resumeNow() {
        if (active || midlet == null) return;
        try {
            Hooks.midlets.startApp(midlet);
        } catch (javax.microedition.midlet.MIDletStateChangeException e) {
            return;
        } catch (RuntimeException | Error e) {
            throw e;
        } catch (Exception e) {
            throw new RuntimeException(e);
        }
        active = true;
        Hooks.device.show();
    }

    /** The phone ends the game: destroyApp(true), then the player ends. */
    private void quit() {
        if (started && !ended && midlet != null) {
            CountDownLatch done = new CountDownLatch(1);
            Hooks.device.post(() -> {
                try {
                    Hooks.midlets.destroyApp(midlet, true);
                } catch (Exception e) {
                    // an unconditional destroy ends the game whatever it says
                } finally {
                    done.countDown();
                }
            });
            if (scripted) settle(0);
            else {
                try {
                    done.await(2, TimeUnit.SECONDS);
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                }
            }
        }
        System.exit(0);
    }

    private void startFramePump() {
        Thread pump = new Thread(() -> {
            while (true) {
                try {
                    Thread.sleep(1000 / 60);
                } catch (InterruptedException e) {
                    return;
                }
                if (!started || ended) continue;
                int[] frame = Hooks.device.changedFrame();
                if (frame != null && Hooks.device.drawn()) out.frame(width, height, frame);
            }
        }, "player:frames");
        pump.setDaemon(true);
        pump.start();
    }

    // --- what the API asks of the player ---

    // The game's end is said before its threads are stopped: in scripted play the answer to
    // the command under way must come after it.
    public void gameFailed(Throwable error) {
        end("error Игра остановилась с исключением " + error + where(error.getStackTrace()));
    }

    public void destroyed() {
        end("destroyed");
    }

    private synchronized void end(String message) {
        if (ended) return;
        ended = true;
        if (!scripted) {
            int[] frame = Hooks.device.changedFrame();
            if (frame != null && Hooks.device.drawn()) out.frame(width, height, frame);
        }
        out.message(message);
        scheduler.halt();
    }

    public void paused() {
        Hooks.device.post(() -> {
            if (!active) return;
            active = false;
            Hooks.device.hide();
        });
    }

    public void resumeRequested() {
        Hooks.device.post(this::resumeNow);
    }

    public String appProperty(String key) {
        return jar.properties.get(key);
    }

    public InputStream resource(String name) {
        return loader.resource(name);
    }

    public String recordsFolder() {
        return records;
    }

    public Class<?> gameClass(String name) throws ClassNotFoundException {
        String path = name.replace('.', '/');
        if (loader.isGameClass(name)) return Class.forName(name, true, loader);
        if (!name.contains("/") && jar.api.hasClass(path))
            return Class.forName(brelvant.player.classes.Rewriter.REPLACED.getOrDefault(path, path).replace('/', '.'),
                true, Session.class.getClassLoader());
        throw new ClassNotFoundException(name);
    }

    /** The game's own frames of a stack, the first three: " в A.b(A.java:3) ← …". */
    private String where(StackTraceElement[] stack) {
        List<String> frames = new ArrayList<>();
        for (StackTraceElement e : stack) {
            if (!loader.isGameClass(e.getClassName())) continue;
            frames.add(e.getClassName() + "." + e.getMethodName() + "("
                + (e.getFileName() == null ? "?" : e.getFileName()) + ":" + e.getLineNumber() + ")");
            if (frames.size() == 3) break;
        }
        return frames.isEmpty() ? "" : " в " + String.join(" ← ", frames);
    }

    static String temporaryRecords() throws IOException {
        Path folder = Files.createTempDirectory("brelvant-records-");
        Runtime.getRuntime().addShutdownHook(new Thread(() -> {
            try (java.util.stream.Stream<Path> files = Files.list(folder)) {
                files.forEach(f -> f.toFile().delete());
            } catch (IOException e) {
                // a temporary folder left behind
            }
            folder.toFile().delete();
        }));
        return folder.toString();
    }
}
