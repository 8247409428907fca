package javax.microedition.lcdui.game;

import brelvant.player.Transforms;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

/**
 * Frames cut from an image row by row, shown in a frame sequence, under one of eight
 * transforms. The reference pixel is a pixel of the untransformed frame; a transform keeps it
 * where it is on the screen, and turns the frame, and the collision rectangle, about it.
 */
public class Sprite extends Layer {
    public static final int TRANS_NONE = 0;
    public static final int TRANS_ROT90 = 5;
    public static final int TRANS_ROT180 = 3;
    public static final int TRANS_ROT270 = 6;
    public static final int TRANS_MIRROR = 2;
    public static final int TRANS_MIRROR_ROT90 = 7;
    public static final int TRANS_MIRROR_ROT180 = 1;
    public static final int TRANS_MIRROR_ROT270 = 4;

    private Image image;
    private int frameWidth, frameHeight, rawFrames;
    private int[] sequence;
    private boolean customSequence;
    private int sequenceIndex;
    private int refX, refY;
    private int transform;
    private int collisionX, collisionY, collisionWidth, collisionHeight;

    public Sprite(Image image) {
        this(image, image.getWidth(), image.getHeight());
    }

    public Sprite(Image image, int frameWidth, int frameHeight) {
        if (image == null) throw new NullPointerException();
        useFrames(image, frameWidth, frameHeight);
        sequence = defaultSequence();
        resetCollisionRectangle();
        width = frameWidth;
        height = frameHeight;
    }

    public Sprite(Sprite s) {
        if (s == null) throw new NullPointerException();
        image = s.image;
        frameWidth = s.frameWidth;
        frameHeight = s.frameHeight;
        rawFrames = s.rawFrames;
        sequence = s.sequence.clone();
        customSequence = s.customSequence;
        sequenceIndex = s.sequenceIndex;
        refX = s.refX;
        refY = s.refY;
        transform = s.transform;
        collisionX = s.collisionX;
        collisionY = s.collisionY;
        collisionWidth = s.collisionWidth;
        collisionHeight = s.collisionHeight;
        x = s.x;
        y = s.y;
        width = s.width;
        height = s.height;
        visible = s.visible;
    }

    private void useFrames(Image image, int frameWidth, int frameHeight) {
        if (frameWidth < 1 || frameHeight < 1 || image.getWidth() % frameWidth != 0
                || image.getHeight() % frameHeight != 0)
            throw new IllegalArgumentException("the image is no whole number of frames");
        this.image = image;
        this.frameWidth = frameWidth;
        this.frameHeight = frameHeight;
        rawFrames = (image.getWidth() / frameWidth) * (image.getHeight() / frameHeight);
    }

    private int[] defaultSequence() {
        int[] frames = new int[rawFrames];
        for (int i = 0; i < rawFrames; i++) frames[i] = i;
        return frames;
    }

    private void resetCollisionRectangle() {
        collisionX = 0;
        collisionY = 0;
        collisionWidth = frameWidth;
        collisionHeight = frameHeight;
    }

    // The untransformed frame's pixel (px, py) in the transformed frame.
    private int turnedX(int px, int py) {
        switch (transform) {
        case TRANS_NONE: case TRANS_MIRROR_ROT180: return px;
        case TRANS_MIRROR: case TRANS_ROT180: return frameWidth - 1 - px;
        case TRANS_ROT90: case TRANS_MIRROR_ROT90: return frameHeight - 1 - py;
        default: return py; // TRANS_ROT270, TRANS_MIRROR_ROT270
        }
    }

    private int turnedY(int px, int py) {
        switch (transform) {
        case TRANS_NONE: case TRANS_MIRROR: return py;
        case TRANS_MIRROR_ROT180: case TRANS_ROT180: return frameHeight - 1 - py;
        case TRANS_ROT90: case TRANS_MIRROR_ROT270: return px;
        default: return frameWidth - 1 - px; // TRANS_ROT270, TRANS_MIRROR_ROT90
        }
    }

    public void defineReferencePixel(int x, int y) {
        refX = x;
        refY = y;
    }

    public void setRefPixelPosition(int x, int y) {
        this.x = x - turnedX(refX, refY);
        this.y = y - turnedY(refX, refY);
    }

    public int getRefPixelX() {
        return x + turnedX(refX, refY);
    }

    public int getRefPixelY() {
        return y + turnedY(refX, refY);
    }

    public void setFrame(int sequenceIndex) {
        if (sequenceIndex < 0 || sequenceIndex >= sequence.length)
            throw new IndexOutOfBoundsException("no frame " + sequenceIndex);
        this.sequenceIndex = sequenceIndex;
    }

    public final int getFrame() {
        return sequenceIndex;
    }

    public int getRawFrameCount() {
        return rawFrames;
    }

    public int getFrameSequenceLength() {
        return sequence.length;
    }

    public void nextFrame() {
        sequenceIndex = (sequenceIndex + 1) % sequence.length;
    }

    public void prevFrame() {
        sequenceIndex = (sequenceIndex + sequence.length - 1) % sequence.length;
    }

    public final void paint(Graphics g) {
        if (g == null) throw new NullPointerException();
        if (!visible) return;
        int frame = sequence[sequenceIndex];
        int across = image.getWidth() / frameWidth;
        g.drawRegion(image, (frame % across) * frameWidth, (frame / across) * frameHeight, frameWidth,
            frameHeight, transform, x, y, Graphics.TOP | Graphics.LEFT);
    }

    public void setFrameSequence(int[] sequence) {
        if (sequence == null) {
            this.sequence = defaultSequence();
            customSequence = false;
            sequenceIndex = 0;
            return;
        }
        if (sequence.length < 1) throw new IllegalArgumentException("empty frame sequence");
        for (int frame : sequence)
            if (frame < 0 || frame >= rawFrames) throw new ArrayIndexOutOfBoundsException("no frame " + frame);
        this.sequence = sequence.clone();
        customSequence = true;
        sequenceIndex = 0;
    }

    public void setImage(Image img, int frameWidth, int frameHeight) {
        if (img == null) throw new NullPointerException();
        int refOnScreenX = getRefPixelX(), refOnScreenY = getRefPixelY();
        int before = rawFrames;
        boolean resized = frameWidth != this.frameWidth || frameHeight != this.frameHeight;
        useFrames(img, frameWidth, frameHeight);
        if (rawFrames < before) {
            sequence = defaultSequence();
            customSequence = false;
            sequenceIndex = 0;
        } else if (!customSequence) {
            sequence = defaultSequence();
        }
        if (resized) resetCollisionRectangle();
        boolean turned = Transforms.swapsSides(transform);
        width = turned ? frameHeight : frameWidth;
        height = turned ? frameWidth : frameHeight;
        setRefPixelPosition(refOnScreenX, refOnScreenY);
    }

    public void defineCollisionRectangle(int x, int y, int width, int height) {
        if (width < 0 || height < 0) throw new IllegalArgumentException("negative collision rectangle");
        collisionX = x;
        collisionY = y;
        collisionWidth = width;
        collisionHeight = height;
    }

    public void setTransform(int transform) {
        Transforms.check(transform);
        int refOnScreenX = getRefPixelX(), refOnScreenY = getRefPixelY();
        this.transform = transform;
        boolean turned = Transforms.swapsSides(transform);
        width = turned ? frameHeight : frameWidth;
        height = turned ? frameWidth : frameHeight;
        setRefPixelPosition(refOnScreenX, refOnScreenY);
    }

    // --- collisions ---

    /** The collision rectangle on the screen: left, top, right, bottom (exclusive). */
    private int[] collisionBounds() {
        if (collisionWidth == 0 || collisionHeight == 0) return null;
        int ax = turnedX(collisionX, collisionY), ay = turnedY(collisionX, collisionY);
        int bx = turnedX(collisionX + collisionWidth - 1, collisionY + collisionHeight - 1);
        int by = turnedY(collisionX + collisionWidth - 1, collisionY + collisionHeight - 1);
        return new int[] {x + Math.min(ax, bx), y + Math.min(ay, by), x + Math.max(ax, bx) + 1,
            y + Math.max(ay, by) + 1};
    }

    private static int[] meet(int[] a, int[] b) {
        if (a == null || b == null) return null;
        int[] r = {Math.max(a[0], b[0]), Math.max(a[1], b[1]), Math.min(a[2], b[2]), Math.min(a[3], b[3])};
        return r[0] < r[2] && r[1] < r[3] ? r : null;
    }

    /** The frame's pixels on the screen over the rectangle, ARGB row by row (0 off the frame). */
    private int[] pixelsOver(int[] r) {
        int w = r[2] - r[0], h = r[3] - r[1];
        int[] out = new int[w * h];
        int frame = sequence[sequenceIndex];
        int across = image.getWidth() / frameWidth;
        int fx = (frame % across) * frameWidth, fy = (frame / across) * frameHeight;
        int[] pixels = new int[frameWidth * frameHeight];
        image.getRGB(pixels, 0, frameWidth, fx, fy, frameWidth, frameHeight);
        for (int sy = r[1]; sy < r[3]; sy++)
            for (int sx = r[0]; sx < r[2]; sx++) {
                int dx = sx - x, dy = sy - y;
                if (dx < 0 || dy < 0 || dx >= width || dy >= height) continue;
                int px = Transforms.sourceX(transform, dx, dy, frameWidth, frameHeight);
                int py = Transforms.sourceY(transform, dx, dy, frameWidth, frameHeight);
                out[(sy - r[1]) * w + (sx - r[0])] = pixels[py * frameWidth + px];
            }
        return out;
    }

    private static boolean bothOpaque(int[] a, int[] b) {
        for (int i = 0; i < a.length; i++)
            if ((a[i] >>> 24) != 0 && (b[i] >>> 24) != 0) return true;
        return false;
    }

    public final boolean collidesWith(Sprite s, boolean pixelLevel) {
        if (s == null) throw new NullPointerException();
        if (!visible || !s.visible) return false;
        int[] r = meet(collisionBounds(), s.collisionBounds());
        if (r == null) return false;
        return !pixelLevel || bothOpaque(pixelsOver(r), s.pixelsOver(r));
    }

    public final boolean collidesWith(TiledLayer t, boolean pixelLevel) {
        if (t == null) throw new NullPointerException();
        if (!visible || !t.isVisible()) return false;
        int[] r = meet(collisionBounds(), new int[] {t.getX(), t.getY(), t.getX() + t.getWidth(), t.getY() + t.getHeight()});
        if (r == null) return false;
        int tw = t.getCellWidth(), th = t.getCellHeight();
        int[] mine = pixelLevel ? pixelsOver(r) : null;
        int across = t.image.getWidth() / tw;
        for (int row = (r[1] - t.getY()) / th; row <= (r[3] - 1 - t.getY()) / th; row++)
            for (int col = (r[0] - t.getX()) / tw; col <= (r[2] - 1 - t.getX()) / tw; col++) {
                int tile = t.tileAt(col, row);
                if (tile == 0) continue;
                int cellLeft = t.getX() + col * tw, cellTop = t.getY() + row * th;
                int[] cell = meet(r, new int[] {cellLeft, cellTop, cellLeft + tw, cellTop + th});
                if (cell == null) continue;
                if (!pixelLevel) return true;
                int w = cell[2] - cell[0], h = cell[3] - cell[1];
                int[] tilePixels = new int[w * h];
                t.image.getRGB(tilePixels, 0, w, ((tile - 1) % across) * tw + cell[0] - cellLeft,
                    ((tile - 1) / across) * th + cell[1] - cellTop, w, h);
                int rw = r[2] - r[0];
                for (int yy = 0; yy < h; yy++)
                    for (int xx = 0; xx < w; xx++)
                        if ((tilePixels[yy * w + xx] >>> 24) != 0
                                && (mine[(cell[1] - r[1] + yy) * rw + cell[0] - r[0] + xx] >>> 24) != 0)
                            return true;
            }
        return false;
    }

    public final boolean collidesWith(Image image, int x, int y, boolean pixelLevel) {
        if (image == null) throw new NullPointerException();
        if (!visible) return false;
        int[] r = meet(collisionBounds(), new int[] {x, y, x + image.getWidth(), y + image.getHeight()});
        if (r == null) return false;
        if (!pixelLevel) return true;
        int w = r[2] - r[0], h = r[3] - r[1];
        int[] theirs = new int[w * h];
        image.getRGB(theirs, 0, w, r[0] - x, r[1] - y, w, h);
        return bothOpaque(pixelsOver(r), theirs);
    }
}
