package javax.microedition.lcdui;

import brelvant.player.Transforms;
import java.awt.BasicStroke;
import java.awt.Graphics2D;

/**
 * Drawing on the screen or on a mutable image. Rectangles, lines, images, regions and RGB data
 * are drawn pixel by pixel here (a pixel is the square below and to the right of its
 * coordinate); arcs, rounded rectangles, triangles and text go through Java2D without
 * anti-aliasing. Transparent pixels of an image are blended over what is below.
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

    private static final BasicStroke DOTTED_STROKE =
        new BasicStroke(1f, BasicStroke.CAP_BUTT, BasicStroke.JOIN_MITER, 10f, new float[] {1f, 1f}, 0f);

    final Surface target;
    private final boolean display;
    private final int boundWidth, boundHeight;
    private int tx, ty;
    private int clipX, clipY, clipWidth, clipHeight;
    private int color;
    private int gray = -1;
    private Font font = Font.getDefaultFont();
    private int stroke = SOLID;

    Graphics(Surface target, int width, int height, boolean display) {
        this.target = target;
        this.display = display;
        boundWidth = width;
        boundHeight = height;
        clipWidth = width;
        clipHeight = height;
    }

    public void translate(int x, int y) {
        tx += x;
        ty += y;
    }

    public int getTranslateX() {
        return tx;
    }

    public int getTranslateY() {
        return ty;
    }

    public int getColor() {
        return color;
    }

    public int getRedComponent() {
        return (color >> 16) & 0xFF;
    }

    public int getGreenComponent() {
        return (color >> 8) & 0xFF;
    }

    public int getBlueComponent() {
        return color & 0xFF;
    }

    public int getGrayScale() {
        if (gray >= 0) return gray;
        return (getRedComponent() * 77 + getGreenComponent() * 151 + getBlueComponent() * 28) >> 8;
    }

    public void setColor(int red, int green, int blue) {
        if ((red | green | blue) < 0 || red > 255 || green > 255 || blue > 255)
            throw new IllegalArgumentException("colour component out of range");
        setColor((red << 16) | (green << 8) | blue);
    }

    public void setColor(int RGB) {
        color = RGB & 0xFFFFFF;
        gray = -1;
    }

    public void setGrayScale(int value) {
        if (value < 0 || value > 255) throw new IllegalArgumentException("grey out of range");
        setColor(value, value, value);
        gray = value;
    }

    public Font getFont() {
        return font;
    }

    public void setStrokeStyle(int style) {
        if (style != SOLID && style != DOTTED) throw new IllegalArgumentException("bad stroke style");
        stroke = style;
    }

    public int getStrokeStyle() {
        return stroke;
    }

    public void setFont(Font font) {
        this.font = font == null ? Font.getDefaultFont() : font;
    }

    public int getClipX() {
        return clipX - tx;
    }

    public int getClipY() {
        return clipY - ty;
    }

    public int getClipWidth() {
        return clipWidth;
    }

    public int getClipHeight() {
        return clipHeight;
    }

    public void clipRect(int x, int y, int width, int height) {
        long left = Math.max(clipX, (long) x + tx), top = Math.max(clipY, (long) y + ty);
        long right = Math.min(clipX + clipWidth, (long) x + tx + Math.max(width, 0));
        long bottom = Math.min(clipY + clipHeight, (long) y + ty + Math.max(height, 0));
        setAbsoluteClip(left, top, right, bottom);
    }

    public void setClip(int x, int y, int width, int height) {
        long left = Math.max(0, (long) x + tx), top = Math.max(0, (long) y + ty);
        long right = Math.min(boundWidth, (long) x + tx + Math.max(width, 0));
        long bottom = Math.min(boundHeight, (long) y + ty + Math.max(height, 0));
        setAbsoluteClip(left, top, right, bottom);
    }

    private void setAbsoluteClip(long left, long top, long right, long bottom) {
        clipX = (int) Math.max(0, Math.min(left, boundWidth));
        clipY = (int) Math.max(0, Math.min(top, boundHeight));
        clipWidth = (int) Math.max(0, Math.min(right, boundWidth) - clipX);
        clipHeight = (int) Math.max(0, Math.min(bottom, boundHeight) - clipY);
    }

    // --- pixels ---

    private void plot(int x, int y) {
        if (x >= clipX && y >= clipY && x < clipX + clipWidth && y < clipY + clipHeight)
            target.pixels[y * target.width + x] = 0xFF000000 | color;
    }

    private void fillAbsolute(int left, int top, int right, int bottom) {
        left = Math.max(left, clipX);
        top = Math.max(top, clipY);
        right = Math.min(right, clipX + clipWidth);
        bottom = Math.min(bottom, clipY + clipHeight);
        if (left >= right || top >= bottom) return;
        int value = 0xFF000000 | color;
        for (int y = top; y < bottom; y++)
            java.util.Arrays.fill(target.pixels, y * target.width + left, y * target.width + right, value);
    }

    private void put(int x, int y, int argb) {
        int a = argb >>> 24;
        if (a == 0) return;
        int at = y * target.width + x;
        if (a == 255) {
            target.pixels[at] = argb;
            return;
        }
        int below = target.pixels[at];
        int r = blend((argb >> 16) & 0xFF, (below >> 16) & 0xFF, a);
        int g = blend((argb >> 8) & 0xFF, (below >> 8) & 0xFF, a);
        int b = blend(argb & 0xFF, below & 0xFF, a);
        target.pixels[at] = 0xFF000000 | (r << 16) | (g << 8) | b;
    }

    private static int blend(int over, int under, int alpha) {
        return (over * alpha + under * (255 - alpha) + 127) / 255;
    }

    public void drawLine(int x1, int y1, int x2, int y2) {
        x1 += tx;
        y1 += ty;
        x2 += tx;
        y2 += ty;
        int dx = Math.abs(x2 - x1), dy = -Math.abs(y2 - y1);
        int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
        int error = dx + dy, step = 0;
        while (true) {
            if (stroke == SOLID || (step & 1) == 0) plot(x1, y1);
            step++;
            if (x1 == x2 && y1 == y2) break;
            int twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                x1 += sx;
            }
            if (twice <= dx) {
                error += dx;
                y1 += sy;
            }
        }
    }

    public void fillRect(int x, int y, int width, int height) {
        if (width <= 0 || height <= 0) return;
        fillAbsolute(x + tx, y + ty, x + tx + width, y + ty + height);
    }

    public void drawRect(int x, int y, int width, int height) {
        if (width < 0 || height < 0) return;
        if (stroke == SOLID) {
            x += tx;
            y += ty;
            fillAbsolute(x, y, x + width + 1, y + 1);
            fillAbsolute(x, y + height, x + width + 1, y + height + 1);
            fillAbsolute(x, y, x + 1, y + height + 1);
            fillAbsolute(x + width, y, x + width + 1, y + height + 1);
            return;
        }
        drawLine(x, y, x + width, y);
        drawLine(x + width, y, x + width, y + height);
        drawLine(x + width, y + height, x, y + height);
        drawLine(x, y + height, x, y);
    }

    private Graphics2D java2d() {
        Graphics2D g = target.java2d();
        g.setClip(clipX, clipY, clipWidth, clipHeight);
        g.translate(tx, ty);
        g.setColor(new java.awt.Color(color));
        if (stroke == DOTTED) g.setStroke(DOTTED_STROKE);
        return g;
    }

    public void drawRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight) {
        if (width < 0 || height < 0) return;
        Graphics2D g = java2d();
        g.drawRoundRect(x, y, width, height, Math.abs(arcWidth), Math.abs(arcHeight));
        g.dispose();
    }

    public void fillRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight) {
        if (width <= 0 || height <= 0) return;
        Graphics2D g = java2d();
        g.fillRoundRect(x, y, width, height, Math.abs(arcWidth), Math.abs(arcHeight));
        g.dispose();
    }

    public void fillArc(int x, int y, int width, int height, int startAngle, int arcAngle) {
        if (width <= 0 || height <= 0) return;
        Graphics2D g = java2d();
        g.fillArc(x, y, width, height, startAngle, arcAngle);
        g.dispose();
    }

    public void drawArc(int x, int y, int width, int height, int startAngle, int arcAngle) {
        if (width < 0 || height < 0) return;
        Graphics2D g = java2d();
        g.drawArc(x, y, width, height, startAngle, arcAngle);
        g.dispose();
    }

    public void fillTriangle(int x1, int y1, int x2, int y2, int x3, int y3) {
        Graphics2D g = java2d();
        g.fillPolygon(new int[] {x1, x2, x3}, new int[] {y1, y2, y3}, 3);
        g.dispose();
    }

    // --- text ---

    private static final int HORIZONTAL = LEFT | HCENTER | RIGHT;

    private static void checkAnchor(int anchor, boolean text) {
        if (anchor == 0) return;
        int horizontal = anchor & HORIZONTAL, vertical = anchor & (TOP | BOTTOM | BASELINE | VCENTER);
        if ((anchor & ~(HORIZONTAL | TOP | BOTTOM | BASELINE | VCENTER)) != 0
                || Integer.bitCount(horizontal) != 1 || Integer.bitCount(vertical) != 1
                || vertical == (text ? VCENTER : BASELINE))
            throw new IllegalArgumentException("bad anchor " + anchor);
    }

    private static int left(int x, int width, int anchor) {
        if ((anchor & HCENTER) != 0) return x - width / 2;
        if ((anchor & RIGHT) != 0) return x - width;
        return x;
    }

    private static int top(int y, int height, int anchor) {
        if ((anchor & VCENTER) != 0) return y - height / 2;
        if ((anchor & BOTTOM) != 0) return y - height;
        return y;
    }

    public void drawString(String str, int x, int y, int anchor) {
        if (str == null) throw new NullPointerException();
        checkAnchor(anchor, true);
        int width = font.stringWidth(str);
        int left = left(x, width, anchor);
        int baseline;
        if ((anchor & BASELINE) != 0) baseline = y;
        else baseline = top(y, font.getHeight(), anchor) + font.getBaselinePosition();
        if (str.isEmpty()) return;
        Graphics2D g = java2d();
        g.setStroke(new BasicStroke());
        g.setFont(font.awt);
        g.drawString(str, left, baseline);
        g.dispose();
        if (font.isUnderlined()) {
            int saved = stroke;
            stroke = SOLID;
            drawLine(left, baseline + 1, left + width - 1, baseline + 1);
            stroke = saved;
        }
    }

    public void drawSubstring(String str, int offset, int len, int x, int y, int anchor) {
        if (str == null) throw new NullPointerException();
        if (offset < 0 || len < 0 || offset + len > str.length()) throw new StringIndexOutOfBoundsException();
        drawString(str.substring(offset, offset + len), x, y, anchor);
    }

    public void drawChar(char character, int x, int y, int anchor) {
        drawString(String.valueOf(character), x, y, anchor);
    }

    public void drawChars(char[] data, int offset, int length, int x, int y, int anchor) {
        if (data == null) throw new NullPointerException();
        if (offset < 0 || length < 0 || offset + length > data.length) throw new ArrayIndexOutOfBoundsException();
        drawString(new String(data, offset, length), x, y, anchor);
    }

    // --- images ---

    public void drawImage(Image img, int x, int y, int anchor) {
        if (img == null) throw new NullPointerException();
        checkAnchor(anchor, false);
        if (img.surface == target) throw new IllegalArgumentException("an image drawn onto itself");
        blit(img, 0, 0, img.width, img.height, Transforms.NONE, left(x, img.width, anchor) + tx,
            top(y, img.height, anchor) + ty);
    }

    public void drawRegion(Image src, int x_src, int y_src, int width, int height, int transform,
            int x_dest, int y_dest, int anchor) {
        if (src == null) throw new NullPointerException();
        Transforms.check(transform);
        checkAnchor(anchor, false);
        if (src.surface == target) throw new IllegalArgumentException("src is the destination");
        if (x_src < 0 || y_src < 0 || width < 0 || height < 0 || x_src + width > src.width
                || y_src + height > src.height)
            throw new IllegalArgumentException("region exceeds the bounds of the source image");
        boolean turned = Transforms.swapsSides(transform);
        int w = turned ? height : width, h = turned ? width : height;
        blit(src, x_src, y_src, width, height, transform, left(x_dest, w, anchor) + tx,
            top(y_dest, h, anchor) + ty);
    }

    /** The region, transformed, with its top-left pixel at (left, top) of the target. */
    private void blit(Image src, int sx, int sy, int width, int height, int transform, int left, int top) {
        boolean turned = Transforms.swapsSides(transform);
        int w = turned ? height : width, h = turned ? width : height;
        int fromX = Math.max(left, clipX), toX = Math.min(left + w, clipX + clipWidth);
        int fromY = Math.max(top, clipY), toY = Math.min(top + h, clipY + clipHeight);
        int[] source = src.pixels;
        for (int y = fromY; y < toY; y++) {
            int dy = y - top;
            if (transform == Transforms.NONE) {
                int row = (sy + dy) * src.width + sx + (fromX - left);
                for (int x = fromX; x < toX; x++) {
                    int p = source[row++];
                    put(x, y, src.alpha ? p : p | 0xFF000000);
                }
                continue;
            }
            for (int x = fromX; x < toX; x++) {
                int dx = x - left;
                int px = sx + Transforms.sourceX(transform, dx, dy, width, height);
                int py = sy + Transforms.sourceY(transform, dx, dy, width, height);
                int p = source[py * src.width + px];
                put(x, y, src.alpha ? p : p | 0xFF000000);
            }
        }
    }

    public void copyArea(int x_src, int y_src, int width, int height, int x_dest, int y_dest, int anchor) {
        if (display) throw new IllegalStateException("copyArea on the display");
        checkAnchor(anchor, false);
        int sx = x_src + tx, sy = y_src + ty;
        if (sx < 0 || sy < 0 || width < 0 || height < 0 || sx + width > target.width
                || sy + height > target.height)
            throw new IllegalArgumentException("region exceeds the bounds of the image");
        int[] copy = new int[width * height];
        for (int row = 0; row < height; row++)
            System.arraycopy(target.pixels, (sy + row) * target.width + sx, copy, row * width, width);
        int left = left(x_dest, width, anchor) + tx, top = top(y_dest, height, anchor) + ty;
        for (int y = Math.max(top, clipY); y < Math.min(top + height, clipY + clipHeight); y++)
            for (int x = Math.max(left, clipX); x < Math.min(left + width, clipX + clipWidth); x++)
                target.pixels[y * target.width + x] = copy[(y - top) * width + (x - left)] | 0xFF000000;
    }

    public void drawRGB(int[] rgbData, int offset, int scanlength, int x, int y, int width, int height,
            boolean processAlpha) {
        if (rgbData == null) throw new NullPointerException();
        if (width <= 0 || height <= 0) return;
        long first = offset, last = offset + (long) (height - 1) * scanlength;
        if (Math.min(first, last) < 0 || Math.max(first, last) + width > rgbData.length)
            throw new ArrayIndexOutOfBoundsException();
        int left = x + tx, top = y + ty;
        for (int py = Math.max(top, clipY); py < Math.min(top + height, clipY + clipHeight); py++)
            for (int px = Math.max(left, clipX); px < Math.min(left + width, clipX + clipWidth); px++) {
                int p = rgbData[offset + (py - top) * scanlength + (px - left)];
                put(px, py, processAlpha ? p : p | 0xFF000000);
            }
    }

    public int getDisplayColor(int color) {
        return color & 0xFFFFFF;
    }
}
