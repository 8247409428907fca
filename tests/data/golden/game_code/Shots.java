import javax.microedition.lcdui.*;

// The shots in flight on a level made by the Brelvant level kit, the hero's and the enemies'
// alike, written by the kit from the engine editor's weapon values at every build. A shot
// flies STEP pixels a tick from its shooter's map point in one of the four directions, tested
// every PART pixels: it ends where the level's obstacles would stop the hero going its way, at
// the map's edge, after RANGE pixels, or in the frame of what it hits (the hero's shots hit
// enemies, the enemies' shots the hero).
public class Shots {
    static final int MOST = 32;
    static final int STEP = 6, PART = 2, RANGE = 80;
    // The health a hit takes: a shot of the hero from an enemy, an enemy's shot from the hero.
    static final int HERO_HARM = 25, ENEMY_HARM = 10;
    // The directions in the hero's order (left, right, up, down), and the way GameScreen.free
    // tells each of them free.
    static final int[] DX = {-1, 1, 0, 0}, DY = {0, 0, -1, 1};
    static final int[] WAY = {1, 2, 4, 8};
    // What a tick of flight did to a shot.
    static final int FLIES = 0, ENDS = 1, HITS_HERO = 2;

    int count;
    int[] x = new int[MOST], y = new int[MOST], direction = new int[MOST], flown = new int[MOST];
    boolean[] byHero = new boolean[MOST];

    void clear() {
        count = 0;
    }

    // A new shot from the map point; false when MOST are in flight already.
    boolean fire(int fromX, int fromY, int way, boolean hero) {
        if (count == MOST) return false;
        x[count] = fromX;
        y[count] = fromY;
        direction[count] = way;
        flown[count] = 0;
        byHero[count] = hero;
        count++;
        return true;
    }

    // Every shot flies a tick; returns the health the enemies' shots took from the hero.
    int fly(Enemies enemies) {
        int harm = 0;
        int i = 0;
        while (i < count) {
            int end = flight(i, enemies);
            if (end == FLIES) {
                i++;
                continue;
            }
            if (end == HITS_HERO) harm += ENEMY_HARM;
            // The last shot takes the place of the one that ended; it has not flown yet.
            count--;
            x[i] = x[count];
            y[i] = y[count];
            direction[i] = direction[count];
            flown[i] = flown[count];
            byHero[i] = byHero[count];
        }
        return harm;
    }

    int flight(int i, Enemies enemies) {
        int way = direction[i];
        for (int part = 0; part < STEP; part += PART) {
            if (!clear(x[i], y[i], way)) return ENDS;
            x[i] += DX[way] * PART;
            y[i] += DY[way] * PART;
            flown[i] += PART;
            if (byHero[i]) {
                if (enemies.hit(x[i], y[i], HERO_HARM)) return ENDS;
            } else if (inHero(x[i], y[i])) {
                return HITS_HERO;
            }
            if (flown[i] >= RANGE) return ENDS;
        }
        return FLIES;
    }

    // Whether a shot at the map point may fly on PART pixels its way: the level's obstacles
    // leave that way free, as they would for the hero there, and the map goes on.
    static boolean clear(int atX, int atY, int way) {
        return (GameScreen.free(atX, atY, 0, 0) & WAY[way]) != 0
            && Hero.onMap(atX + DX[way] * PART, GameScreen.mapWidth())
            && Hero.onMap(atY + DY[way] * PART, GameScreen.mapHeight());
    }

    static boolean inHero(int atX, int atY) {
        return inFrame(atX, atY, Hero.mapX, Hero.mapY, Hero.FRAME_WIDTH, Hero.FRAME_HEIGHT);
    }

    // Whether the map point lies in the frame of the size centred on the centre point.
    static boolean inFrame(int atX, int atY, int centreX, int centreY, int width, int height) {
        int left = centreX - width / 2, top = centreY - height / 2;
        return atX >= left && atX < left + width && atY >= top && atY < top + height;
    }

    // Whether a shot fired now from the map point its way would reach the frame of the size
    // centred on the centre point, were it to stand: the line of fire of a shooter. Only a frame
    // across the shot's line and ahead of it within the range can be reached.
    static boolean reaches(int fromX, int fromY, int way, int centreX, int centreY, int width,
                           int height) {
        int left = centreX - width / 2, top = centreY - height / 2;
        int ahead, beyond;
        if (DX[way] != 0) {
            if (fromY < top || fromY >= top + height) return false;
            ahead = DX[way] > 0 ? left - fromX : fromX - (left + width - 1);
            beyond = DX[way] > 0 ? left + width - 1 - fromX : fromX - left;
        } else {
            if (fromX < left || fromX >= left + width) return false;
            ahead = DY[way] > 0 ? top - fromY : fromY - (top + height - 1);
            beyond = DY[way] > 0 ? top + height - 1 - fromY : fromY - top;
        }
        if (ahead > RANGE || beyond < PART) return false;
        int atX = fromX, atY = fromY;
        for (int flight = 0; flight < RANGE; flight += PART) {
            if (!clear(atX, atY, way)) return false;
            atX += DX[way] * PART;
            atY += DY[way] * PART;
            if (inFrame(atX, atY, centreX, centreY, width, height)) return true;
        }
        return false;
    }

    void paint(Graphics g, int viewX, int viewY) {
        for (int i = 0; i < count; i++) {
            g.setColor(byHero[i] ? 0xFFFF40 : 0xFF4040);
            g.fillRect(x[i] - 1 - viewX, y[i] - 1 - viewY, 3, 3);
        }
    }
}
