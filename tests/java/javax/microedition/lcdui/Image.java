package javax.microedition.lcdui;

import java.io.IOException;
import java.util.HashMap;
import java.util.Map;

/**
 * Stand-in for the MIDP 2.0 Image. A check defines which resources exist and how large their
 * pictures are; createImage(String) fails for any other name, as a missing resource does.
 */
public class Image {
    private static final Map<String, int[]> resources = new HashMap<String, int[]>();

    private final int width, height;
    private final boolean mutable;

    private Image(int width, int height, boolean mutable) {
        this.width = width;
        this.height = height;
        this.mutable = mutable;
    }

    /** Not part of the profile: makes a resource of the given picture size available. */
    public static void defineResource(String name, int width, int height) {
        resources.put(name, new int[] {width, height});
    }

    public static Image createImage(int width, int height) {
        if (width <= 0 || height <= 0) throw new IllegalArgumentException();
        return new Image(width, height, true);
    }

    public static Image createImage(Image source) {
        if (source == null) throw new NullPointerException();
        return new Image(source.width, source.height, false);
    }

    public static Image createImage(String name) throws IOException {
        if (name == null) throw new NullPointerException();
        int[] size = resources.get(name);
        if (size == null) throw new IOException("no resource " + name);
        return new Image(size[0], size[1], false);
    }

    public Graphics getGraphics() {
        if (!mutable) throw new IllegalStateException();
        return new Graphics(width, height);
    }

    public int getWidth() { return width; }
    public int getHeight() { return height; }
    public boolean isMutable() { return mutable; }
}
