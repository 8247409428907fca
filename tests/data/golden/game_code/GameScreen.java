import javax.microedition.lcdui.*;
import javax.microedition.lcdui.game.*;

// The game's screen, written by the Brelvant level kit from the linker's stage list and
// transition table and the engine editor's values at every build. It starts at the first
// stage and ticks TICKS_PER_SECOND times a second (tick): the stage's run1, on a level the kit
// made the fight (the enemies, the shots, touches, health and lives), the transitions, then the
// picture (paintFrame). When the last life is lost it shows the end of the game until a key
// starts the game again at the first stage.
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
    // The hero's health, whole again with every life, and its lives.
    static final int HEALTH = 100, LIVES = 3;
    // The health an enemy's touch takes, the ticks before a touch takes any again, and the
    // ticks the hero blinks after any harm.
    static final int TOUCH_HARM = 10, TOUCH_PAUSE = 20;
    static final int BLINK = 10;
    // The hero's weapon: rounds in the magazine (0: no weapon), the ticks of a reload, whether
    // holding the action key fires a burst, and the ticks between its shots.
    static final int MAGAZINE = 12, RELOAD = 40, BURST = 4;
    static final boolean BURST_FIRE = true;
    // Whether the line at the top shows: when the game has enemies or a weapon.
    static final boolean HUD = true;
    // The aim, drawn AIM pixels ahead of the hero when the game has a cursor sheet (AIM_SHEET
    // null: none). Its frames: none in the line of fire, an enemy in it, and for FIRING ticks
    // from a shot.
    static final String AIM_SHEET = "/cursor_sheet.png";
    static final int AIM_WIDTH = 8, AIM_HEIGHT = 8;
    static final int[] AIM_FRAMES = {0, 0, 2};
    static final int AIM = 24, FIRING = 4;

    static int stage = -1;
    static int entryX, entryY;
    Menu s0;
    Etap0 s1;
    static Ogetap0 og1;
    Etap1 s2;
    static Ogetap1 og2;

    Object level;
    // Whether the stage is a level the kit made: the fight plays on it.
    boolean kitLevel;
    int[] keys = new int[16];
    int keyCount;
    boolean inExit;
    Thread thread;
    Graphics graphics;
    Enemies enemies = new Enemies();
    Shots shots = new Shots();
    Sprite aim;
    // The hero's health and lives, its rounds, the reload's ticks left, the ticks since its last
    // shot, the ticks before a touch harms again and those the blink lasts; the end of the game.
    int health, lives, rounds, reload, sinceShot, touchPause, blink;
    boolean over;

    GameScreen() {
        super(false);
        setFullScreenMode(true);
        Hero.screen = this;
        stage = -1;
        if (AIM_SHEET != null) {
            try {
                aim = new Sprite(Image.createImage(AIM_SHEET), AIM_WIDTH, AIM_HEIGHT);
            } catch (java.io.IOException e) {
                throw new RuntimeException("no picture " + AIM_SHEET);
            }
        }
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

    // One Graphics for the game's whole run, made anew only when the screen's size changes.
    Graphics graphics() {
        if (graphics == null) graphics = getGraphics();
        return graphics;
    }

    protected void sizeChanged(int w, int h) {
        graphics = null;
    }

    void newGame() {
        over = false;
        health = HEALTH;
        lives = LIVES;
        startStage(FIRST);
    }

    void startStage(int index) {
        s0 = null;
        s1 = null;
        og1 = null;
        s2 = null;
        og2 = null;
        stage = index;
        kitLevel = false;
        entryX = 0;
        entryY = 0;
        enemies.clear();
        shots.clear();
        Graphics g = graphics();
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
            kitLevel = true;
            enemies.start(s1.lm, "80,100,80,100,200,60,260,-6");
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
            kitLevel = true;
            enemies.start(s2.lm, "");
            break;
        }
        rounds = MAGAZINE;
        reload = 0;
        sinceShot = BURST + FIRING;
        touchPause = 0;
        blink = 0;
        keyCount = 0;
        inExit = inExitArea();
    }

    // The screen's tick: the first one starts the game, the end of the game waits for a key.
    synchronized void tick() {
        if (stage < 0 || (over && keyCount > 0)) newGame();
        if (over) keyCount = 0;
        else play();
        paintFrame();
    }

    // A tick of the stage: its run1, on a level of the kit the fight, then the transitions.
    void play() {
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
        if (kitLevel) {
            fight();
            if (health <= 0) {
                loseLife();
                return;
            }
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
    }

    // The enemies walk, the hero and the enemies fire, the shots fly, touches harm.
    void fight() {
        enemies.walk();
        fire(Hero.current);
        enemies.fire(shots);
        int harm = shots.fly(enemies);
        if (touchPause > 0) touchPause--;
        if (touchPause == 0 && enemies.touch()) {
            harm += TOUCH_HARM;
            touchPause = TOUCH_PAUSE;
        }
        if (blink > 0) blink--;
        if (harm > 0) {
            health -= harm;
            blink = BLINK;
        }
    }

    // The hero's weapon: each press of the action key fires, and with burst fire holding it
    // fires every BURST ticks; the last round of the magazine starts the reload.
    void fire(Hero hero) {
        int presses = hero.firePresses;
        hero.firePresses = 0;
        if (sinceShot < BURST + FIRING) sinceShot++;
        if (MAGAZINE == 0) return;
        if (reload > 0) {
            reload--;
            if (reload > 0) return;
            rounds = MAGAZINE;
        }
        if (presses == 0 && !(BURST_FIRE && hero.fireHeld && sinceShot >= BURST)) return;
        if (!shots.fire(Hero.mapX, Hero.mapY, hero.facing, true)) return;
        sinceShot = 0;
        if (--rounds == 0) reload = RELOAD;
    }

    // A life lost starts the stage again at its entry; the last one ends the game.
    void loseLife() {
        lives--;
        keyCount = 0;
        if (lives > 0) {
            health = HEALTH;
            startStage(stage);
        } else {
            over = true;
        }
    }

    // The picture of a tick: the stage, and on a level of the kit the enemies (in the level's
    // layers), the shots, the aim and the line at the top. The screen's top-left corner shows
    // the map point (viewX, viewY): the hero's map point is at the screen's centre.
    void paintFrame() {
        Graphics g = graphics();
        int width = getWidth(), height = getHeight();
        g.setColor(0);
        g.fillRect(0, 0, width, height);
        if (over) {
            Hud.paintGameOver(g, width, height);
            flushGraphics();
            return;
        }
        int viewX = Hero.mapX - width / 2, viewY = Hero.mapY - height / 2;
        if (kitLevel) {
            enemies.place(viewX, viewY);
            Hero.current.priz.setVisible(blink == 0 || blink % 2 == 1);
        }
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
        if (kitLevel) {
            shots.paint(g, viewX, viewY);
            paintAim(g, viewX, viewY);
            if (HUD) Hud.paint(g, health, lives, rounds, MAGAZINE);
        }
        flushGraphics();
    }

    void paintAim(Graphics g, int viewX, int viewY) {
        if (aim == null) return;
        int facing = Hero.current.facing;
        int frame = sinceShot < FIRING ? 2
            : enemies.inLineOfFire(Hero.mapX, Hero.mapY, facing) ? 1 : 0;
        aim.setFrame(AIM_FRAMES[frame]);
        aim.setPosition(Hero.mapX + Shots.DX[facing] * AIM - AIM_WIDTH / 2 - viewX,
                        Hero.mapY + Shots.DY[facing] * AIM - AIM_HEIGHT / 2 - viewY);
        aim.paint(g);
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
