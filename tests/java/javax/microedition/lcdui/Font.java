package javax.microedition.lcdui;

/**
 * Stand-in for the MIDP 2.0 Font with fixed metrics, as a phone of small screens has them: every
 * character of the small font is 6 pixels wide and the font 12 high, the medium one 7 and 14, the
 * large one 8 and 16, whatever the face and style.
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

    private final int face, style, size;

    private Font(int face, int style, int size) {
        this.face = face;
        this.style = style;
        this.size = size;
    }

    public static Font getFont(int fontSpecifier) {
        if (fontSpecifier != FONT_STATIC_TEXT && fontSpecifier != FONT_INPUT_TEXT)
            throw new IllegalArgumentException();
        return getDefaultFont();
    }

    public static Font getDefaultFont() {
        return new Font(FACE_SYSTEM, STYLE_PLAIN, SIZE_MEDIUM);
    }

    public static Font getFont(int face, int style, int size) {
        if (face != FACE_SYSTEM && face != FACE_MONOSPACE && face != FACE_PROPORTIONAL)
            throw new IllegalArgumentException("face " + face);
        if ((style & ~(STYLE_BOLD | STYLE_ITALIC | STYLE_UNDERLINED)) != 0)
            throw new IllegalArgumentException("style " + style);
        if (size != SIZE_SMALL && size != SIZE_MEDIUM && size != SIZE_LARGE)
            throw new IllegalArgumentException("size " + size);
        return new Font(face, style, size);
    }

    public int getStyle() { return style; }
    public int getSize() { return size; }
    public int getFace() { return face; }
    public boolean isPlain() { return style == STYLE_PLAIN; }
    public boolean isBold() { return (style & STYLE_BOLD) != 0; }
    public boolean isItalic() { return (style & STYLE_ITALIC) != 0; }
    public boolean isUnderlined() { return (style & STYLE_UNDERLINED) != 0; }
    public int getHeight() { return size == SIZE_SMALL ? 12 : size == SIZE_LARGE ? 16 : 14; }
    public int getBaselinePosition() { return getHeight() - 3; }
    public int charWidth(char ch) { return size == SIZE_SMALL ? 6 : size == SIZE_LARGE ? 8 : 7; }

    public int charsWidth(char[] ch, int offset, int length) {
        if (ch == null) throw new NullPointerException();
        if (offset < 0 || length < 0 || offset + length > ch.length)
            throw new ArrayIndexOutOfBoundsException();
        return length * charWidth(' ');
    }

    public int stringWidth(String str) {
        return str.length() * charWidth(' ');
    }

    public int substringWidth(String str, int offset, int len) {
        if (offset < 0 || len < 0 || offset + len > str.length())
            throw new StringIndexOutOfBoundsException();
        return len * charWidth(' ');
    }
}
