import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.game.Sprite;

/**
 * Stand-in for the game's hero, with what a level expects of it: the two layers the level puts
 * in front of its map, the map point to centre, and the map movement of each tick.
 */
public class Hero {
    public static final int START_X = 24, START_Y = 40;
    public static final int STEP_X = -3, STEP_Y = 2;

    Sprite priz, bond;
    int bx, by, fonx, fony, peremfonx, peremfony;
    int screenWidth, screenHeight, lastPressed, lastReleased;
    int ranX = Integer.MIN_VALUE, ranY = Integer.MIN_VALUE;

    public Hero() {}

    void paint0(Graphics g, int width, int height) {
        if (g == null) throw new NullPointerException();
        screenWidth = width;
        screenHeight = height;
        priz = new Sprite(Image.createImage(16, 16));
        bond = new Sprite(Image.createImage(32, 16), 16, 16);
    }

    void init() {
        bx = START_X;
        by = START_Y;
    }

    void run1(int x, int y) {
        ranX = x;
        ranY = y;
        peremfonx = STEP_X;
        peremfony = STEP_Y;
    }

    void keyPressed(int keyCode) { lastPressed = keyCode; }
    void keyReleased(int keyCode) { lastReleased = keyCode; }
}
