package javax.microedition.lcdui;

import brelvant.player.Hooks;
import javax.microedition.midlet.MIDlet;

public class Display {
    public static final int LIST_ELEMENT = 1;
    public static final int CHOICE_GROUP_ELEMENT = 2;
    public static final int ALERT = 3;
    public static final int COLOR_BACKGROUND = 0;
    public static final int COLOR_FOREGROUND = 1;
    public static final int COLOR_HIGHLIGHTED_BACKGROUND = 2;
    public static final int COLOR_HIGHLIGHTED_FOREGROUND = 3;
    public static final int COLOR_BORDER = 4;
    public static final int COLOR_HIGHLIGHTED_BORDER = 5;

    private static final Display only = new Display();

    static {
        Hooks.device = Device.only;
    }

    Display() {}

    public static Display getDisplay(MIDlet m) {
        if (m == null) throw new NullPointerException();
        return only;
    }

    public int getColor(int colorSpecifier) {
        switch (colorSpecifier) {
        case COLOR_BACKGROUND: case COLOR_HIGHLIGHTED_FOREGROUND: return 0xFFFFFF;
        case COLOR_FOREGROUND: case COLOR_HIGHLIGHTED_BACKGROUND: case COLOR_BORDER:
        case COLOR_HIGHLIGHTED_BORDER:
            return 0x000000;
        default:
            throw new IllegalArgumentException("bad colour specifier");
        }
    }

    public boolean isColor() {
        return true;
    }

    public int numColors() {
        return 1 << 24;
    }

    public int numAlphaLevels() {
        return 256;
    }

    public Displayable getCurrent() {
        return Device.only.current();
    }

    public void setCurrent(Displayable nextDisplayable) {
        if (nextDisplayable != null) Device.only.setCurrent(nextDisplayable);
    }

    public void callSerially(Runnable r) {
        if (r != null) Device.only.callSerially(r);
    }

    public boolean flashBacklight(int duration) {
        if (duration < 0) throw new IllegalArgumentException("negative duration");
        return false;
    }

    public boolean vibrate(int duration) {
        if (duration < 0) throw new IllegalArgumentException("negative duration");
        return false;
    }
}
