import javax.microedition.lcdui.*;
import javax.microedition.lcdui.game.*;

// The enemies of a level made by the Brelvant level kit, one at each guard point of its map,
// written by the kit from the engine editor's enemies tab and weapon values at every build.
// An enemy walks its route back and forth STEP pixels a tick (one without a route stands),
// stopped by the level's obstacles as the hero is and by the map's edges, where it turns back;
// it fires along its row or its column when its shot would reach the hero, and is gone for the
// rest of the stage once hits took its HEALTH. Its frame, cut from its sheet as the hero's is,
// is centred on its map point.
public class Enemies {
    static final String SHEET = "/enemy_sheet.png";
    static final int FRAME_WIDTH = 12, FRAME_HEIGHT = 20;
    // Frames by direction: the still one, and those shown in turn while walking.
    static final int[] STILL = {0, 1, 2, 3};
    static final int[][] MOVING = {{0}, {1, 2}, {2}, {3}};
    // The most enemies a level of this game holds.
    static final int MOST = 2;
    static final int STEP = 1, HEALTH = 100;
    // Ticks the hero stays in an enemy's line of fire before each of its shots; 0: enemies
    // never fire.
    static final int FIRE_TICKS = 8;

    static Image sheet;

    int count;
    // Each enemy's map point, its route from (fromX, fromY) to (toX, toY) over length pixels
    // along its longer side, how far along it is and its way (1 on, -1 back, 0 standing).
    int[] x = new int[MOST], y = new int[MOST];
    int[] fromX = new int[MOST], fromY = new int[MOST], toX = new int[MOST], toY = new int[MOST];
    int[] length = new int[MOST], along = new int[MOST], way = new int[MOST];
    // Its health, direction, ticks walked without a stop, and the ticks before it fires.
    int[] health = new int[MOST], facing = new int[MOST], step = new int[MOST];
    int[] wait = new int[MOST];
    boolean[] walked = new boolean[MOST];
    Sprite[] sprites = new Sprite[MOST];
    int read;

    void clear() {
        count = 0;
    }

    // The level's enemies at their guard points, in the level's layers in front of its map and
    // behind the hero. The text holds four numbers for each, separated by commas: the guard
    // point and the far end of its route (the point again for one that stands).
    void start(LayerManager layers, String guards) {
        count = 0;
        read = 0;
        while (read < guards.length() && count < MOST) {
            int i = count++;
            x[i] = fromX[i] = number(guards);
            y[i] = fromY[i] = number(guards);
            toX[i] = number(guards);
            toY[i] = number(guards);
            int across = Math.abs(toX[i] - fromX[i]), down = Math.abs(toY[i] - fromY[i]);
            length[i] = across > down ? across : down;
            along[i] = 0;
            way[i] = length[i] > 0 ? 1 : 0;
            health[i] = HEALTH;
            facing[i] = Hero.DOWN;
            step[i] = 0;
            wait[i] = FIRE_TICKS;
            walked[i] = false;
            if (sprites[i] == null) sprites[i] = new Sprite(sheet(), FRAME_WIDTH, FRAME_HEIGHT);
            sprites[i].setVisible(true);
            layers.insert(sprites[i], layers.getSize() - 1);
        }
    }

    int number(String text) {
        boolean minus = text.charAt(read) == '-';
        if (minus) read++;
        int value = 0;
        while (read < text.length() && text.charAt(read) != ',')
            value = value * 10 + (text.charAt(read++) - '0');
        read++;
        return minus ? -value : value;
    }

    static Image sheet() {
        if (sheet == null) {
            try {
                sheet = Image.createImage(SHEET);
            } catch (java.io.IOException e) {
                throw new RuntimeException("no picture " + SHEET);
            }
        }
        return sheet;
    }

    // Each enemy on a route walks a step along it; where an obstacle or the map's edge stops
    // the step, or the route ends, it turns back.
    void walk() {
        for (int i = 0; i < count; i++) {
            walked[i] = false;
            if (health[i] <= 0 || way[i] == 0) continue;
            int next = along[i] + way[i] * STEP;
            if (next > length[i]) next = length[i];
            if (next < 0) next = 0;
            int nx = fromX[i] + (int) ((long) (toX[i] - fromX[i]) * next / length[i]);
            int ny = fromY[i] + (int) ((long) (toY[i] - fromY[i]) * next / length[i]);
            int free = GameScreen.free(x[i], y[i], 0, 0);
            if ((nx < x[i] && (free & 1) == 0) || (nx > x[i] && (free & 2) == 0)
                || (ny < y[i] && (free & 4) == 0) || (ny > y[i] && (free & 8) == 0)
                || !Hero.onMap(nx, GameScreen.mapWidth())
                || !Hero.onMap(ny, GameScreen.mapHeight())) {
                way[i] = -way[i];
                continue;
            }
            if (Math.abs(toX[i] - fromX[i]) >= Math.abs(toY[i] - fromY[i]))
                facing[i] = nx > x[i] ? Hero.RIGHT : Hero.LEFT;
            else
                facing[i] = ny > y[i] ? Hero.DOWN : Hero.UP;
            x[i] = nx;
            y[i] = ny;
            along[i] = next;
            if (next == 0 || next == length[i]) way[i] = -way[i];
            walked[i] = true;
        }
        for (int i = 0; i < count; i++) step[i] = walked[i] ? step[i] + 1 : 0;
    }

    // Each enemy whose shot would reach the hero counts down and fires, a standing one turned
    // to him; out of the line of fire it waits FIRE_TICKS again.
    void fire(Shots shots) {
        if (FIRE_TICKS == 0) return;
        for (int i = 0; i < count; i++) {
            if (health[i] <= 0) continue;
            int direction = towardHero(i);
            if (direction < 0) {
                wait[i] = FIRE_TICKS;
                continue;
            }
            if (!walked[i]) facing[i] = direction;
            if (--wait[i] > 0) continue;
            wait[i] = shots.fire(x[i], y[i], direction, false) ? FIRE_TICKS : 1;
        }
    }

    // The direction along its row or column in which enemy i's shot would reach the hero, or -1.
    int towardHero(int i) {
        int direction = Hero.mapX < x[i] ? Hero.LEFT : Hero.RIGHT;
        if (reachesHero(i, direction)) return direction;
        direction = Hero.mapY < y[i] ? Hero.UP : Hero.DOWN;
        return reachesHero(i, direction) ? direction : -1;
    }

    boolean reachesHero(int i, int direction) {
        return Shots.reaches(x[i], y[i], direction, Hero.mapX, Hero.mapY, Hero.FRAME_WIDTH,
                             Hero.FRAME_HEIGHT);
    }

    // Whether a shot fired now from the map point its way would reach an enemy.
    boolean inLineOfFire(int fromX, int fromY, int way) {
        for (int i = 0; i < count; i++)
            if (health[i] > 0
                && Shots.reaches(fromX, fromY, way, x[i], y[i], FRAME_WIDTH, FRAME_HEIGHT))
                return true;
        return false;
    }

    // A shot of the hero at the map point hits the first enemy whose frame holds it.
    boolean hit(int atX, int atY, int harm) {
        for (int i = 0; i < count; i++) {
            if (health[i] > 0 && Shots.inFrame(atX, atY, x[i], y[i], FRAME_WIDTH, FRAME_HEIGHT)) {
                health[i] -= harm;
                return true;
            }
        }
        return false;
    }

    // Whether an enemy's frame overlaps the hero's.
    boolean touch() {
        int heroLeft = Hero.mapX - Hero.FRAME_WIDTH / 2;
        int heroTop = Hero.mapY - Hero.FRAME_HEIGHT / 2;
        for (int i = 0; i < count; i++) {
            if (health[i] <= 0) continue;
            int left = x[i] - FRAME_WIDTH / 2, top = y[i] - FRAME_HEIGHT / 2;
            if (left < heroLeft + Hero.FRAME_WIDTH && heroLeft < left + FRAME_WIDTH
                && top < heroTop + Hero.FRAME_HEIGHT && heroTop < top + FRAME_HEIGHT)
                return true;
        }
        return false;
    }

    // The enemies' sprites on the screen whose top-left corner shows the map point (viewX,
    // viewY), each in its frame of the tick.
    void place(int viewX, int viewY) {
        for (int i = 0; i < count; i++) {
            Sprite sprite = sprites[i];
            sprite.setVisible(health[i] > 0);
            int d = facing[i];
            sprite.setFrame(walked[i] ? MOVING[d][(step[i] - 1) % MOVING[d].length] : STILL[d]);
            sprite.setPosition(x[i] - FRAME_WIDTH / 2 - viewX, y[i] - FRAME_HEIGHT / 2 - viewY);
        }
    }
}
