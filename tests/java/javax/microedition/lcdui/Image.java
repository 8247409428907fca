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

    public static Image createRGBImage(int[] rgb, int width, int height, boolean processAlpha) {
        if (rgb == null) throw new NullPointerException();
        if (width <= 0 || height <= 0) throw new IllegalArgumentException();
        if ((long) width * height > rgb.length) throw new ArrayIndexOutOfBoundsException();
        return new Image(width, height, false);
    }

    /** The stand-in keeps no pixels: every pixel read is 0, after the profile's checks. */
    public void getRGB(int[] rgbData, int offset, int scanlength, int x, int y, int width,
                       int height) {
        if (rgbData == null) throw new NullPointerException();
        if (x < 0 || y < 0 || x + width > this.width || y + height > this.height)
            throw new IllegalArgumentException();
        if (Math.abs(scanlength) < width) throw new IllegalArgumentException();
        if (width <= 0 || height <= 0) return;
        long last = offset + (long) (height - 1) * scanlength + width - 1;
        if (offset < 0 || last >= rgbData.length || offset + (long) (height - 1) * scanlength < 0)
            throw new ArrayIndexOutOfBoundsException();
        for (int row = 0; row < height; row++)
            for (int column = 0; column < width; column++)
                rgbData[offset + row * scanlength + column] = 0;
    }

    public Graphics getGraphics() {
        if (!mutable) throw new IllegalStateException();
        return new Graphics(width, height);
    }

    public int getWidth() { return width; }
    public int getHeight() { return height; }
    public boolean isMutable() { return mutable; }
}
