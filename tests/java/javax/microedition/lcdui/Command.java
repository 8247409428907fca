package javax.microedition.lcdui;

/** Stand-in for the MIDP 2.0 Command. */
public class Command {
    public static final int EXIT = 7;
    public Command(String label, int commandType, int priority) {}
}
