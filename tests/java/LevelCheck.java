import java.io.File;
import java.lang.reflect.Field;
import java.lang.reflect.Method;
import java.util.ArrayList;
import java.util.List;
import java.util.Scanner;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.game.LayerManager;
import javax.microedition.lcdui.game.TiledLayer;

/**
 * Runs generated classes the way a game does and compares what they build with what the map
 * editor held. Each argument is a file of whitespace-separated words:
 *
 *   level NAME COLUMNS ROWS TILE_WIDTH TILE_HEIGHT  then COLUMNS x ROWS cell values row by row
 *   obstacles COUNT                                  then COUNT x (left top right bottom)
 *   entry X Y
 *   probe BX BY KX KY LEFT RIGHT UP DOWN DVBOND      (flags as true/false), any number
 *
 * or
 *
 *   values CLASS COUNT  then COUNT values that CLASS.pole() must return.
 *
 * Prints every failure and exits with 1 when there is one.
 */
public class LevelCheck {
    static final int SCREEN_WIDTH = 176, SCREEN_HEIGHT = 208;
    static final List<String> failures = new ArrayList<String>();

    public static void main(String[] args) throws Exception {
        for (String path : args) {
            Scanner in = new Scanner(new File(path));
            String kind = in.next();
            if (kind.equals("level")) checkLevel(in);
            else if (kind.equals("values")) checkValues(in);
            else fail(path + ": unknown check " + kind);
        }
        for (String failure : failures) System.err.println(failure);
        System.exit(failures.isEmpty() ? 0 : 1);
    }

    static void fail(String text) {
        if (failures.size() < 20) failures.add(text);
        else if (failures.size() == 20) failures.add("...");
    }

    static void expect(String what, Object actual, Object expected) {
        if (!actual.equals(expected)) fail(what + ": " + actual + ", expected " + expected);
    }

    static Object field(Object owner, String name) throws Exception {
        Field f = owner.getClass().getDeclaredField(name);
        f.setAccessible(true);
        return f.get(owner);
    }

    static Object call(Object owner, String name, Class<?>[] types, Object... values)
            throws Exception {
        Method m = owner.getClass().getDeclaredMethod(name, types);
        m.setAccessible(true);
        return m.invoke(owner, values);
    }

    static void checkLevel(Scanner in) throws Exception {
        String name = in.next();
        int columns = in.nextInt(), rows = in.nextInt();
        int tileWidth = in.nextInt(), tileHeight = in.nextInt();
        int[][] cells = new int[columns][rows];
        for (int j = 0; j < rows; j++)
            for (int i = 0; i < columns; i++) cells[i][j] = in.nextInt();

        // The sheet holds 20 x 20 tiles, so every tile number up to 400 exists.
        Image.defineResource("/" + name + ".png", Math.max(1, 20 * tileWidth),
                             Math.max(1, 20 * tileHeight));
        Object level = Class.forName(name).getDeclaredConstructor().newInstance();
        Graphics g = Image.createImage(SCREEN_WIDTH, SCREEN_HEIGHT).getGraphics();
        call(level, "paint0", new Class<?>[] {Graphics.class, int.class, int.class}, g,
             SCREEN_WIDTH, SCREEN_HEIGHT);
        call(level, "init", new Class<?>[] {});

        TiledLayer layer = (TiledLayer) field(level, "fonPole");
        expect("columns", layer.getColumns(), columns);
        expect("rows", layer.getRows(), rows);
        expect("tile width", layer.getCellWidth(), tileWidth);
        expect("tile height", layer.getCellHeight(), tileHeight);
        for (int j = 0; j < rows; j++)
            for (int i = 0; i < columns; i++)
                expect("cell " + i + "," + j, layer.getCell(i, j), cells[i][j]);

        Hero hero = (Hero) field(level, "hero");
        LayerManager layers = (LayerManager) field(level, "lm");
        expect("layer count", layers.getSize(), 3);
        expect("front layer", layers.getLayerAt(0), hero.priz);
        expect("second layer", layers.getLayerAt(1), hero.bond);
        expect("map layer", layers.getLayerAt(2), layer);
        int x = SCREEN_WIDTH / 2 - Hero.START_X, y = SCREEN_HEIGHT / 2 - Hero.START_Y;
        expect("map position", layer.getX() + "," + layer.getY(), x + "," + y);

        call(level, "run1", new Class<?>[] {});
        expect("hero's map position", hero.fonx + "," + hero.fony, x + "," + y);
        expect("position handed to the hero", hero.ranX + "," + hero.ranY, x + "," + y);
        expect("map moved", layer.getX() + "," + layer.getY(),
               (x + Hero.STEP_X) + "," + (y + Hero.STEP_Y));
        call(level, "paint1", new Class<?>[] {Graphics.class}, g);
        call(level, "keyPressed", new Class<?>[] {int.class}, -5);
        call(level, "keyReleased", new Class<?>[] {int.class}, 53);
        expect("keys handed to the hero", hero.lastPressed + "," + hero.lastReleased, "-5,53");

        checkObstacles(in, name);
    }

    // The obstacle class is named after its file: "Og" and the level's name in lower case.
    static void checkObstacles(Scanner in, String level) throws Exception {
        in.next("obstacles");
        int count = in.nextInt();
        Object obstacles =
            Class.forName("Og" + level.toLowerCase()).getDeclaredConstructor().newInstance();
        call(obstacles, "init", new Class<?>[] {});
        expect("ogrkol", field(obstacles, "ogrkol"), count);
        int[][] table = (int[][]) field(obstacles, "ogr");
        for (int i = 1; i <= count; i++)
            for (int side = 1; side <= 4; side++)
                expect("ogr[" + i + "][" + side + "]", table[i][side], in.nextInt());
        in.next("entry");
        expect("bx", field(obstacles, "bx"), in.nextInt());
        expect("by", field(obstacles, "by"), in.nextInt());

        while (in.hasNext()) {
            in.next("probe");
            int bx = in.nextInt(), by = in.nextInt(), kx = in.nextInt(), ky = in.nextInt();
            call(obstacles, "prov", new Class<?>[] {int.class, int.class, int.class, int.class},
                 bx, by, kx, ky);
            String at = "prov(" + bx + "," + by + "," + kx + "," + ky + ") ";
            for (String flag : new String[] {"left", "right", "up", "down", "dvbond"})
                expect(at + flag, field(obstacles, flag), in.nextBoolean());
        }
    }

    static void checkValues(Scanner in) throws Exception {
        String name = in.next();
        int count = in.nextInt();
        Method decode = Class.forName(name).getDeclaredMethod("pole");
        decode.setAccessible(true);
        int[] values = (int[]) decode.invoke(null);
        expect(name + " length", values.length, count);
        for (int k = 0; k < Math.min(count, values.length); k++)
            expect(name + " value " + k, values[k], in.nextInt());
    }
}
