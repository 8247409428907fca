package javax.microedition.lcdui.game;

import javax.microedition.lcdui.Graphics;

/** Stand-in for the MIDP 2.0 Layer: a visible element with a position and a size. */
public abstract class Layer {
    private int x, y, width, height;
    private boolean visible = true;

    Layer(int width, int height) {
        setSize(width, height);
    }

    void setSize(int width, int height) {
        if (width < 0 || height < 0) throw new IllegalArgumentException();
        this.width = width;
        this.height = height;
    }

    public void setPosition(int x, int y) { this.x = x; this.y = y; }
    public void move(int dx, int dy) { x += dx; y += dy; }
    public final int getX() { return x; }
    public final int getY() { return y; }
    public final int getWidth() { return width; }
    public final int getHeight() { return height; }
    public void setVisible(boolean visible) { this.visible = visible; }
    public final boolean isVisible() { return visible; }
    public abstract void paint(Graphics g);
}
