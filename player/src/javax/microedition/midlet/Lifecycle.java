package javax.microedition.midlet;

import brelvant.player.Hooks;

/** The player's hold on the MIDlet: making it, and calling its three state methods. */
final class Lifecycle implements Hooks.Midlets {
    static final ThreadLocal<Boolean> creating = ThreadLocal.withInitial(() -> false);

    public Object create(Class<?> midletClass) throws Exception {
        creating.set(true);
        try {
            return midletClass.getDeclaredConstructor().newInstance();
        } catch (java.lang.reflect.InvocationTargetException e) {
            Throwable cause = e.getCause();
            if (cause instanceof Exception) throw (Exception) cause;
            if (cause instanceof Error) throw (Error) cause;
            throw e;
        } finally {
            creating.set(false);
        }
    }

    public void startApp(Object midlet) throws Exception {
        ((MIDlet) midlet).start();
    }

    public void pauseApp(Object midlet) {
        ((MIDlet) midlet).pause();
    }

    public void destroyApp(Object midlet, boolean unconditional) throws Exception {
        ((MIDlet) midlet).destroy(unconditional);
    }
}
