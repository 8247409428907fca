import javax.microedition.lcdui.*;
import javax.microedition.lcdui.game.*;

// The hero of the game, as every level made by the Brelvant level kit expects it. The kit
// writes this file anew at every build, from the engine editor's hero tab and key table. It
// walks and shows its frames; the game's screen reads its action key, its direction and its
// map point for the fight.
public class Hero {
    // Directions, in the order of the storyboard's rows.
    static final int LEFT = 0, RIGHT = 1, UP = 2, DOWN = 3;
    static final String SHEET = "/hero_sheet.png";
    static final int FRAME_WIDTH = 16, FRAME_HEIGHT = 24;
    static final int STEP = 2;
    // Frames by direction: the still one, and those shown in turn while moving.
    static final int[] STILL = {0, 1, 0, 3};
    static final int[][] MOVING = {{0, 2}, {1, 3}, {0}, {3, 0}};
    // Two keys for each action: left, right, up, down, action; 0 is no key.
    static final int[][] KEYS = {{5, 14}, {6, 16}, {3, 12}, {4, 18}, {7, 15}};

    // The game's screen, which tells the game action of a key code.
    static Canvas screen;
    // The hero of the stage now playing, and its map point after the last tick; its frame,
    // centred on that point, is where the enemies' shots and touches reach it.
    static Hero current;
    static int mapX, mapY;

    Sprite priz, bond;
    // The entry point, the map layer's position and its move in this tick.
    int bx, by, fonx, fony, peremfonx, peremfony;
    int width, height;
    boolean[] held = new boolean[4];
    int[] pressOrder = new int[4];
    int presses, facing = DOWN, step;
    // The action key: held now, and pressed since the screen last took the presses.
    boolean fireHeld;
    int firePresses;

    public Hero() {
    }

    void paint0(Graphics g, int width1, int height1) {
        width = width1;
        height = height1;
        Image sheet;
        try {
            sheet = Image.createImage(SHEET);
        } catch (java.io.IOException e) {
            throw new RuntimeException("no picture " + SHEET);
        }
        priz = new Sprite(sheet, FRAME_WIDTH, FRAME_HEIGHT);
        // The hero's place on the screen: its map point stays at the centre, the map moves.
        priz.setPosition(width / 2 - FRAME_WIDTH / 2, height / 2 - FRAME_HEIGHT / 2);
        priz.setFrame(STILL[facing]);
        bond = new Sprite(Image.createImage(1, 1));
        bond.setVisible(false);
        current = this;
    }

    void init() {
        bx = GameScreen.entryX;
        by = GameScreen.entryY;
        mapX = bx;
        mapY = by;
    }

    // The level has set fonx and fony to the map layer's position; it moves the layer by
    // peremfonx and peremfony afterwards, so the map, not the hero, moves on the screen.
    void run1(int x, int y) {
        int kx = x - (width / 2 - bx);
        int ky = y - (height / 2 - by);
        int dx = 0, dy = 0;
        int moving = movingDirection();
        if (moving >= 0) {
            int free = GameScreen.free(bx, by, kx, ky);
            if (held[LEFT] && (free & 1) != 0) dx -= STEP;
            if (held[RIGHT] && (free & 2) != 0) dx += STEP;
            if (held[UP] && (free & 4) != 0) dy -= STEP;
            if (held[DOWN] && (free & 8) != 0) dy += STEP;
        }
        int x1 = bx - kx, y1 = by - ky;
        if (!onMap(x1 + dx, GameScreen.mapWidth())) dx = 0;
        if (!onMap(y1 + dy, GameScreen.mapHeight())) dy = 0;
        peremfonx = -dx;
        peremfony = -dy;
        mapX = x1 + dx;
        mapY = y1 + dy;
        if (moving >= 0) {
            facing = moving;
            priz.setFrame(MOVING[moving][step % MOVING[moving].length]);
            step++;
        } else {
            step = 0;
            priz.setFrame(STILL[facing]);
        }
    }

    // A size of 0 is a stage without a map the kit knows: no edge.
    static boolean onMap(int position, int size) {
        return size <= 0 || (position >= 0 && position < size);
    }

    // The held direction pressed last, or -1.
    int movingDirection() {
        int direction = -1;
        for (int d = 0; d < 4; d++)
            if (held[d] && (direction < 0 || pressOrder[d] > pressOrder[direction])) direction = d;
        return direction;
    }

    void keyPressed(int keyCode) {
        for (int d = 0; d < 4; d++) {
            if (is(keyCode, KEYS[d][0]) || is(keyCode, KEYS[d][1])) {
                held[d] = true;
                pressOrder[d] = ++presses;
                facing = d;
            }
        }
        if (isFire(keyCode)) {
            fireHeld = true;
            firePresses++;
        }
    }

    void keyReleased(int keyCode) {
        for (int d = 0; d < 4; d++)
            if (is(keyCode, KEYS[d][0]) || is(keyCode, KEYS[d][1])) held[d] = false;
        if (isFire(keyCode)) fireHeld = false;
    }

    // Whether the key code is one of the keys of the key table's fifth action, the one that fires.
    static boolean isFire(int keyCode) {
        return is(keyCode, KEYS[4][0]) || is(keyCode, KEYS[4][1]);
    }

    // Whether the key code is the key the kit numbers so: 1 and 2 the soft keys, 3 to 7 the game
    // actions up, down, left, right and fire, 10 to 19 the digits, 20 star, 21 pound.
    static boolean is(int keyCode, int key) {
        if (key >= 10 && key <= 19) return keyCode == Canvas.KEY_NUM0 + (key - 10);
        switch (key) {
        case 1: return keyCode == -6 || keyCode == -21;
        case 2: return keyCode == -7 || keyCode == -22;
        case 3: return action(keyCode) == Canvas.UP;
        case 4: return action(keyCode) == Canvas.DOWN;
        case 5: return action(keyCode) == Canvas.LEFT;
        case 6: return action(keyCode) == Canvas.RIGHT;
        case 7: return action(keyCode) == Canvas.FIRE;
        case 20: return keyCode == Canvas.KEY_STAR;
        case 21: return keyCode == Canvas.KEY_POUND;
        }
        return false;
    }

    // A digit is never a game action here, whatever the phone maps to it.
    static int action(int keyCode) {
        if (screen == null || (keyCode >= Canvas.KEY_NUM0 && keyCode <= Canvas.KEY_NUM9)) return 0;
        try {
            return screen.getGameAction(keyCode);
        } catch (IllegalArgumentException e) {
            return 0;
        }
    }
}
