package javax.microedition.midlet;

import brelvant.player.Hooks;

public abstract class MIDlet {
    static {
        Hooks.midlets = new Lifecycle();
    }

    protected MIDlet() {
        if (!Lifecycle.creating.get())
            throw new SecurityException("only the application manager makes a MIDlet");
    }

    protected abstract void startApp() throws MIDletStateChangeException;

    protected abstract void pauseApp();

    protected abstract void destroyApp(boolean unconditional) throws MIDletStateChangeException;

    public final void notifyDestroyed() {
        Hooks.host.destroyed();
    }

    public final void notifyPaused() {
        Hooks.host.paused();
    }

    public final String getAppProperty(String key) {
        if (key == null) throw new NullPointerException();
        return Hooks.host.appProperty(key);
    }

    public final void resumeRequest() {
        Hooks.host.resumeRequested();
    }

    /** The player opens no URL and installs nothing. */
    public final boolean platformRequest(String URL) {
        return false;
    }

    /** The player grants no protected API (network, messaging): every permission is denied. */
    public final int checkPermission(String permission) {
        return 0;
    }

    void start() throws MIDletStateChangeException {
        startApp();
    }

    void pause() {
        pauseApp();
    }

    void destroy(boolean unconditional) throws MIDletStateChangeException {
        destroyApp(unconditional);
    }
}
