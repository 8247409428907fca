import java.awt.image.BufferedImage;
import java.io.File;
import java.io.InputStream;
import java.lang.reflect.Constructor;
import java.lang.reflect.Field;
import java.lang.reflect.Method;
import java.util.Enumeration;
import java.util.Scanner;
import java.util.zip.ZipEntry;
import java.util.zip.ZipFile;
import javax.imageio.ImageIO;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.game.Layer;
import javax.microedition.lcdui.game.Sprite;
import javax.microedition.rms.RecordStore;

/**
 * Plays a built game the way a phone does, without a thread: makes the game's MIDlet and its
 * screen at a given size, then follows a script of key presses, key releases, ticks, frames on
 * the check's own clock and the phone's doings. After every tick and every frame it prints
 *
 *   tick N stage NAME layer X Y frame F map X Y hero HEALTH LIVES ROUNDS SHOWN over OVER
 *   aim FRAME X Y enemies COUNT X,Y,HEALTH,FRAME,SHOWN... shots COUNT X,Y,DIRECTION,BY_HERO...
 *   mode MODE chosen ITEM destroyed CALLS store RECORDS
 *
 * on one line (the stage "-" on the title; the map layer's position, the hero's frame and
 * whether it shows when the stage has them, else "-"; the aim's frame and screen position,
 * "- - -" without one; SHOWN and BY_HERO as 1 or 0; the screen's mode (0 the title, 1 playing,
 * 2 paused, 3 the end of the game) and the menu's item chosen; the MIDlet's calls of
 * notifyDestroyed; the records of the store of the game's name in hex, "e" for an empty one,
 * "x" for one deleted, separated by commas, "none" for a store without records, "-" without
 * the store), then a line "drawn X Y ANCHOR FONT_HEIGHT WIDTH
 * TEXT" for each text the tick drew and "image X Y ANCHOR WIDTH HEIGHT" for each picture. The
 * JAR's pictures are the resources, with their sizes as in the JAR.
 *
 * Arguments: JAR WIDTH HEIGHT SCRIPT [MAPPING], the script's steps being "press CODE",
 * "release CODE", "tick COUNT" (the game's tick and its picture), "frame MS" (the clock moves on
 * by MS and the screen's frame runs at that time), "hide 0" and "show 0" (the screen's
 * hideNotify and showNotify), "pauseApp 0" (the MIDlet's), "restart 0" (a new MIDlet and
 * screen, the record stores kept), "record RECORDS" (the store of the game's name made anew
 * with those records, written as printed), "full 0|1" (whether the stores are full), "size WxH"
 * (the phone gives the screen another size and tells it with sizeChanged); MAPPING is
 * the shrinker's list of the names it gave the classes and their members, for a shrunk JAR.
 */
public class GameCheck {
    static Names names;
    static String storeName;
    static Class<?> midletClass, screenClass;
    static Object midlet, screen;

    public static void main(String[] args) throws Exception {
        names = new Names(args.length > 4 ? args[4] : null);
        definePictures(args[0]);
        ZipFile jar = new ZipFile(args[0]);
        Displayable.screenWidth = Integer.parseInt(args[1]);
        Displayable.screenHeight = Integer.parseInt(args[2]);

        // The manifest as Java's own reader takes it names the MIDlet, which must load, and the
        // icon, which the JAR must hold.
        java.util.jar.Attributes manifest =
            new java.util.jar.JarFile(args[0]).getManifest().getMainAttributes();
        String midletAttribute = manifest.getValue("MIDlet-1");
        String[] parts = midletAttribute == null ? new String[0] : midletAttribute.split(",", -1);
        if (parts.length != 3 || !parts[2].trim().equals("GameMidlet"))
            throw new IllegalStateException("MIDlet-1: " + midletAttribute);
        String icon = parts[1].trim();
        if (!icon.isEmpty() && jar.getEntry(icon.substring(1)) == null)
            throw new IllegalStateException("no icon " + icon + " in the JAR");
        storeName = manifest.getValue("MIDlet-Name");
        midletClass = Class.forName("GameMidlet");
        if (!javax.microedition.midlet.MIDlet.class.isAssignableFrom(midletClass))
            throw new IllegalStateException("GameMidlet is no MIDlet");
        screenClass = Class.forName(names.cls("GameScreen"));
        start();
        Method tick = method(screenClass, names.method(screenClass, "tick()"));
        Method paint = method(screenClass, names.method(screenClass, "paintFrame()"));
        Method frame = method(screenClass, names.method(screenClass, "frame(long)"), long.class);
        Method press = method(screenClass, "keyPressed", int.class);
        Method release = method(screenClass, "keyReleased", int.class);

        Scanner script = new Scanner(new File(args[3]));
        int lines = 0;
        long clock = 1000000;
        while (script.hasNext()) {
            String word = script.next();
            String value = script.next();
            if (word.equals("press")) press.invoke(screen, Integer.parseInt(value));
            else if (word.equals("release")) release.invoke(screen, Integer.parseInt(value));
            else if (word.equals("tick") || word.equals("frame")) {
                int count = word.equals("tick") ? Integer.parseInt(value) : 1;
                for (int i = 0; i < count; i++) {
                    Graphics.drawnTexts.clear();
                    Graphics.drawnImages.clear();
                    if (word.equals("tick")) {
                        tick.invoke(screen);
                        paint.invoke(screen);
                    } else {
                        clock += Integer.parseInt(value);
                        frame.invoke(screen, clock);
                    }
                    System.out.println("tick " + (++lines) + " " + describe() + " " + fight()
                                       + " " + state());
                    for (String text : Graphics.drawnTexts) System.out.println("drawn " + text);
                    for (String image : Graphics.drawnImages) System.out.println("image " + image);
                }
            } else if (word.equals("hide")) {
                method(screenClass, "hideNotify").invoke(screen);
            } else if (word.equals("show")) {
                method(screenClass, "showNotify").invoke(screen);
            } else if (word.equals("pauseApp")) {
                method(midletClass, "pauseApp").invoke(midlet);
            } else if (word.equals("restart")) {
                start();
            } else if (word.equals("record")) {
                RecordStore.define(storeName, records(value));
            } else if (word.equals("size")) {
                String[] sides = value.split("x");
                ((Displayable) screen).resizeScreen(Integer.parseInt(sides[0]),
                                                    Integer.parseInt(sides[1]));
            } else if (word.equals("full")) {
                RecordStore.full = value.equals("1");
            } else throw new IllegalArgumentException("unknown step " + word);
        }
    }

    // A new MIDlet and its screen, as the phone makes them when the game is started again.
    static void start() throws Exception {
        midlet = midletClass.getConstructor().newInstance();
        Constructor<?> make = screenClass.getDeclaredConstructor(midletClass);
        make.setAccessible(true);
        screen = make.newInstance(midlet);
        Field kept = midletClass.getDeclaredField(names.field(midletClass, "screen"));
        kept.setAccessible(true);
        kept.set(midlet, screen);
    }

    // Records as the trace prints them: hex, "x" for one deleted, "," between; "-": no store.
    static java.util.List<byte[]> records(String text) {
        if (text.equals("-")) return null;
        java.util.List<byte[]> records = new java.util.ArrayList<byte[]>();
        if (text.equals("none")) return records;
        for (String record : text.split(",", -1)) {
            if (record.equals("x")) {
                records.add(null);
                continue;
            }
            if (record.equals("e")) record = "";
            byte[] bytes = new byte[record.length() / 2];
            for (int i = 0; i < bytes.length; i++)
                bytes[i] = (byte) Integer.parseInt(record.substring(2 * i, 2 * i + 2), 16);
            records.add(bytes);
        }
        return records;
    }

    static String state() throws Exception {
        java.util.List<byte[]> records = RecordStore.recordsOf(storeName);
        StringBuilder store = new StringBuilder();
        if (records == null) store.append('-');
        else if (records.isEmpty()) store.append("none");
        for (int i = 0; records != null && i < records.size(); i++) {
            if (i > 0) store.append(',');
            byte[] record = records.get(i);
            if (record == null) store.append('x');
            else if (record.length == 0) store.append('e');
            else for (byte b : record) store.append(String.format("%02x", b & 0xFF));
        }
        return "mode " + number(screen, "mode") + " chosen " + number(screen, "chosen")
            + " destroyed " + javax.microedition.midlet.MIDlet.destroyedCalls + " store " + store;
    }

    // The JAR's pictures as the resources, with their sizes as in the JAR.
    static void definePictures(String jarPath) throws Exception {
        ZipFile jar = new ZipFile(jarPath);
        for (Enumeration<? extends ZipEntry> e = jar.entries(); e.hasMoreElements();) {
            ZipEntry entry = e.nextElement();
            if (!entry.getName().endsWith(".png")) continue;
            InputStream in = jar.getInputStream(entry);
            BufferedImage picture = ImageIO.read(in);
            Image.defineResource("/" + entry.getName(), picture.getWidth(), picture.getHeight());
        }
        jar.close();
    }

    static Method method(Class<?> owner, String name, Class<?>... types) throws Exception {
        Method m = owner.getDeclaredMethod(name, types);
        m.setAccessible(true);
        return m;
    }

    static Object field(Object owner, String name) throws Exception {
        for (Class<?> c = owner.getClass(); c != null; c = c.getSuperclass()) {
            try {
                Field f = c.getDeclaredField(names.field(c, name));
                f.setAccessible(true);
                return f.get(owner);
            } catch (NoSuchFieldException e) {
            }
        }
        return null;
    }

    static int number(Object owner, String name) throws Exception {
        return (Integer) field(owner, name);
    }

    static String flag(boolean value) {
        return value ? "1" : "0";
    }

    // The hero's health, lives and rounds, the end of the game, the aim, the enemies, the shots.
    static String fight() throws Exception {
        Object hero = staticField(Class.forName(names.cls("Hero")), "current");
        Object level = field(screen, "level");
        Sprite heroSprite = hero == null || level == null || field(level, "hero") != hero
            ? null : (Sprite) field(hero, "priz");
        StringBuilder line = new StringBuilder("hero ");
        line.append(number(screen, "health")).append(' ').append(number(screen, "lives"))
            .append(' ').append(number(screen, "rounds")).append(' ')
            .append(heroSprite == null ? "-" : flag(heroSprite.isVisible()))
            .append(" over ").append(flag(number(screen, "mode") == 3));
        Sprite aim = (Sprite) field(screen, "aim");
        line.append(" aim ").append(aim == null ? "- - -"
                                    : aim.getFrame() + " " + aim.getX() + " " + aim.getY());
        Object enemies = field(screen, "enemies");
        int count = number(enemies, "count");
        int[] x = (int[]) field(enemies, "x"), y = (int[]) field(enemies, "y");
        int[] health = (int[]) field(enemies, "health");
        Sprite[] sprites = (Sprite[]) field(enemies, "sprites");
        line.append(" enemies ").append(count);
        for (int i = 0; i < count; i++)
            line.append(' ').append(x[i]).append(',').append(y[i]).append(',').append(health[i])
                .append(',').append(sprites[i].getFrame()).append(',')
                .append(flag(sprites[i].isVisible()));
        Object shots = field(screen, "shots");
        count = number(shots, "count");
        x = (int[]) field(shots, "x");
        y = (int[]) field(shots, "y");
        int[] direction = (int[]) field(shots, "direction");
        boolean[] byHero = (boolean[]) field(shots, "byHero");
        line.append(" shots ").append(count);
        for (int i = 0; i < count; i++)
            line.append(' ').append(x[i]).append(',').append(y[i]).append(',')
                .append(direction[i]).append(',').append(flag(byHero[i]));
        return line.toString();
    }

    static Object staticField(Class<?> owner, String name) throws Exception {
        Field f = owner.getDeclaredField(names.field(owner, name));
        f.setAccessible(true);
        return f.get(null);
    }

    static String describe() throws Exception {
        int stage = (Integer) staticField(screenClass, "stage");
        String[] stages = (String[]) staticField(screenClass, "STAGES");
        Object level = field(screen, "level");
        Layer map = level == null ? null : (Layer) field(level, "fonPole");
        Object hero = level == null ? null : field(level, "hero");
        Sprite sprite = hero == null ? null : (Sprite) field(hero, "priz");
        Class<?> heroClass = Class.forName(names.cls("Hero"));
        return "stage " + (stage < 0 ? "-" : stages[stage])
            + " layer " + (map == null ? "- -" : map.getX() + " " + map.getY())
            + " frame " + (sprite == null ? "-" : String.valueOf(sprite.getFrame()))
            + " map " + staticField(heroClass, "mapX") + " " + staticField(heroClass, "mapY");
    }

    /**
     * The names the game's classes and their members have in the JAR: their own, or those a
     * shrinker gave them, by its mapping ("Hero -> d:" and, below, "    int mapX -> a" or
     * "    void tick() -> a").
     */
    static final class Names {
        final java.util.Map<String, String> classes = new java.util.HashMap<String, String>();
        final java.util.Map<String, String> originals = new java.util.HashMap<String, String>();
        final java.util.Map<String, String> members = new java.util.HashMap<String, String>();

        Names(String mapping) throws Exception {
            if (mapping == null) return;
            String owner = null;
            for (String line : java.nio.file.Files.readAllLines(new File(mapping).toPath())) {
                if (line.trim().isEmpty()) continue;
                String[] sides = line.trim().replaceFirst("^[0-9]+:[0-9]+:", "").split(" -> ");
                if (!line.startsWith(" ")) {
                    owner = sides[0];
                    String renamed = sides[1].substring(0, sides[1].length() - 1);
                    classes.put(owner, renamed);
                    originals.put(renamed, owner);
                } else {
                    String member = sides[0].substring(sides[0].indexOf(' ') + 1);
                    members.put(owner + "." + member, sides[1]);
                }
            }
        }

        String cls(String name) {
            String renamed = classes.get(name);
            return renamed == null ? name : renamed;
        }

        /** A field's name in the class as the JAR has it. */
        String field(Class<?> owner, String name) {
            String renamed = members.get(originalOf(owner) + "." + name);
            return renamed == null ? name : renamed;
        }

        /** A method's name in the class as the JAR has it, by its signature: "tick()". */
        String method(Class<?> owner, String signature) {
            String renamed = members.get(originalOf(owner) + "." + signature);
            return renamed != null ? renamed : signature.substring(0, signature.indexOf('('));
        }

        String originalOf(Class<?> owner) {
            String original = originals.get(owner.getName());
            return original == null ? owner.getName() : original;
        }
    }
}
