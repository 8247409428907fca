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

/**
 * Plays a built game the way a phone does, without a thread: makes the game's screen at a given
 * size, then follows a script of key presses, key releases and ticks. After every tick it prints
 *
 *   tick N stage NAME layer X Y frame F map X Y hero HEALTH LIVES ROUNDS SHOWN over OVER
 *   aim FRAME X Y enemies COUNT X,Y,HEALTH,FRAME,SHOWN... shots COUNT X,Y,DIRECTION,BY_HERO...
 *
 * on one line (the map layer's position, the hero's frame and whether it shows when the stage
 * has them, else "-"; the aim's frame and screen position, "- - -" without one; SHOWN and
 * BY_HERO as 1 or 0), then a line "drawn X Y ANCHOR FONT_HEIGHT WIDTH TEXT" for each text the
 * tick drew. The JAR's pictures are the resources, with their sizes as in the JAR.
 *
 * Arguments: JAR WIDTH HEIGHT SCRIPT [MAPPING], the script's words being "press CODE",
 * "release CODE", "tick COUNT"; MAPPING is the shrinker's list of the names it gave the classes
 * and their members, for a shrunk JAR.
 */
public class GameCheck {
    static Names names;

    public static void main(String[] args) throws Exception {
        names = new Names(args.length > 4 ? args[4] : null);
        definePictures(args[0]);
        ZipFile jar = new ZipFile(args[0]);
        Displayable.screenWidth = Integer.parseInt(args[1]);
        Displayable.screenHeight = Integer.parseInt(args[2]);

        // The manifest as Java's own reader takes it names the MIDlet, which must load, and the
        // icon, which the JAR must hold.
        String midlet = new java.util.jar.JarFile(args[0]).getManifest().getMainAttributes()
            .getValue("MIDlet-1");
        String[] parts = midlet == null ? new String[0] : midlet.split(",", -1);
        if (parts.length != 3 || !parts[2].trim().equals("GameMidlet"))
            throw new IllegalStateException("MIDlet-1: " + midlet);
        String icon = parts[1].trim();
        if (!icon.isEmpty() && jar.getEntry(icon.substring(1)) == null)
            throw new IllegalStateException("no icon " + icon + " in the JAR");
        if (!javax.microedition.midlet.MIDlet.class.isAssignableFrom(Class.forName("GameMidlet")))
            throw new IllegalStateException("GameMidlet is no MIDlet");
        Class<?> screenClass = Class.forName(names.cls("GameScreen"));
        Constructor<?> make = screenClass.getDeclaredConstructor();
        make.setAccessible(true);
        Object screen = make.newInstance();
        Method tick = method(screenClass, names.method(screenClass, "tick()"));
        Method press = method(screenClass, "keyPressed", int.class);
        Method release = method(screenClass, "keyReleased", int.class);

        Scanner script = new Scanner(new File(args[3]));
        int ticks = 0;
        while (script.hasNext()) {
            String word = script.next();
            int value = script.nextInt();
            if (word.equals("press")) press.invoke(screen, value);
            else if (word.equals("release")) release.invoke(screen, value);
            else if (word.equals("tick")) {
                for (int i = 0; i < value; i++) {
                    Graphics.drawnTexts.clear();
                    tick.invoke(screen);
                    System.out.println("tick " + (++ticks) + " " + describe(screenClass, screen)
                                       + " " + fight(screen));
                    for (String text : Graphics.drawnTexts) System.out.println("drawn " + text);
                }
            } else throw new IllegalArgumentException("unknown step " + word);
        }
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
    static String fight(Object screen) throws Exception {
        Object hero = staticField(Class.forName(names.cls("Hero")), "current");
        Object level = field(screen, "level");
        Sprite heroSprite = hero == null || level == null || field(level, "hero") != hero
            ? null : (Sprite) field(hero, "priz");
        StringBuilder line = new StringBuilder("hero ");
        line.append(number(screen, "health")).append(' ').append(number(screen, "lives"))
            .append(' ').append(number(screen, "rounds")).append(' ')
            .append(heroSprite == null ? "-" : flag(heroSprite.isVisible()))
            .append(" over ").append(flag((Boolean) field(screen, "over")));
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

    static String describe(Class<?> screenClass, Object screen) throws Exception {
        int stage = (Integer) staticField(screenClass, "stage");
        String[] stages = (String[]) staticField(screenClass, "STAGES");
        Object level = field(screen, "level");
        Layer map = level == null ? null : (Layer) field(level, "fonPole");
        Object hero = level == null ? null : field(level, "hero");
        Sprite sprite = hero == null ? null : (Sprite) field(hero, "priz");
        Class<?> heroClass = Class.forName(names.cls("Hero"));
        return "stage " + stages[stage]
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
