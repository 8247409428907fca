package brelvant.player;

/**
 * The eight transforms of drawRegion and Sprite, pixel by pixel: for each pixel (dx, dy) of the
 * transformed region, the pixel of the w × h source region it shows. A mirror reflects about the
 * region's vertical centre first; rotations turn clockwise.
 */
public final class Transforms {
    private Transforms() {}

    public static final int NONE = 0, MIRROR_ROT180 = 1, MIRROR = 2, ROT180 = 3, MIRROR_ROT270 = 4,
        ROT90 = 5, ROT270 = 6, MIRROR_ROT90 = 7;

    public static void check(int transform) {
        if (transform < 0 || transform > 7) throw new IllegalArgumentException("bad transform " + transform);
    }

    /** Whether width and height trade places. */
    public static boolean swapsSides(int transform) {
        return transform >= MIRROR_ROT270;
    }

    public static int sourceX(int t, int dx, int dy, int w, int h) {
        switch (t) {
        case NONE: case MIRROR_ROT180: return dx;
        case MIRROR: case ROT180: return w - 1 - dx;
        case ROT90: case MIRROR_ROT270: return dy;
        default: return w - 1 - dy; // ROT270, MIRROR_ROT90
        }
    }

    public static int sourceY(int t, int dx, int dy, int w, int h) {
        switch (t) {
        case NONE: case MIRROR: return dy;
        case MIRROR_ROT180: case ROT180: return h - 1 - dy;
        case ROT270: case MIRROR_ROT270: return dx;
        default: return h - 1 - dx; // ROT90, MIRROR_ROT90
        }
    }
}
