package javax.microedition.lcdui;

/** Stand-in for the MIDP 2.0 CommandListener. */
public interface CommandListener {
    void commandAction(Command c, Displayable d);
}
