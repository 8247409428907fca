package javax.microedition.lcdui;

import javax.microedition.midlet.MIDlet;

/** Stand-in for the MIDP 2.0 Display: remembers what is shown. */
public class Display {
    private static final Display display = new Display();
    private Displayable current;

    public static Display getDisplay(MIDlet m) {
        if (m == null) throw new NullPointerException();
        return display;
    }
    public Displayable getCurrent() { return current; }
    public void setCurrent(Displayable next) { current = next; }
}
