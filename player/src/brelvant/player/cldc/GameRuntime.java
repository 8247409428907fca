package brelvant.player.cldc;

/** java.lang.Runtime as the game sees it: memory figures, and no exit. */
public class GameRuntime {
    private static final GameRuntime only = new GameRuntime();

    private GameRuntime() {}

    public static GameRuntime getRuntime() {
        return only;
    }

    public void exit(int status) {
        GameSystem.exit(status);
    }

    public long freeMemory() {
        return Runtime.getRuntime().freeMemory();
    }

    public long totalMemory() {
        return Runtime.getRuntime().totalMemory();
    }

    public void gc() {
        System.gc();
    }
}
