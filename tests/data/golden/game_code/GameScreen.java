import javax.microedition.lcdui.*;
import javax.microedition.lcdui.game.*;

// The game's screen, written by the Brelvant level kit from the linker's stage list and
// transition table at every build. It starts at the first stage and ticks TICKS_PER_SECOND
// times a second: run1 of the stage, the transitions, then paint1.
public class GameScreen extends GameCanvas implements Runnable {
    static final int TICKS_PER_SECOND = 20;
    static final String[] STAGES = {"Menu", "Etap0", "Etap1"};
    static final int FIRST = 0;
    // The map's pixel size of each stage the kit made; 0 for other stages.
    static final int[] MAP_WIDTH = {0, 320, 64};
    static final int[] MAP_HEIGHT = {0, 240, 64};
    // The exit area of each stage that has one: left, top, right, bottom.
    static final int[][] EXIT = {null, {280, 180, 300, 200}, null};
    // The transitions: from stage, condition, to stage. A condition is a key as Hero.is
    // numbers them, -1 any key, -2 the hero's map point entering the stage's exit area.
    static final int[][] MOVES = {{0, -1, 1}, {1, -2, 2}, {2, 21, 0}, {2, 20, 1}};

    static int stage = -1;
    static int entryX, entryY;
    Menu s0;
    Etap0 s1;
    static Ogetap0 og1;
    Etap1 s2;
    static Ogetap1 og2;

    Object level;
    int[] keys = new int[16];
    int keyCount;
    boolean inExit;
    Thread thread;

    GameScreen() {
        super(false);
        setFullScreenMode(true);
        Hero.screen = this;
    }

    // Which ways the obstacles of the stage leave free: 1 left, 2 right, 4 up, 8 down.
    static int free(int bx, int by, int kx, int ky) {
        switch (stage) {
        case 1:
            og1.prov(bx, by, kx, ky);
            return (og1.left ? 1 : 0) | (og1.right ? 2 : 0) | (og1.up ? 4 : 0) | (og1.down ? 8 : 0);
        case 2:
            og2.prov(bx, by, kx, ky);
            return (og2.left ? 1 : 0) | (og2.right ? 2 : 0) | (og2.up ? 4 : 0) | (og2.down ? 8 : 0);
        }
        return 15;
    }

    static int mapWidth() {
        return stage < 0 ? 0 : MAP_WIDTH[stage];
    }

    static int mapHeight() {
        return stage < 0 ? 0 : MAP_HEIGHT[stage];
    }

    static boolean inExitArea() {
        if (stage < 0 || EXIT[stage] == null) return false;
        int[] area = EXIT[stage];
        return Hero.mapX >= area[0] && Hero.mapX <= area[2] && Hero.mapY >= area[1]
            && Hero.mapY <= area[3];
    }

    void startStage(int index) {
        s0 = null;
        s1 = null;
        og1 = null;
        s2 = null;
        og2 = null;
        stage = index;
        entryX = 0;
        entryY = 0;
        Graphics g = getGraphics();
        int width = getWidth(), height = getHeight();
        switch (index) {
        case 0:
            s0 = new Menu();
            level = s0;
            s0.paint0(g, width, height);
            s0.init();
            break;
        case 1:
            og1 = new Ogetap0();
            og1.init();
            entryX = og1.bx;
            entryY = og1.by;
            s1 = new Etap0();
            level = s1;
            s1.paint0(g, width, height);
            s1.init();
            break;
        case 2:
            og2 = new Ogetap1();
            og2.init();
            entryX = og2.bx;
            entryY = og2.by;
            s2 = new Etap1();
            level = s2;
            s2.paint0(g, width, height);
            s2.init();
            break;
        }
        keyCount = 0;
        inExit = inExitArea();
    }

    synchronized void tick() {
        if (stage < 0) startStage(FIRST);
        switch (stage) {
        case 0:
            s0.run1();
            break;
        case 1:
            s1.run1();
            break;
        case 2:
            s2.run1();
            break;
        }
        boolean wasInExit = inExit;
        inExit = inExitArea();
        int next = -1;
        for (int i = 0; i < MOVES.length && next < 0; i++) {
            int[] move = MOVES[i];
            if (move[0] != stage) continue;
            if (move[1] == -2) {
                if (inExit && !wasInExit) next = move[2];
            } else {
                for (int k = 0; k < keyCount && next < 0; k++)
                    if (move[1] == -1 || Hero.is(keys[k], move[1])) next = move[2];
            }
        }
        keyCount = 0;
        if (next >= 0) startStage(next);
        Graphics g = getGraphics();
        g.setColor(0);
        g.fillRect(0, 0, getWidth(), getHeight());
        switch (stage) {
        case 0:
            s0.paint1(g);
            break;
        case 1:
            s1.paint1(g);
            break;
        case 2:
            s2.paint1(g);
            break;
        }
        flushGraphics();
    }

    protected synchronized void keyPressed(int keyCode) {
        switch (stage) {
        case 0:
            s0.keyPressed(keyCode);
            break;
        case 1:
            s1.keyPressed(keyCode);
            break;
        case 2:
            s2.keyPressed(keyCode);
            break;
        }
        if (keyCount < keys.length) keys[keyCount++] = keyCode;
    }

    protected synchronized void keyReleased(int keyCode) {
        switch (stage) {
        case 0:
            s0.keyReleased(keyCode);
            break;
        case 1:
            s1.keyReleased(keyCode);
            break;
        case 2:
            s2.keyReleased(keyCode);
            break;
        }
    }

    void begin() {
        if (thread == null) {
            thread = new Thread(this);
            thread.start();
        }
    }

    void end() {
        thread = null;
    }

    public void run() {
        Thread self = Thread.currentThread();
        while (thread == self) {
            long started = System.currentTimeMillis();
            tick();
            long rest = 1000 / TICKS_PER_SECOND - (System.currentTimeMillis() - started);
            try {
                Thread.sleep(rest > 1 ? rest : 1);
            } catch (InterruptedException e) {
            }
        }
    }
}
