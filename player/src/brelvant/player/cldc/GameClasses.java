package brelvant.player.cldc;

import brelvant.player.Hooks;

/** Class.forName of the game's code: its own classes and the phone API's, nothing else. */
public final class GameClasses {
    private GameClasses() {}

    public static Class<?> forName(String className) throws ClassNotFoundException {
        if (className == null) throw new NullPointerException();
        return Hooks.host.gameClass(className);
    }
}
