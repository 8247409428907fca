package javax.microedition.lcdui;

/**
 * Stand-in for the MIDP 2.0 Graphics: keeps its settings, draws nothing. Only an Image hands
 * one out, as on a phone.
 */
public class Graphics {
    public static final int HCENTER = 1;
    public static final int VCENTER = 2;
    public static final int LEFT = 4;
    public static final int RIGHT = 8;
    public static final int TOP = 16;
    public static final int BOTTOM = 32;
    public static final int BASELINE = 64;
    public static final int SOLID = 0;
    public static final int DOTTED = 1;

    private int translateX, translateY, color;
    private int clipX, clipY, clipWidth, clipHeight;

    Graphics(int width, int height) {
        clipWidth = width;
        clipHeight = height;
    }

    public void translate(int x, int y) { translateX += x; translateY += y; }
    public int getTranslateX() { return translateX; }
    public int getTranslateY() { return translateY; }
    public int getColor() { return color; }
    public void setColor(int RGB) { color = RGB & 0xFFFFFF; }
    public void setColor(int red, int green, int blue) {
        if (red < 0 || red > 255 || green < 0 || green > 255 || blue < 0 || blue > 255)
            throw new IllegalArgumentException();
        color = (red << 16) | (green << 8) | blue;
    }
    public int getClipX() { return clipX; }
    public int getClipY() { return clipY; }
    public int getClipWidth() { return clipWidth; }
    public int getClipHeight() { return clipHeight; }
    public void setClip(int x, int y, int width, int height) {
        clipX = x; clipY = y; clipWidth = width; clipHeight = height;
    }
    public void clipRect(int x, int y, int width, int height) {}
    public void drawLine(int x1, int y1, int x2, int y2) {}
    public void fillRect(int x, int y, int width, int height) {}
    public void drawRect(int x, int y, int width, int height) {}
    public void drawString(String str, int x, int y, int anchor) {
        if (str == null) throw new NullPointerException();
    }
    public void drawImage(Image img, int x, int y, int anchor) {
        if (img == null) throw new NullPointerException();
    }
    public void drawRegion(Image src, int x_src, int y_src, int width, int height,
                           int transform, int x_dest, int y_dest, int anchor) {
        if (src == null) throw new NullPointerException();
        if (x_src < 0 || y_src < 0 || width < 0 || height < 0
                || x_src + width > src.getWidth() || y_src + height > src.getHeight())
            throw new IllegalArgumentException();
    }
}
