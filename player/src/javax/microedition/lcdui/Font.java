package javax.microedition.lcdui;

import java.awt.FontFormatException;
import java.awt.FontMetrics;
import java.awt.Graphics2D;
import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.util.HashMap;
import java.util.Map;

/**
 * The phone's fonts: DejaVu Sans (DejaVu Sans Mono for FACE_MONOSPACE) at 10, 12 and 15 pixels
 * for the small, medium and large sizes, drawn without anti-aliasing; the JVM's own sans-serif
 * font where DejaVu is not installed.
 */
public final class Font {
    public static final int STYLE_PLAIN = 0;
    public static final int STYLE_BOLD = 1;
    public static final int STYLE_ITALIC = 2;
    public static final int STYLE_UNDERLINED = 4;
    public static final int SIZE_SMALL = 8;
    public static final int SIZE_MEDIUM = 0;
    public static final int SIZE_LARGE = 16;
    public static final int FACE_SYSTEM = 0;
    public static final int FACE_MONOSPACE = 32;
    public static final int FACE_PROPORTIONAL = 64;
    public static final int FONT_STATIC_TEXT = 0;
    public static final int FONT_INPUT_TEXT = 1;

    private static final String DEJAVU = "/usr/share/fonts/truetype/dejavu/";
    private static final Map<Integer, Font> made = new HashMap<>();

    private final int face, style, size;
    final java.awt.Font awt;
    private final FontMetrics metrics;

    private Font(int face, int style, int size) {
        this.face = face;
        this.style = style;
        this.size = size;
        awt = javaFont(face, style, size);
        Graphics2D g = new BufferedImage(1, 1, BufferedImage.TYPE_INT_RGB).createGraphics();
        g.setRenderingHint(java.awt.RenderingHints.KEY_TEXT_ANTIALIASING,
            java.awt.RenderingHints.VALUE_TEXT_ANTIALIAS_OFF);
        g.setRenderingHint(java.awt.RenderingHints.KEY_FRACTIONALMETRICS,
            java.awt.RenderingHints.VALUE_FRACTIONALMETRICS_OFF);
        metrics = g.getFontMetrics(awt);
        g.dispose();
    }

    private static java.awt.Font javaFont(int face, int style, int size) {
        float pixels = size == SIZE_SMALL ? 10f : size == SIZE_LARGE ? 15f : 12f;
        boolean bold = (style & STYLE_BOLD) != 0, italic = (style & STYLE_ITALIC) != 0;
        String base = face == FACE_MONOSPACE ? "DejaVuSansMono" : "DejaVuSans";
        String variant = bold && italic ? "-BoldOblique" : bold ? "-Bold" : italic ? "-Oblique" : "";
        File file = new File(DEJAVU + base + variant + ".ttf");
        try {
            if (file.isFile()) return java.awt.Font.createFont(java.awt.Font.TRUETYPE_FONT, file).deriveFont(pixels);
        } catch (FontFormatException | IOException e) {
            // the JVM's own font below
        }
        int awtStyle = (bold ? java.awt.Font.BOLD : 0) | (italic ? java.awt.Font.ITALIC : 0);
        return new java.awt.Font(face == FACE_MONOSPACE ? java.awt.Font.MONOSPACED : java.awt.Font.SANS_SERIF,
            awtStyle, Math.round(pixels));
    }

    public static Font getFont(int fontSpecifier) {
        if (fontSpecifier != FONT_STATIC_TEXT && fontSpecifier != FONT_INPUT_TEXT)
            throw new IllegalArgumentException("bad font specifier");
        return getDefaultFont();
    }

    public static Font getDefaultFont() {
        return getFont(FACE_SYSTEM, STYLE_PLAIN, SIZE_MEDIUM);
    }

    public static Font getFont(int face, int style, int size) {
        if (face != FACE_SYSTEM && face != FACE_MONOSPACE && face != FACE_PROPORTIONAL)
            throw new IllegalArgumentException("bad face");
        if ((style & ~(STYLE_BOLD | STYLE_ITALIC | STYLE_UNDERLINED)) != 0)
            throw new IllegalArgumentException("bad style");
        if (size != SIZE_SMALL && size != SIZE_MEDIUM && size != SIZE_LARGE)
            throw new IllegalArgumentException("bad size");
        synchronized (made) {
            int key = face | style | size << 8;
            Font font = made.get(key);
            if (font == null) made.put(key, font = new Font(face, style, size));
            return font;
        }
    }

    public int getStyle() {
        return style;
    }

    public int getSize() {
        return size;
    }

    public int getFace() {
        return face;
    }

    public boolean isPlain() {
        return style == STYLE_PLAIN;
    }

    public boolean isBold() {
        return (style & STYLE_BOLD) != 0;
    }

    public boolean isItalic() {
        return (style & STYLE_ITALIC) != 0;
    }

    public boolean isUnderlined() {
        return (style & STYLE_UNDERLINED) != 0;
    }

    public int getHeight() {
        return metrics.getAscent() + metrics.getDescent() + metrics.getLeading();
    }

    public int getBaselinePosition() {
        return metrics.getAscent();
    }

    public int charWidth(char ch) {
        return metrics.charWidth(ch);
    }

    public int charsWidth(char[] ch, int offset, int length) {
        if (ch == null) throw new NullPointerException();
        if (offset < 0 || length < 0 || offset + length > ch.length) throw new ArrayIndexOutOfBoundsException();
        return metrics.charsWidth(ch, offset, length);
    }

    public int stringWidth(String str) {
        if (str == null) throw new NullPointerException();
        return metrics.stringWidth(str);
    }

    public int substringWidth(String str, int offset, int len) {
        if (str == null) throw new NullPointerException();
        if (offset < 0 || len < 0 || offset + len > str.length()) throw new StringIndexOutOfBoundsException();
        return metrics.stringWidth(str.substring(offset, offset + len));
    }
}
