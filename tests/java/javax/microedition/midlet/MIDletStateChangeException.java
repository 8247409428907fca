package javax.microedition.midlet;

/** Stand-in for the MIDP 2.0 MIDletStateChangeException. */
public class MIDletStateChangeException extends Exception {
    public MIDletStateChangeException() {}
}
