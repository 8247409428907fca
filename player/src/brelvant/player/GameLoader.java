package brelvant.player;

import brelvant.player.classes.ClassFile;
import java.io.ByteArrayInputStream;
import java.io.InputStream;
import java.net.URL;

/**
 * Loads the game's classes from its JAR, rewritten for the player's clock, and serves its
 * resources from the JAR alone: a game never reads the player's own files.
 */
final class GameLoader extends ClassLoader {
    private final GameJar jar;

    GameLoader(GameJar jar) {
        super("game", GameLoader.class.getClassLoader());
        this.jar = jar;
    }

    boolean isGameClass(String className) {
        return jar.classes.containsKey(className.replace('.', '/'));
    }

    @Override
    protected Class<?> findClass(String name) throws ClassNotFoundException {
        byte[] bytes;
        try {
            bytes = jar.loadableClass(name.replace('.', '/'));
        } catch (ClassFile.Malformed e) {
            throw new ClassNotFoundException(name + ": " + e.getMessage());
        }
        if (bytes == null) throw new ClassNotFoundException(name);
        return defineClass(name, bytes, 0, bytes.length);
    }

    @Override
    protected Class<?> loadClass(String name, boolean resolve) throws ClassNotFoundException {
        synchronized (getClassLoadingLock(name)) {
            Class<?> known = findLoadedClass(name);
            if (known == null) known = isGameClass(name) ? findClass(name) : getParent().loadClass(name);
            if (resolve) resolveClass(known);
            return known;
        }
    }

    /** A resource of the JAR by its name from the JAR's root, with or without the slash. */
    InputStream resource(String name) {
        if (name == null) throw new NullPointerException();
        byte[] data = jar.entries.get(name.startsWith("/") ? name.substring(1) : name);
        return data == null ? null : new ByteArrayInputStream(data);
    }

    @Override
    public InputStream getResourceAsStream(String name) {
        return resource(name);
    }

    @Override
    public URL getResource(String name) {
        return null;
    }
}
