import javax.microedition.lcdui.*;
import javax.microedition.lcdui.game.*;

// The game's screen, written by the Brelvant level kit from the linker's stage list and
// transition table and the engine editor's values at every build. It opens on the title, whose
// menu starts the game at the first stage or where the saved progress left it; while the game
// plays it ticks TICKS_PER_SECOND times a second by the clock (frame): the stage's run1, on a
// level the kit made the fight (the enemies, the shots, touches, health and lives), the
// transitions, then the picture (paintFrame). The pause key and the phone taking the screen
// away pause it; no tick runs until the player chooses to go on. When the last life is lost it
// shows the end of the game until a key brings the title back.
public class GameScreen extends GameCanvas implements Runnable {
    static final int TICKS_PER_SECOND = 20;
    static final int TICK = 1000 / TICKS_PER_SECOND;
    // The most ticks one frame runs to catch up with the clock; time beyond them is let go, so
    // that a phone that stalled goes on where it stopped instead of running a burst of ticks.
    static final int CATCH_UP = 5;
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
    // The game's name: the title shows it, and the saved progress is the record store of that
    // name. Its one record: RECORD_VERSION, the lives, the name of the stage reached.
    static final String NAME = "\u041b\u0435\u0441\u043d\u0430\u044f \u0442\u0440\u043e\u043f\u0430";
    static final int RECORD_VERSION = 1;
    // The keys as Hero.is numbers them: the pause key, and the soft key that chooses in a menu.
    static final int PAUSE_KEY = 2, CHOOSE_KEY = 1;
    // What the screen shows.
    static final int TITLE = 0, PLAYING = 1, PAUSED = 2, OVER = 3;

    static int stage = -1;
    static int entryX, entryY;
    Menu s0;
    Etap0 s1;
    static Ogetap0 og1;
    Etap1 s2;
    static Ogetap1 og2;

    GameMidlet midlet;
    int mode;
    // The menu shown (items by Hud's numbers) and the item chosen.
    int[] menu = new int[3];
    int menuSize, chosen;
    // The progress the record store holds: the stage (-1: none) and the lives.
    int savedStage = -1, savedLives;
    // When the next tick is due by the clock; the clock stands while the game does not play.
    long nextTick;
    boolean clockStands = true;
    // Whether the screen waits to be drawn again while the game does not play.
    boolean dirty = true;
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
    // shot, the ticks before a touch harms again and those the blink lasts.
    int health, lives, rounds, reload, sinceShot, touchPause, blink;

    GameScreen(GameMidlet midlet) {
        super(false);
        setFullScreenMode(true);
        this.midlet = midlet;
        Hero.screen = this;
        if (AIM_SHEET != null) {
            try {
                aim = new Sprite(Image.createImage(AIM_SHEET), AIM_WIDTH, AIM_HEIGHT);
            } catch (java.io.IOException e) {
                throw new RuntimeException("no picture " + AIM_SHEET);
            }
        }
        showTitle();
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

    protected synchronized void sizeChanged(int w, int h) {
        graphics = null;
        dirty = true;
    }

    // The phone takes the screen away (a call, another program): the game pauses. Given back,
    // the screen shows the pause's menu; only the player goes on.
    protected synchronized void hideNotify() {
        pause();
    }

    protected synchronized void showNotify() {
        dirty = true;
    }

    // The title: the game's name, its picture and the menu: play, continue when progress is
    // saved, exit. No stage is held meanwhile.
    synchronized void showTitle() {
        endStage();
        mode = TITLE;
        readProgress();
        menuSize = 0;
        menu[menuSize++] = Hud.PLAY;
        if (savedStage >= 0) menu[menuSize++] = Hud.CONTINUE;
        menu[menuSize++] = Hud.EXIT;
        chosen = 0;
        dirty = true;
    }

    synchronized void pause() {
        if (mode != PLAYING) return;
        mode = PAUSED;
        menuSize = 0;
        menu[menuSize++] = Hud.CONTINUE;
        menu[menuSize++] = Hud.TO_TITLE;
        menu[menuSize++] = Hud.EXIT;
        chosen = 0;
        keyCount = 0;
        // Keys let go while the game stands, or never told of, do not go on moving the hero.
        if (Hero.current != null) Hero.current.letGo();
        dirty = true;
    }

    void play(int index, int livesLeft) {
        Hud.letTitleGo();
        health = HEALTH;
        lives = livesLeft;
        mode = PLAYING;
        clockStands = true;
        startStage(index);
    }

    void choose(int item) {
        if (item == Hud.PLAY) {
            play(FIRST, LIVES);
        } else if (item == Hud.CONTINUE && mode == PAUSED) {
            // The game goes on from the tick where it stood, the paused time let go.
            mode = PLAYING;
            clockStands = true;
        } else if (item == Hud.CONTINUE) {
            play(savedStage, savedLives);
        } else if (item == Hud.TO_TITLE) {
            showTitle();
        } else if (item == Hud.EXIT) {
            midlet.exit();
        }
        dirty = true;
    }

    // The stage's objects let go, so that the title has the heap the levels had.
    void endStage() {
        s0 = null;
        s1 = null;
        og1 = null;
        s2 = null;
        og2 = null;
        stage = -1;
        level = null;
        kitLevel = false;
        enemies.clear();
        shots.clear();
        Hero.current = null;
    }

    void startStage(int index) {
        endStage();
        stage = index;
        entryX = 0;
        entryY = 0;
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
        saveProgress();
    }

    // The saved progress, when the record store holds a record this game wrote of a stage it
    // still has; anything else (no store, a short, damaged or other record) is a fresh start.
    void readProgress() {
        savedStage = -1;
        javax.microedition.rms.RecordStore store = null;
        try {
            store = javax.microedition.rms.RecordStore.openRecordStore(NAME, false);
            byte[] record = store.getRecord(1);
            if (record[0] == RECORD_VERSION && record[1] >= 1 && record[1] <= LIVES) {
                savedLives = record[1];
                // The stage of that name: the record's bytes after the first two.
                for (int i = 0; i < STAGES.length && savedStage < 0; i++) {
                    boolean same = STAGES[i].length() == record.length - 2;
                    for (int c = 2; same && c < record.length; c++)
                        same = STAGES[i].charAt(c - 2) == record[c];
                    if (same) savedStage = i;
                }
            }
        } catch (Exception e) {
            // No store, no record 1, one that is empty (null) or short: a fresh start.
            savedStage = -1;
        }
        close(store);
    }

    // The stage just started and the lives, as the one record of the store. A store the phone
    // refuses or that is full loses the save only.
    void saveProgress() {
        String name = STAGES[stage];
        byte[] record = new byte[name.length() + 2];
        record[0] = (byte) RECORD_VERSION;
        record[1] = (byte) lives;
        for (int c = 0; c < name.length(); c++) record[c + 2] = (byte) name.charAt(c);
        javax.microedition.rms.RecordStore store = null;
        try {
            store = javax.microedition.rms.RecordStore.openRecordStore(NAME, true);
            try {
                store.setRecord(1, record, 0, record.length);
            } catch (javax.microedition.rms.InvalidRecordIDException e) {
                // A store without record 1 gives a new record another number: it starts again.
                if (store.getNumRecords() > 0) {
                    store.closeRecordStore();
                    store = null;
                    javax.microedition.rms.RecordStore.deleteRecordStore(NAME);
                    store = javax.microedition.rms.RecordStore.openRecordStore(NAME, true);
                }
                store.addRecord(record, 0, record.length);
            }
        } catch (Exception e) {
        }
        close(store);
    }

    static void close(javax.microedition.rms.RecordStore store) {
        try {
            if (store != null) store.closeRecordStore();
        } catch (Exception e) {
        }
    }

    // A frame at the clock's time now: while the game plays, the ticks due since the last frame
    // (at most CATCH_UP), then the picture; otherwise the picture when it changed. Returns when
    // the next frame is due.
    synchronized long frame(long now) {
        if (mode != PLAYING) {
            clockStands = true;
            nextTick = now + TICK;
            if (dirty) paintFrame();
            return nextTick;
        }
        if (clockStands) {
            clockStands = false;
            nextTick = now;
        } else if (now - nextTick >= CATCH_UP * TICK) {
            nextTick = now - (CATCH_UP - 1) * TICK;
        }
        boolean ticked = false;
        while (mode == PLAYING && nextTick <= now) {
            tick();
            nextTick += TICK;
            ticked = true;
        }
        if (ticked || dirty) paintFrame();
        return nextTick;
    }

    // A tick of the game: the stage's run1, on a level of the kit the fight, then the
    // transitions. Only a game that plays ticks.
    synchronized void tick() {
        if (mode != PLAYING) return;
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
            mode = OVER;
        }
    }

    // The picture: the title, the end of the game, or the stage, and on a level of the kit the
    // enemies (in the level's layers), the shots, the aim and the line at the top; a pause's
    // menu over it. The screen's top-left corner shows the map point the hero's camera gives
    // (Hero.viewX, Hero.viewY).
    synchronized void paintFrame() {
        dirty = false;
        Graphics g = graphics();
        int width = getWidth(), height = getHeight();
        g.setColor(0);
        g.fillRect(0, 0, width, height);
        if (mode == TITLE) {
            Hud.paintTitle(g, width, height, menu, menuSize, chosen);
        } else if (mode == OVER) {
            Hud.paintGameOver(g, width, height);
        } else {
            paintStage(g);
            if (mode == PAUSED) Hud.paintMenu(g, width, height, menu, menuSize, chosen);
        }
        flushGraphics();
    }

    void paintStage(Graphics g) {
        int viewX = Hero.viewX, viewY = Hero.viewY;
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

    // While the game plays a key goes to the stage and counts for its transitions, but the
    // pause key, which pauses; a menu takes it at once; the end of the game goes to the title.
    protected synchronized void keyPressed(int keyCode) {
        if (mode == PLAYING) {
            if (Hero.is(keyCode, PAUSE_KEY)) {
                pause();
                return;
            }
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
        } else if (mode == OVER) {
            showTitle();
        } else {
            menuKey(keyCode);
        }
    }

    // Up and down (and 2, 8) move in the menu, round at its ends; the centre key (and 5) and the
    // left soft key choose; the right soft key goes back: to the game from the pause, out of
    // the game from the title.
    void menuKey(int keyCode) {
        int action = Hero.action(keyCode);
        if (action == Canvas.UP || keyCode == Canvas.KEY_NUM2) {
            chosen = (chosen + menuSize - 1) % menuSize;
        } else if (action == Canvas.DOWN || keyCode == Canvas.KEY_NUM8) {
            chosen = (chosen + 1) % menuSize;
        } else if (action == Canvas.FIRE || keyCode == Canvas.KEY_NUM5
                   || Hero.is(keyCode, CHOOSE_KEY)) {
            choose(menu[chosen]);
        } else if (Hero.is(keyCode, PAUSE_KEY)) {
            choose(mode == PAUSED ? Hud.CONTINUE : Hud.EXIT);
        }
        dirty = true;
    }

    // A key let go reaches the stage while it is there, paused too, so that no key stays held.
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
            long rest = frame(System.currentTimeMillis()) - System.currentTimeMillis();
            try {
                Thread.sleep(rest > 1 ? rest : 1);
            } catch (InterruptedException e) {
            }
        }
    }
}
