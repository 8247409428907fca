package javax.microedition.lcdui.game;

import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

/** Stand-in for the MIDP 2.0 Sprite: an image cut into equal frames. */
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
    private int frameCount, frame;

    public Sprite(Image image) {
        this(image, image.getWidth(), image.getHeight());
    }

    public Sprite(Image image, int frameWidth, int frameHeight) {
        super(frameWidth, frameHeight);
        setImage(image, frameWidth, frameHeight);
    }

    public Sprite(Sprite s) {
        super(s.getWidth(), s.getHeight());
        image = s.image;
        frameCount = s.frameCount;
        frame = s.frame;
        setPosition(s.getX(), s.getY());
    }

    public void setImage(Image img, int frameWidth, int frameHeight) {
        if (img == null) throw new NullPointerException();
        if (frameWidth < 1 || frameHeight < 1 || img.getWidth() % frameWidth != 0
                || img.getHeight() % frameHeight != 0)
            throw new IllegalArgumentException();
        image = img;
        frameCount = (img.getWidth() / frameWidth) * (img.getHeight() / frameHeight);
        frame = 0;
        setSize(frameWidth, frameHeight);
    }

    public int getRawFrameCount() { return frameCount; }
    public final int getFrame() { return frame; }
    public void setFrame(int sequenceIndex) {
        if (sequenceIndex < 0 || sequenceIndex >= frameCount) throw new IndexOutOfBoundsException();
        frame = sequenceIndex;
    }
    public void nextFrame() { frame = (frame + 1) % frameCount; }
    public void prevFrame() { frame = (frame + frameCount - 1) % frameCount; }

    public final void paint(Graphics g) {
        if (g == null) throw new NullPointerException();
    }
}
