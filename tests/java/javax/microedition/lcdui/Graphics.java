package javax.microedition.lcdui;

import java.util.ArrayList;
import java.util.List;

/**
 * Stand-in for the MIDP 2.0 Graphics: keeps its settings, draws nothing but records each text it
 * is asked to draw. Only an Image hands one out, as on a phone.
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

    /**
     * Not part of the profile: every text drawn since a check last emptied the list, each as
     * "X Y ANCHOR FONT_HEIGHT WIDTH TEXT" (the position and anchor as given, the font's height and
     * the text's width in it).
     */
    public static final List<String> drawnTexts = new ArrayList<String>();
    /**
     * Not part of the profile: every image drawn with drawImage since a check last emptied the
     * list, each as "X Y ANCHOR WIDTH HEIGHT".
     */
    public static final List<String> drawnImages = new ArrayList<String>();
    /** Not part of the profile: whether texts are recorded (a timing run records none). */
    public static boolean recording = true;

    private int translateX, translateY, color;
    private int clipX, clipY, clipWidth, clipHeight;
    private Font font = Font.getDefaultFont();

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
    public Font getFont() { return font; }
    public void setFont(Font font) { this.font = font == null ? Font.getDefaultFont() : font; }

    public void drawString(String str, int x, int y, int anchor) {
        if (str == null) throw new NullPointerException();
        drawText(str, x, y, anchor);
    }

    public void drawSubstring(String str, int offset, int len, int x, int y, int anchor) {
        if (str == null) throw new NullPointerException();
        if (offset < 0 || len < 0 || offset + len > str.length())
            throw new StringIndexOutOfBoundsException();
        drawText(str.substring(offset, offset + len), x, y, anchor);
    }

    public void drawChar(char character, int x, int y, int anchor) {
        drawText(String.valueOf(character), x, y, anchor);
    }

    public void drawChars(char[] data, int offset, int length, int x, int y, int anchor) {
        if (data == null) throw new NullPointerException();
        if (offset < 0 || length < 0 || offset + length > data.length)
            throw new ArrayIndexOutOfBoundsException();
        drawText(recording ? new String(data, offset, length) : "", x, y, anchor);
    }

    // A text's anchor takes at most one horizontal and one vertical point, never VCENTER.
    private void drawText(String text, int x, int y, int anchor) {
        int horizontal = anchor & (LEFT | HCENTER | RIGHT);
        int vertical = anchor & (TOP | BOTTOM | BASELINE | VCENTER);
        if ((anchor & ~(LEFT | HCENTER | RIGHT | TOP | BOTTOM | BASELINE | VCENTER)) != 0
                || Integer.bitCount(horizontal) > 1 || Integer.bitCount(vertical) > 1
                || vertical == VCENTER)
            throw new IllegalArgumentException("anchor " + anchor);
        if (recording) drawnTexts.add(x + " " + y + " " + anchor + " " + font.getHeight() + " "
                       + font.stringWidth(text) + " " + text);
    }
    public void drawImage(Image img, int x, int y, int anchor) {
        if (img == null) throw new NullPointerException();
        if (recording)
            drawnImages.add(x + " " + y + " " + anchor + " " + img.getWidth() + " "
                            + img.getHeight());
    }
    public void drawRegion(Image src, int x_src, int y_src, int width, int height,
                           int transform, int x_dest, int y_dest, int anchor) {
        if (src == null) throw new NullPointerException();
        if (x_src < 0 || y_src < 0 || width < 0 || height < 0
                || x_src + width > src.getWidth() || y_src + height > src.getHeight())
            throw new IllegalArgumentException();
    }
}
