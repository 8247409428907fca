package brelvant.player;

import brelvant.player.classes.ApiCheck;
import brelvant.player.classes.ApiModel;
import brelvant.player.classes.ClassFile;
import brelvant.player.classes.Rewriter;
import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.HashMap;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;
import java.util.jar.Attributes;
import java.util.jar.Manifest;
import java.util.zip.ZipEntry;
import java.util.zip.ZipInputStream;

/**
 * A game's JAR (and its JAD, when given) read whole into memory and checked: its manifest and
 * MIDlet, its classes against the API the player implements, and its resources.
 */
public final class GameJar {
    /** A JAR the player will not play, with the Russian sentence that says why. */
    public static final class Refusal extends Exception {
        public Refusal(String message) {
            super(message);
        }
    }

    /** At most so many bytes of JAR: far more than any phone takes. */
    static final long MAX_JAR_BYTES = 64L << 20;
    static final long MAX_ENTRY_BYTES = 16L << 20;

    final Map<String, byte[]> entries = new HashMap<>();
    final Map<String, ClassFile> classes = new TreeMap<>();
    final Map<String, String> properties = new LinkedHashMap<>();
    ApiModel api;
    String midletName;
    String midletClass;

    public static GameJar read(Path jar, Path jad) throws Refusal {
        GameJar game = new GameJar();
        String shown = jar.toString();
        byte[] bytes;
        try {
            if (!Files.isRegularFile(jar)) throw new Refusal("Файла игры " + shown + " нет");
            if (Files.size(jar) > MAX_JAR_BYTES)
                throw new Refusal("Файл игры " + shown + " больше 64 МБ: это не игра для телефона");
            bytes = Files.readAllBytes(jar);
        } catch (IOException e) {
            throw new Refusal("Файл игры " + shown + " не прочитан: " + reason(e));
        }
        game.readEntries(bytes, shown);
        byte[] manifestBytes = game.entries.get("META-INF/MANIFEST.MF");
        if (manifestBytes == null) throw new Refusal("В JAR " + shown + " нет манифеста META-INF/MANIFEST.MF");
        try {
            Attributes main = new Manifest(new ByteArrayInputStream(manifestBytes)).getMainAttributes();
            for (Map.Entry<Object, Object> e : main.entrySet())
                game.properties.put(e.getKey().toString(), e.getValue().toString());
        } catch (IOException e) {
            throw new Refusal("Манифест JAR " + shown + " не читается: он записан не по правилам манифеста");
        }
        if (jad != null) game.readJad(jad, bytes.length);
        game.findMidlet(shown);
        game.checkClasses(shown);
        return game;
    }

    /** Why a file was not read, in Russian. */
    static String reason(IOException e) {
        if (e instanceof java.nio.file.NoSuchFileException) return "файла нет";
        if (e instanceof java.nio.file.AccessDeniedException) return "доступ запрещён";
        if (e instanceof java.nio.charset.CharacterCodingException) return "он записан не в UTF-8";
        if (e instanceof java.nio.file.FileSystemException && e.getMessage() != null
                && e.getMessage().contains("directory"))
            return "это папка";
        return "ошибка ввода-вывода";
    }

    private void readEntries(byte[] bytes, String shown) throws Refusal {
        try (ZipInputStream zip = new ZipInputStream(new ByteArrayInputStream(bytes))) {
            long total = 0;
            for (ZipEntry entry; (entry = zip.getNextEntry()) != null;) {
                if (entry.isDirectory()) continue;
                byte[] data = zip.readNBytes((int) MAX_ENTRY_BYTES + 1);
                if (data.length > MAX_ENTRY_BYTES || (total += data.length) > 4 * MAX_JAR_BYTES)
                    throw new Refusal("В JAR " + shown + " запись " + entry.getName() + " слишком велика");
                entries.putIfAbsent(entry.getName(), data);
            }
        } catch (IOException | IllegalArgumentException e) {
            throw new Refusal("Файл " + shown + " не читается как JAR: он испорчен или это не архив ZIP");
        }
        if (entries.isEmpty()) throw new Refusal("Файл " + shown + " не читается как JAR: в нём нет записей");
    }

    private void readJad(Path jad, int jarSize) throws Refusal {
        List<String> lines;
        try {
            lines = Files.readAllLines(jad, StandardCharsets.UTF_8);
        } catch (IOException e) {
            throw new Refusal("Файл JAD " + jad + " не прочитан: " + reason(e));
        }
        for (String line : lines) {
            int colon = line.indexOf(':');
            if (colon <= 0) continue;
            properties.put(line.substring(0, colon).trim(), line.substring(colon + 1).trim());
        }
        String size = properties.get("MIDlet-Jar-Size");
        if (size != null && !size.equals(Integer.toString(jarSize)))
            throw new Refusal("JAD " + jad + " говорит, что JAR занимает " + size + " байт, а он занимает "
                + jarSize + ": телефон такую игру не установит");
    }

    private void findMidlet(String shown) throws Refusal {
        String midlet = properties.get("MIDlet-1");
        if (midlet == null)
            throw new Refusal("В манифесте JAR " + shown + " нет атрибута MIDlet-1: он называет класс игры");
        String[] parts = midlet.split(",", -1);
        if (parts.length != 3 || parts[2].trim().isEmpty())
            throw new Refusal("Атрибут MIDlet-1 JAR " + shown + " («" + midlet
                + "») не в виде «имя, значок, класс»");
        midletName = parts[0].trim();
        midletClass = parts[2].trim();
    }

    private void checkClasses(String shown) throws Refusal {
        for (Map.Entry<String, byte[]> entry : entries.entrySet()) {
            String name = entry.getKey();
            if (!name.endsWith(".class")) continue;
            ClassFile file;
            try {
                file = new ClassFile(entry.getValue());
            } catch (ClassFile.Malformed e) {
                throw new Refusal("Класс " + name + " в JAR " + shown + " испорчен: Java его не загрузит");
            }
            if (!(file.name + ".class").equals(name))
                throw new Refusal("В JAR " + shown + " запись " + name + " содержит класс " + file.name.replace('/', '.'));
            if (ApiModel.isApiPackage(file.name) || file.name.startsWith("brelvant/"))
                throw new Refusal("JAR " + shown + " несёт свой класс " + file.name.replace('/', '.')
                    + ", а классы телефона даёт плеер");
            classes.put(file.name, file);
        }
        String main = midletClass.replace('.', '/');
        ClassFile midlet = classes.get(main);
        if (midlet == null)
            throw new Refusal("Класса игры " + midletClass + ", который называет MIDlet-1, нет в JAR " + shown);
        try {
            api = ApiModel.load();
        } catch (IOException e) {
            throw new Refusal("Плеер повреждён: " + e.getMessage());
        }
        List<String> problems;
        try {
            problems = ApiCheck.problems(api, classes);
        } catch (ClassFile.Malformed e) {
            throw new Refusal("Класс в JAR " + shown + " испорчен: Java его не загрузит");
        }
        if (!problems.isEmpty()) {
            String first = problems.get(0);
            if (problems.size() > 1)
                first = first.substring(0, first.length() - 1) + "; всего недостающего: " + problems.size() + ")";
            throw new Refusal("Игре " + first + ": плеер её не запустит");
        }
        String at = main;
        while (at != null && classes.containsKey(at)) at = classes.get(at).superName;
        if (!"javax/microedition/midlet/MIDlet".equals(at))
            throw new Refusal("Класс игры " + midletClass + " не наследует javax.microedition.midlet.MIDlet");
    }

    /** The class's bytes as the player loads them, on its clock. */
    byte[] loadableClass(String name) throws ClassFile.Malformed {
        ClassFile file = classes.get(name);
        return file == null ? null : Rewriter.rewrite(file);
    }
}
