package javax.microedition.lcdui.game;

import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

/** Stand-in for the MIDP 2.0 GameCanvas: an off-screen picture of the screen's size. */
public abstract class GameCanvas extends Canvas {
    private final Image buffer;
    private int flushes;

    protected GameCanvas(boolean suppressKeyEvents) {
        buffer = Image.createImage(getWidth(), getHeight());
    }

    protected Graphics getGraphics() { return buffer.getGraphics(); }
    public void paint(Graphics g) {}
    public void flushGraphics() { flushes++; }
    public int flushes() { return flushes; }
}
