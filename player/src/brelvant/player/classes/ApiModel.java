package brelvant.player.classes;

import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStream;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;
import java.util.HashMap;
import java.util.Map;

/**
 * The phone's API as the kit compiles games against it: the class files of midp_api/ (CLDC
 * 1.1 and MIDP 2.0), which the player carries under api/ and implements. A game may use what
 * they declare public or protected, and nothing else of java.* or javax.microedition.*.
 */
public final class ApiModel {
    private final Map<String, ClassFile> classes = new HashMap<>();

    public static ApiModel load() throws IOException {
        ApiModel model = new ApiModel();
        try (InputStream index = ApiModel.class.getResourceAsStream("/api/index.txt")) {
            if (index == null) throw new IOException("the player carries no API index");
            BufferedReader lines = new BufferedReader(new InputStreamReader(index, StandardCharsets.UTF_8));
            for (String line; (line = lines.readLine()) != null;) {
                String path = line.trim();
                if (path.isEmpty()) continue;
                try (InputStream in = ApiModel.class.getResourceAsStream("/api/" + path)) {
                    if (in == null) throw new IOException("missing API class " + path);
                    ClassFile file = new ClassFile(in.readAllBytes());
                    model.classes.put(file.name, file);
                } catch (ClassFile.Malformed e) {
                    throw new IOException("API class " + path + ": " + e.getMessage());
                }
            }
        }
        return model;
    }

    public boolean hasClass(String name) {
        return classes.containsKey(name);
    }

    public ClassFile classFile(String name) {
        return classes.get(name);
    }

    public Iterable<ClassFile> all() {
        return classes.values();
    }

    public static boolean isApiPackage(String name) {
        return name.startsWith("java/") || name.startsWith("javax/microedition/");
    }

    static boolean visible(ClassFile.Member member) {
        return (member.access & (ClassFile.ACC_PUBLIC | ClassFile.ACC_PROTECTED)) != 0;
    }

    /** Whether the class or one of its supertypes in the API declares the member. */
    public boolean declares(String className, String name, String descriptor, boolean field) {
        java.util.ArrayDeque<String> todo = new java.util.ArrayDeque<>();
        java.util.HashSet<String> seen = new java.util.HashSet<>();
        todo.add(className);
        while (!todo.isEmpty()) {
            String next = todo.poll();
            if (!seen.add(next)) continue;
            ClassFile file = classes.get(next);
            if (file == null) continue;
            for (ClassFile.Member member : field ? file.fields : file.methods)
                if (visible(member) && member.name.equals(name) && member.descriptor.equals(descriptor))
                    return true;
            if (file.superName != null) todo.add(file.superName);
            todo.addAll(file.interfaces);
        }
        return !field && !className.equals("java/lang/Object")
            && declares("java/lang/Object", name, descriptor, false);
    }
}
