package brelvant.player.classes;

import java.io.ByteArrayOutputStream;
import java.nio.charset.StandardCharsets;
import java.util.HashMap;
import java.util.LinkedHashMap;
import java.util.Map;

/**
 * Makes a game's class run on the player's clock: its references to the CLDC classes of
 * threads, time and chance become references to the player's own classes of the same API,
 * its calls of Object.wait, notify and notifyAll become calls of the player's monitors, and
 * Class.forName finds only what a phone's would.
 * Only the constant pool grows and instructions change in place, so every offset stays.
 */
public final class Rewriter {
    /** The CLDC classes the player gives its own version of, by their class file names. */
    public static final Map<String, String> REPLACED = new LinkedHashMap<>();

    static {
        REPLACED.put("java/lang/Thread", "brelvant/player/cldc/GameThread");
        REPLACED.put("java/lang/System", "brelvant/player/cldc/GameSystem");
        REPLACED.put("java/lang/Runtime", "brelvant/player/cldc/GameRuntime");
        REPLACED.put("java/util/Timer", "brelvant/player/cldc/GameTimer");
        REPLACED.put("java/util/TimerTask", "brelvant/player/cldc/GameTimerTask");
        REPLACED.put("java/util/Random", "brelvant/player/cldc/GameRandom");
        REPLACED.put("java/util/Date", "brelvant/player/cldc/GameDate");
        REPLACED.put("java/util/Calendar", "brelvant/player/cldc/GameCalendar");
    }

    private static final String MONITORS = "brelvant/player/cldc/Monitors";
    private static final String CLASSES = "brelvant/player/cldc/GameClasses";
    private static final Map<String, String[]> MONITOR_CALLS = new HashMap<>();

    static {
        MONITOR_CALLS.put("wait()V", new String[] {"waitOn", "(Ljava/lang/Object;)V"});
        MONITOR_CALLS.put("wait(J)V", new String[] {"waitOn", "(Ljava/lang/Object;J)V"});
        MONITOR_CALLS.put("wait(JI)V", new String[] {"waitOn", "(Ljava/lang/Object;JI)V"});
        MONITOR_CALLS.put("notify()V", new String[] {"notifyOne", "(Ljava/lang/Object;)V"});
        MONITOR_CALLS.put("notifyAll()V", new String[] {"notifyEvery", "(Ljava/lang/Object;)V"});
    }

    private final ClassFile file;
    private final ByteArrayOutputStream added = new ByteArrayOutputStream();
    private final Map<String, Integer> addedTexts = new HashMap<>();
    private final Map<String, Integer> addedRefs = new HashMap<>();
    private int next;
    private final byte[] pool;
    private final byte[] rest;

    private Rewriter(ClassFile file) {
        this.file = file;
        next = file.pool.length;
        pool = java.util.Arrays.copyOfRange(file.bytes, 10, file.poolEnd);
        rest = java.util.Arrays.copyOfRange(file.bytes, file.poolEnd, file.bytes.length);
    }

    public static byte[] rewrite(ClassFile file) throws ClassFile.Malformed {
        return new Rewriter(file).run();
    }

    static String renamed(String text) {
        String result = text;
        for (Map.Entry<String, String> e : REPLACED.entrySet()) {
            if (result.equals(e.getKey())) return e.getValue();
            result = result.replace("L" + e.getKey() + ";", "L" + e.getValue() + ";");
        }
        return result;
    }

    private byte[] run() throws ClassFile.Malformed {
        ClassFile.Entry[] entries = file.pool;
        for (int i = 1; i < entries.length; i++) {
            ClassFile.Entry entry = entries[i];
            if (entry == null) continue;
            if (entry.tag == ClassFile.CLASS) {
                String name = file.utf8(entry.first);
                String to = renamed(name);
                if (!to.equals(name)) putPool(entry.offset + 1, text(to));
            } else if (entry.tag == ClassFile.NAME_AND_TYPE) {
                String descriptor = file.utf8(entry.second);
                String to = renamed(descriptor);
                if (!to.equals(descriptor)) putPool(entry.offset + 3, text(to));
            }
        }
        for (java.util.List<ClassFile.Member> members : java.util.List.of(file.fields, file.methods)) {
            for (ClassFile.Member member : members) {
                String to = renamed(member.descriptor);
                if (!to.equals(member.descriptor)) putRest(member.descriptorOffset, text(to));
            }
        }
        for (ClassFile.Member method : file.methods)
            if (method.codeOffset >= 0) rewriteCode(method);
        if (next > 0xFFFF) throw new ClassFile.Malformed("constant pool too large");
        ByteArrayOutputStream out = new ByteArrayOutputStream(file.bytes.length + added.size());
        out.write(file.bytes, 0, 8);
        out.write(next >> 8);
        out.write(next);
        out.write(pool, 0, pool.length);
        byte[] more = added.toByteArray();
        out.write(more, 0, more.length);
        out.write(rest, 0, rest.length);
        return out.toByteArray();
    }

    private void rewriteCode(ClassFile.Member method) throws ClassFile.Malformed {
        byte[] code = file.bytes;
        int start = method.codeOffset, end = start + method.codeLength;
        if (end > code.length) throw new ClassFile.Malformed("code past the end");
        for (int pc = start; pc < end; pc += Bytecode.length(code, pc, start)) {
            int op = code[pc] & 0xFF;
            if (op != 0xB6 && op != 0xB7 && op != 0xB8 && op != 0xB9) continue;
            int index = ((code[pc + 1] & 0xFF) << 8) | (code[pc + 2] & 0xFF);
            ClassFile.Entry ref = file.pool[index];
            if (ref == null || (ref.tag != ClassFile.METHODREF && ref.tag != ClassFile.INTERFACE_METHODREF))
                throw new ClassFile.Malformed("invoke of no method");
            ClassFile.Entry nameAndType = file.entry(ref.second, ClassFile.NAME_AND_TYPE);
            if (op == 0xB8) {
                // Class.forName finds what a phone would: the game's classes and the API's.
                if (file.className(ref.first).equals("java/lang/Class")
                        && file.utf8(nameAndType.first).equals("forName")) {
                    int target = methodref(CLASSES, "forName", "(Ljava/lang/String;)Ljava/lang/Class;");
                    int at = pc + 1 - file.poolEnd;
                    rest[at] = (byte) (target >> 8);
                    rest[at + 1] = (byte) target;
                }
                continue;
            }
            String[] call = MONITOR_CALLS.get(file.utf8(nameAndType.first) + file.utf8(nameAndType.second));
            if (call == null) continue;
            int target = methodref(call[0], call[1]);
            int at = pc - file.poolEnd;
            rest[at] = (byte) 0xB8;
            rest[at + 1] = (byte) (target >> 8);
            rest[at + 2] = (byte) target;
            if (op == 0xB9) {
                rest[at + 3] = 0; // nop: invokeinterface is two bytes longer
                rest[at + 4] = 0;
            }
        }
    }

    private void putPool(int offset, int value) {
        pool[offset - 10] = (byte) (value >> 8);
        pool[offset - 9] = (byte) value;
    }

    private void putRest(int offset, int value) {
        rest[offset - file.poolEnd] = (byte) (value >> 8);
        rest[offset - file.poolEnd + 1] = (byte) value;
    }

    private int text(String text) {
        Integer known = addedTexts.get(text);
        if (known != null) return known;
        byte[] bytes = text.getBytes(StandardCharsets.UTF_8); // the names are plain ASCII
        added.write(ClassFile.UTF8);
        added.write(bytes.length >> 8);
        added.write(bytes.length);
        added.write(bytes, 0, bytes.length);
        addedTexts.put(text, next);
        return next++;
    }

    private int pair(int tag, int first, int second) {
        String key = tag + ":" + first + ":" + second;
        Integer known = addedRefs.get(key);
        if (known != null) return known;
        added.write(tag);
        added.write(first >> 8);
        added.write(first);
        if (tag != ClassFile.CLASS) {
            added.write(second >> 8);
            added.write(second);
        }
        addedRefs.put(key, next);
        return next++;
    }

    private int methodref(String name, String descriptor) {
        return methodref(MONITORS, name, descriptor);
    }

    private int methodref(String ownerName, String name, String descriptor) {
        int owner = pair(ClassFile.CLASS, text(ownerName), 0);
        int nameAndType = pair(ClassFile.NAME_AND_TYPE, text(name), text(descriptor));
        return pair(ClassFile.METHODREF, owner, nameAndType);
    }
}
