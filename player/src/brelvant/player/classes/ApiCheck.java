package brelvant.player.classes;

import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;
import java.util.TreeSet;

/**
 * What a game's classes need that the player lacks: every class, method and field their
 * constant pools and descriptors name is looked up in the game's own classes and in the API
 * the player implements. The problems come sorted, so the same JAR is always refused alike.
 */
public final class ApiCheck {
    private final ApiModel api;
    private final Map<String, ClassFile> game;
    private final TreeMap<String, String> problems = new TreeMap<>();

    private ApiCheck(ApiModel api, Map<String, ClassFile> game) {
        this.api = api;
        this.game = game;
    }

    /** The problems, each a Russian phrase naming what is missing; empty when none. */
    public static List<String> problems(ApiModel api, Map<String, ClassFile> game)
            throws ClassFile.Malformed {
        ApiCheck check = new ApiCheck(api, game);
        for (ClassFile file : game.values()) check.checkClass(file);
        return new ArrayList<>(check.problems.values());
    }

    private void checkClass(ClassFile file) throws ClassFile.Malformed {
        TreeSet<String> names = new TreeSet<>();
        for (ClassFile.Entry entry : file.pool) {
            if (entry == null) continue;
            switch (entry.tag) {
            case ClassFile.CLASS: {
                String name = file.utf8(entry.first);
                if (name.startsWith("[")) names.addAll(ClassFile.classesOfDescriptor(name));
                else names.add(name);
                break;
            }
            case ClassFile.NAME_AND_TYPE:
                names.addAll(ClassFile.classesOfDescriptor(file.utf8(entry.second)));
                break;
            case ClassFile.FIELDREF:
            case ClassFile.METHODREF:
            case ClassFile.INTERFACE_METHODREF: {
                String owner = file.className(entry.first);
                ClassFile.Entry nameAndType = file.entry(entry.second, ClassFile.NAME_AND_TYPE);
                checkMember(file.name, owner, file.utf8(nameAndType.first),
                    file.utf8(nameAndType.second), entry.tag == ClassFile.FIELDREF);
                break;
            }
            default:
                break;
            }
        }
        for (ClassFile.Member member : file.fields) names.addAll(ClassFile.classesOfDescriptor(member.descriptor));
        for (ClassFile.Member member : file.methods) names.addAll(ClassFile.classesOfDescriptor(member.descriptor));
        for (String name : names) checkClassName(file.name, name);
    }

    private void checkClassName(String user, String name) {
        if (game.containsKey(name) || api.hasClass(name)) return;
        String shown = name.replace('/', '.');
        String where;
        if (name.startsWith("java/")) where = "которого нет в CLDC 1.1";
        else if (name.startsWith("javax/microedition/")) where = "которого нет в плеере";
        else where = "которого нет ни в JAR игры, ни в плеере";
        problems.putIfAbsent("1 " + name, "нужен класс " + shown + ", " + where + " (его называет класс "
            + user.replace('/', '.') + ")");
    }

    private void checkMember(String user, String owner, String name, String descriptor, boolean field)
            throws ClassFile.Malformed {
        if (owner.startsWith("[")) return; // arrays have Object's methods and clone
        if (!game.containsKey(owner) && !api.hasClass(owner)) return; // the class is reported
        if (found(owner, name, descriptor, field)) return;
        String shown = owner.replace('/', '.') + "." + name
            + (field ? "" : ClassFile.javaParameters(descriptor));
        String where = owner.startsWith("java/") ? "которого нет в CLDC 1.1" : "которого нет в плеере";
        if (!ApiModel.isApiPackage(apiOwnerOf(owner))) where = "которого нет ни в игре, ни в плеере";
        problems.putIfAbsent("2 " + shown, (field ? "нужно поле " : "нужен метод ") + shown + ", " + where
            + " (его называет класс " + user.replace('/', '.') + ")");
    }

    /** The first class of the API above a game class, or the class itself. */
    private String apiOwnerOf(String owner) {
        String at = owner;
        while (game.containsKey(at)) {
            String up = game.get(at).superName;
            if (up == null) return at;
            at = up;
        }
        return at;
    }

    private boolean found(String owner, String name, String descriptor, boolean field)
            throws ClassFile.Malformed {
        java.util.ArrayDeque<String> todo = new java.util.ArrayDeque<>();
        java.util.HashSet<String> seen = new java.util.HashSet<>();
        todo.add(owner);
        while (!todo.isEmpty()) {
            String at = todo.poll();
            if (!seen.add(at)) continue;
            ClassFile file = game.get(at);
            if (file == null) {
                if (api.declares(at, name, descriptor, field)) return true;
                continue;
            }
            for (ClassFile.Member member : field ? file.fields : file.methods)
                if (member.name.equals(name) && member.descriptor.equals(descriptor)) return true;
            if (file.superName != null) todo.add(file.superName);
            todo.addAll(file.interfaces);
        }
        return !field && api.declares("java/lang/Object", name, descriptor, false);
    }
}
