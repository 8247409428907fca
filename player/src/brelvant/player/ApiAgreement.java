package brelvant.player;

import brelvant.player.classes.ApiModel;
import brelvant.player.classes.ClassFile;
import brelvant.player.classes.Rewriter;
import java.lang.reflect.Constructor;
import java.lang.reflect.Field;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.ArrayList;
import java.util.List;

/**
 * Checks that the player implements the phone API it lets games use: every public or
 * protected member that midp_api/ declares is there in the player's class (its own for
 * javax.microedition.* and the replaced CLDC classes, the JVM's for the rest of java.*), and
 * the player's javax.microedition classes offer nothing more. Prints each disagreement and
 * ends with status 1 when there is one.
 */
public final class ApiAgreement {
    private ApiAgreement() {}

    public static void main(String[] args) throws Exception {
        List<String> problems = new ArrayList<>();
        ApiModel api = ApiModel.load();
        for (ClassFile file : api.all()) {
            String name = Rewriter.REPLACED.getOrDefault(file.name, file.name).replace('/', '.');
            Class<?> type;
            try {
                type = Class.forName(name, false, ApiAgreement.class.getClassLoader());
            } catch (ClassNotFoundException e) {
                problems.add("no class " + name);
                continue;
            }
            List<String> offered = new ArrayList<>();
            for (ClassFile.Member member : file.methods) {
                if ((member.access & (ClassFile.ACC_PUBLIC | ClassFile.ACC_PROTECTED)) == 0) continue;
                String descriptor = renamed(member.descriptor);
                offered.add(member.name + descriptor);
                if (!hasMethod(type, member.name, descriptor))
                    problems.add("no method " + name + "." + member.name + member.descriptor);
            }
            for (ClassFile.Member member : file.fields) {
                if ((member.access & (ClassFile.ACC_PUBLIC | ClassFile.ACC_PROTECTED)) == 0) continue;
                offered.add(member.name);
                if (!hasField(type, member.name, renamed(member.descriptor)))
                    problems.add("no field " + name + "." + member.name);
            }
            if (!file.name.startsWith("javax/")) continue;
            for (Method m : type.getDeclaredMethods())
                if (visible(m.getModifiers()) && !m.isSynthetic() && !offeredAbove(api, file, m.getName() + descriptor(m)))
                    problems.add("more than the API: " + name + "." + m.getName() + descriptor(m));
            for (Constructor<?> c : type.getDeclaredConstructors())
                if (visible(c.getModifiers()) && !offered.contains("<init>" + descriptor(c)))
                    problems.add("more than the API: " + name + ".<init>" + descriptor(c));
            for (Field f : type.getDeclaredFields())
                if (visible(f.getModifiers()) && !offered.contains(f.getName()))
                    problems.add("more than the API: " + name + "." + f.getName());
        }
        for (String problem : problems) System.out.println(problem);
        System.exit(problems.isEmpty() ? 0 : 1);
    }

    private static boolean offeredAbove(ApiModel api, ClassFile file, String nameAndDescriptor) {
        int paren = nameAndDescriptor.indexOf('(');
        return api.declares(file.name, nameAndDescriptor.substring(0, paren), nameAndDescriptor.substring(paren), false);
    }

    private static String renamed(String descriptor) {
        String result = descriptor;
        for (java.util.Map.Entry<String, String> e : Rewriter.REPLACED.entrySet())
            result = result.replace("L" + e.getKey() + ";", "L" + e.getValue() + ";");
        return result;
    }

    private static boolean visible(int modifiers) {
        return Modifier.isPublic(modifiers) || Modifier.isProtected(modifiers);
    }

    private static String descriptor(Method m) {
        StringBuilder text = new StringBuilder("(");
        for (Class<?> p : m.getParameterTypes()) text.append(p.descriptorString());
        return text.append(')').append(m.getReturnType().descriptorString()).toString();
    }

    private static String descriptor(Constructor<?> c) {
        StringBuilder text = new StringBuilder("(");
        for (Class<?> p : c.getParameterTypes()) text.append(p.descriptorString());
        return text.append(")V").toString();
    }

    private static boolean hasMethod(Class<?> type, String name, String descriptor) {
        if (name.equals("<init>")) {
            for (Constructor<?> c : type.getDeclaredConstructors())
                if (visible(c.getModifiers()) && descriptor(c).equals(descriptor)) return true;
            return false;
        }
        if (name.equals("<clinit>")) return true;
        for (Class<?> at = type; at != null; at = at.getSuperclass())
            for (Method m : at.getDeclaredMethods())
                if (visible(m.getModifiers()) && m.getName().equals(name) && descriptor(m).equals(descriptor))
                    return true;
        for (Class<?> i : type.getInterfaces())
            if (hasMethod(i, name, descriptor)) return true;
        return false;
    }

    private static boolean hasField(Class<?> type, String name, String descriptor) {
        for (Class<?> at = type; at != null; at = at.getSuperclass())
            for (Field f : at.getDeclaredFields())
                if (visible(f.getModifiers()) && f.getName().equals(name)
                        && f.getType().descriptorString().equals(descriptor))
                    return true;
        return false;
    }
}
