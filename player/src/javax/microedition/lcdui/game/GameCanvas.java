package javax.microedition.lcdui.game;

import brelvant.player.Hooks;
import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

/**
 * A canvas with an off-screen buffer the size of the whole screen, white at first. Key states
 * latch: a key pressed and released between two calls of getKeyStates still shows in the
 * second.
 */
public abstract class GameCanvas extends Canvas {
    public static final int UP_PRESSED = 1 << Canvas.UP;
    public static final int DOWN_PRESSED = 1 << Canvas.DOWN;
    public static final int LEFT_PRESSED = 1 << Canvas.LEFT;
    public static final int RIGHT_PRESSED = 1 << Canvas.RIGHT;
    public static final int FIRE_PRESSED = 1 << Canvas.FIRE;
    public static final int GAME_A_PRESSED = 1 << Canvas.GAME_A;
    public static final int GAME_B_PRESSED = 1 << Canvas.GAME_B;
    public static final int GAME_C_PRESSED = 1 << Canvas.GAME_C;
    public static final int GAME_D_PRESSED = 1 << Canvas.GAME_D;

    private final Image buffer;

    protected GameCanvas(boolean suppressKeyEvents) {
        buffer = Image.createImage(Hooks.device.width(), Hooks.device.height());
        if (suppressKeyEvents) Hooks.device.suppressGameKeys(this);
    }

    protected Graphics getGraphics() {
        return buffer.getGraphics();
    }

    public int getKeyStates() {
        return Hooks.device.keyStates(this);
    }

    public void paint(Graphics g) {
        if (g == null) throw new NullPointerException();
        g.drawImage(buffer, 0, 0, Graphics.TOP | Graphics.LEFT);
    }

    public void flushGraphics(int x, int y, int width, int height) {
        if (width < 1 || height < 1) return;
        Hooks.device.flush(this, buffer, x, y, width, height);
    }

    public void flushGraphics() {
        Hooks.device.flush(this, buffer, 0, 0, getWidth(), getHeight());
    }
}
