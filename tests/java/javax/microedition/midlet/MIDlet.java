package javax.microedition.midlet;

/** Stand-in for the MIDP 2.0 MIDlet. */
public abstract class MIDlet {
    /** Not part of the profile: how many times a MIDlet called notifyDestroyed. */
    public static int destroyedCalls;

    protected MIDlet() {}
    protected abstract void startApp() throws MIDletStateChangeException;
    protected abstract void pauseApp();
    protected abstract void destroyApp(boolean unconditional) throws MIDletStateChangeException;
    public final void notifyDestroyed() { destroyedCalls++; }
    public final String getAppProperty(String key) {
        if (key == null) throw new NullPointerException();
        return null;
    }
}
