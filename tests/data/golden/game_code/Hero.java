import javax.microedition.lcdui.*;
import javax.microedition.lcdui.game.*;

// The hero of the game, as every level made by the Brelvant level kit expects it. The kit
// writes this file anew at every build, from the engine editor's hero tab and key table. It
// walks and shows its frames, and is the game's camera: it decides where its level's map and
// its own frame stand on the screen. The game's screen reads its action key, its direction and
// its map point for the fight.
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

    // The game's screen, which tells the game action of a key code and its size.
    static Canvas screen;
    // The hero of the stage now playing, and its map point after the last tick; its frame,
    // centred on that point, is where the enemies' shots and touches reach it. The screen's
    // top-left corner shows the map point (viewX, viewY).
    static Hero current;
    static int mapX, mapY, viewX, viewY;

    Sprite priz, bond;
    // The map point the level's init puts at the screen's centre, the map layer's position and
    // its move in this tick.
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
        priz.setFrame(STILL[facing]);
        bond = new Sprite(Image.createImage(1, 1));
        bond.setVisible(false);
        current = this;
    }

    // The hero at the stage's entry point. The level then places its map so that (bx, by) is at
    // the centre of the screen of paint0's size: the centre of the camera's view.
    void init() {
        mapX = GameScreen.entryX;
        mapY = GameScreen.entryY;
        look(width, height);
        bx = viewX + width / 2;
        by = viewY + height / 2;
    }

    // The level has set fonx and fony to the map layer's position (x, y); it moves the layer by
    // peremfonx and peremfony afterwards, to where the camera shows the map.
    void run1(int x, int y) {
        int dx = 0, dy = 0;
        int moving = movingDirection();
        if (moving >= 0) {
            int free = GameScreen.free(mapX, mapY, 0, 0);
            if (held[LEFT] && (free & 1) != 0) dx -= STEP;
            if (held[RIGHT] && (free & 2) != 0) dx += STEP;
            if (held[UP] && (free & 4) != 0) dy -= STEP;
            if (held[DOWN] && (free & 8) != 0) dy += STEP;
        }
        if (!frameStays(mapX, dx, FRAME_WIDTH, GameScreen.mapWidth())) dx = 0;
        if (!frameStays(mapY, dy, FRAME_HEIGHT, GameScreen.mapHeight())) dy = 0;
        mapX += dx;
        mapY += dy;
        look(screen.getWidth(), screen.getHeight());
        peremfonx = -viewX - x;
        peremfony = -viewY - y;
        if (moving >= 0) {
            facing = moving;
            priz.setFrame(MOVING[moving][step % MOVING[moving].length]);
            step++;
        } else {
            step = 0;
            priz.setFrame(STILL[facing]);
        }
    }

    // The camera for a screen of the size: the view follows the hero's map point at its centre
    // but stops at the map's edges, and shows a map smaller than the screen whole, centred; the
    // hero's frame stands where its point is in that view.
    void look(int screenWidth, int screenHeight) {
        viewX = view(mapX, screenWidth, GameScreen.mapWidth());
        viewY = view(mapY, screenHeight, GameScreen.mapHeight());
        priz.setPosition(mapX - FRAME_WIDTH / 2 - viewX, mapY - FRAME_HEIGHT / 2 - viewY);
    }

    // The map coordinate at the screen's first pixel along one side. A size of 0 is a stage
    // without a map the kit knows: the point stays at the centre.
    static int view(int point, int screenSize, int mapSize) {
        if (mapSize <= 0) return point - screenSize / 2;
        if (mapSize <= screenSize) return -((screenSize - mapSize) / 2);
        int first = point - screenSize / 2;
        if (first < 0) return 0;
        return first > mapSize - screenSize ? mapSize - screenSize : first;
    }

    // Whether a move keeps the side of the frame (of the size, centred on the point) that goes
    // first on the map, so that a frame on the map never leaves it and one that overhangs an
    // edge at the entry point walks only inwards; the point, inside its frame, stays on the
    // map's pixels. A size of 0 is a stage without a map the kit knows: no edge.
    static boolean frameStays(int point, int move, int frame, int size) {
        if (size <= 0 || move == 0) return true;
        int first = point + move - frame / 2;
        return move < 0 ? first >= 0 : first + frame <= size;
    }

    // A size of 0 is a stage without a map the kit knows: no edge.
    static boolean onMap(int position, int size) {
        return size <= 0 || (position >= 0 && position < size);
    }

    // Every key let go: the game stood while they may have been released.
    void letGo() {
        for (int d = 0; d < 4; d++) held[d] = false;
        fireHeld = false;
        firePresses = 0;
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
