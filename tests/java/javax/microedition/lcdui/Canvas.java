package javax.microedition.lcdui;

/**
 * Stand-in for the MIDP 2.0 Canvas. Its game actions are those of a common phone: the arrow and
 * centre keys (-1 up, -2 down, -3 left, -4 right, -5 fire) and, as many phones do, the digits
 * 2, 8, 4, 6 and 5 too.
 */
public abstract class Canvas extends Displayable {
    public static final int UP = 1, DOWN = 6, LEFT = 2, RIGHT = 5, FIRE = 8;
    public static final int GAME_A = 9, GAME_B = 10, GAME_C = 11, GAME_D = 12;
    public static final int KEY_NUM0 = 48, KEY_NUM1 = 49, KEY_NUM2 = 50, KEY_NUM3 = 51,
        KEY_NUM4 = 52, KEY_NUM5 = 53, KEY_NUM6 = 54, KEY_NUM7 = 55, KEY_NUM8 = 56, KEY_NUM9 = 57;
    public static final int KEY_STAR = 42, KEY_POUND = 35;

    private boolean fullScreen;

    protected Canvas() {}

    public int getGameAction(int keyCode) {
        switch (keyCode) {
        case -1: case KEY_NUM2: return UP;
        case -2: case KEY_NUM8: return DOWN;
        case -3: case KEY_NUM4: return LEFT;
        case -4: case KEY_NUM6: return RIGHT;
        case -5: case KEY_NUM5: return FIRE;
        case -6: case -7: case KEY_STAR: case KEY_POUND: return 0;
        }
        if (keyCode >= KEY_NUM0 && keyCode <= KEY_NUM9) return 0;
        throw new IllegalArgumentException("no key " + keyCode);
    }

    public void setFullScreenMode(boolean mode) { fullScreen = mode; }
    public boolean isFullScreen() { return fullScreen; }
    protected void keyPressed(int keyCode) {}
    protected void keyReleased(int keyCode) {}
    protected void showNotify() {}
    protected void hideNotify() {}
    public boolean isShown() { return false; }
    protected abstract void paint(Graphics g);
}
