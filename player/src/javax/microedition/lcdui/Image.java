package javax.microedition.lcdui;

import brelvant.player.Hooks;
import brelvant.player.Transforms;
import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.awt.image.BufferedImage;
import javax.imageio.ImageIO;

public class Image {
    final int width, height;
    /** ARGB of an immutable image; the surface's RGB for a mutable one. */
    final int[] pixels;
    final boolean alpha;
    final Surface surface;

    private Image(int width, int height, int[] pixels, boolean alpha) {
        this.width = width;
        this.height = height;
        this.pixels = pixels;
        this.alpha = alpha;
        this.surface = null;
    }

    private Image(Surface surface) {
        this.width = surface.width;
        this.height = surface.height;
        this.pixels = surface.pixels;
        this.alpha = false;
        this.surface = surface;
    }

    public static Image createImage(int width, int height) {
        if (width <= 0 || height <= 0) throw new IllegalArgumentException("width and height must be positive");
        Surface surface = new Surface(width, height);
        java.util.Arrays.fill(surface.pixels, 0xFFFFFFFF);
        return new Image(surface);
    }

    public static Image createImage(Image source) {
        if (source.surface == null) return source;
        int[] copy = new int[source.pixels.length];
        for (int i = 0; i < copy.length; i++) copy[i] = source.pixels[i] | 0xFF000000;
        return new Image(source.width, source.height, copy, false);
    }

    public static Image createImage(Image image, int x, int y, int width, int height, int transform) {
        if (image == null) throw new NullPointerException();
        Transforms.check(transform);
        if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > image.width
                || y + height > image.height)
            throw new IllegalArgumentException("region exceeds the bounds of the source image");
        boolean turned = Transforms.swapsSides(transform);
        int w = turned ? height : width, h = turned ? width : height;
        int[] out = new int[w * h];
        for (int dy = 0; dy < h; dy++)
            for (int dx = 0; dx < w; dx++) {
                int sx = x + Transforms.sourceX(transform, dx, dy, width, height);
                int sy = y + Transforms.sourceY(transform, dx, dy, width, height);
                int p = image.pixels[sy * image.width + sx];
                out[dy * w + dx] = image.alpha ? p : p | 0xFF000000;
            }
        return new Image(w, h, out, image.alpha);
    }

    public static Image createImage(String name) throws IOException {
        if (name == null) throw new NullPointerException();
        InputStream in = Hooks.host.resource(name);
        if (in == null) throw new IOException("no resource " + name);
        try {
            return decode(in.readAllBytes());
        } catch (IllegalArgumentException e) {
            throw new IOException(e.getMessage());
        }
    }

    public static Image createImage(byte[] imageData, int imageOffset, int imageLength) {
        if (imageData == null) throw new NullPointerException();
        if (imageOffset < 0 || imageLength < 0 || imageOffset + imageLength > imageData.length
                || imageOffset + imageLength < 0)
            throw new ArrayIndexOutOfBoundsException();
        return decode(java.util.Arrays.copyOfRange(imageData, imageOffset, imageOffset + imageLength));
    }

    public static Image createImage(InputStream stream) throws IOException {
        if (stream == null) throw new NullPointerException();
        try {
            return decode(stream.readAllBytes());
        } catch (IllegalArgumentException e) {
            throw new IOException(e.getMessage());
        }
    }

    public static Image createRGBImage(int[] rgb, int width, int height, boolean processAlpha) {
        if (rgb == null) throw new NullPointerException();
        if (width <= 0 || height <= 0) throw new IllegalArgumentException("width and height must be positive");
        if ((long) width * height > rgb.length) throw new ArrayIndexOutOfBoundsException();
        int[] pixels = new int[width * height];
        for (int i = 0; i < pixels.length; i++) pixels[i] = processAlpha ? rgb[i] : rgb[i] | 0xFF000000;
        return new Image(width, height, pixels, processAlpha);
    }

    private static final byte[] PNG = {(byte) 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

    /** A PNG (the one format every MIDP 2.0 phone reads), its transparency kept. */
    static Image decode(byte[] data) {
        if (data.length < PNG.length) throw new IllegalArgumentException("no PNG image");
        for (int i = 0; i < PNG.length; i++)
            if (data[i] != PNG[i]) throw new IllegalArgumentException("no PNG image");
        BufferedImage picture;
        try {
            picture = ImageIO.read(new ByteArrayInputStream(data));
        } catch (IOException | RuntimeException e) {
            throw new IllegalArgumentException("the PNG image cannot be decoded");
        }
        if (picture == null) throw new IllegalArgumentException("the PNG image cannot be decoded");
        int w = picture.getWidth(), h = picture.getHeight();
        int[] pixels = picture.getRGB(0, 0, w, h, null, 0, w);
        boolean alpha = false;
        for (int p : pixels)
            if ((p >>> 24) != 0xFF) {
                alpha = true;
                break;
            }
        return new Image(w, h, pixels, alpha);
    }

    public Graphics getGraphics() {
        if (surface == null) throw new IllegalStateException("the image is immutable");
        return new Graphics(surface, width, height, false);
    }

    public int getWidth() {
        return width;
    }

    public int getHeight() {
        return height;
    }

    public boolean isMutable() {
        return surface != null;
    }

    public void getRGB(int[] rgbData, int offset, int scanlength, int x, int y, int width, int height) {
        if (rgbData == null) throw new NullPointerException();
        if (x < 0 || y < 0 || width < 0 || height < 0 || x + width > this.width || y + height > this.height)
            throw new IllegalArgumentException("region exceeds the bounds of the image");
        if (Math.abs(scanlength) < width) throw new IllegalArgumentException("scanlength is less than width");
        if (width == 0 || height == 0) return;
        long first = offset, last = offset + (long) (height - 1) * scanlength;
        if (Math.min(first, last) < 0 || Math.max(first, last) + width > rgbData.length)
            throw new ArrayIndexOutOfBoundsException();
        for (int row = 0; row < height; row++) {
            int from = (y + row) * this.width + x;
            int to = offset + row * scanlength;
            for (int i = 0; i < width; i++) {
                int p = pixels[from + i];
                rgbData[to + i] = alpha ? p : p | 0xFF000000;
            }
        }
    }

    /** The pixel as ARGB. */
    int argb(int x, int y) {
        int p = pixels[y * width + x];
        return alpha ? p : p | 0xFF000000;
    }
}
