package javax.microedition.lcdui;

/** Stand-in for the MIDP 2.0 Displayable: a screen of a size the check gives. */
public abstract class Displayable {
    /** Not part of the profile: the size of every screen made from now on. */
    public static int screenWidth = 176, screenHeight = 208;

    private int width = screenWidth, height = screenHeight;

    Displayable() {}

    public int getWidth() { return width; }
    public int getHeight() { return height; }
    public void addCommand(Command cmd) {}
    public void setCommandListener(CommandListener l) {}
    protected void sizeChanged(int w, int h) {}

    /** Not part of the profile: the phone gives the screen another size, and tells it. */
    public final void resizeScreen(int w, int h) {
        width = w;
        height = h;
        sizeChanged(w, h);
    }
}
