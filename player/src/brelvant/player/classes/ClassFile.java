package brelvant.player.classes;

import java.util.ArrayList;
import java.util.List;

/**
 * The parts of a class file the player reads: the constant pool, the class's names, its fields
 * and methods, and where each method's code lies. Reading refuses a file that is not a class
 * file of the versions the JVM loads, or that ends early.
 */
public final class ClassFile {
    public static final int UTF8 = 1, INTEGER = 3, FLOAT = 4, LONG = 5, DOUBLE = 6, CLASS = 7,
        STRING = 8, FIELDREF = 9, METHODREF = 10, INTERFACE_METHODREF = 11, NAME_AND_TYPE = 12;

    public static final int ACC_PUBLIC = 0x0001, ACC_PROTECTED = 0x0004, ACC_STATIC = 0x0008,
        ACC_INTERFACE = 0x0200;

    /** A malformed class file. */
    public static final class Malformed extends Exception {
        public Malformed(String message) {
            super(message);
        }
    }

    /** One constant pool entry: its tag, its text (UTF8) or the two indices it refers to. */
    public static final class Entry {
        public final int tag;
        public final int offset; // of the tag byte
        public String text;
        public int first, second;

        Entry(int tag, int offset) {
            this.tag = tag;
            this.offset = offset;
        }
    }

    public static final class Member {
        public final int access;
        public final String name;
        public final String descriptor;
        public final int descriptorOffset; // of its descriptor index
        public int codeOffset = -1, codeLength; // of the bytecode of a method with code

        Member(int access, String name, String descriptor, int descriptorOffset) {
            this.access = access;
            this.name = name;
            this.descriptor = descriptor;
            this.descriptorOffset = descriptorOffset;
        }
    }

    public final byte[] bytes;
    public final Entry[] pool;
    public final int poolEnd;
    public final int access;
    public final String name;
    public final String superName; // null for java/lang/Object
    public final List<String> interfaces = new ArrayList<>();
    public final List<Member> fields = new ArrayList<>();
    public final List<Member> methods = new ArrayList<>();

    private int at;

    public ClassFile(byte[] bytes) throws Malformed {
        this.bytes = bytes;
        try {
            if (u4() != 0xCAFEBABE) throw new Malformed("no class file");
            u2();
            int major = u2();
            if (major < 45 || major > 61) throw new Malformed("class file version " + major);
            int count = u2();
            pool = new Entry[count];
            for (int i = 1; i < count; i++) {
                int tag = u1();
                Entry entry = new Entry(tag, at - 1);
                pool[i] = entry;
                switch (tag) {
                case UTF8: {
                    int length = u2();
                    entry.text = modifiedUtf8(at, length);
                    at += length;
                    break;
                }
                case INTEGER: case FLOAT: at += 4; break;
                case LONG: case DOUBLE: at += 8; i++; break;
                case CLASS: case STRING: entry.first = u2(); break;
                case FIELDREF: case METHODREF: case INTERFACE_METHODREF: case NAME_AND_TYPE:
                    entry.first = u2();
                    entry.second = u2();
                    break;
                default:
                    throw new Malformed("constant pool tag " + tag);
                }
            }
            poolEnd = at;
            access = u2();
            name = className(u2());
            int superIndex = u2();
            superName = superIndex == 0 ? null : className(superIndex);
            for (int n = u2(); n > 0; n--) interfaces.add(className(u2()));
            readMembers(fields, false);
            readMembers(methods, true);
            skipAttributes();
            if (at != bytes.length) throw new Malformed("bytes after the class");
        } catch (ArrayIndexOutOfBoundsException | ClassCastException | NullPointerException e) {
            throw new Malformed("truncated or inconsistent");
        }
    }

    private void readMembers(List<Member> into, boolean methods) throws Malformed {
        for (int n = u2(); n > 0; n--) {
            int access = u2();
            String memberName = utf8(u2());
            int descriptorOffset = at;
            Member member = new Member(access, memberName, utf8(u2()), descriptorOffset);
            for (int a = u2(); a > 0; a--) {
                String attribute = utf8(u2());
                int length = u4();
                int end = at + length;
                if (methods && attribute.equals("Code")) {
                    member.codeOffset = at + 8;
                    member.codeLength = (int) readAt(at + 4, 4);
                }
                at = end;
            }
            into.add(member);
        }
    }

    private void skipAttributes() {
        for (int a = u2(); a > 0; a--) {
            u2();
            int length = u4();
            at += length;
        }
    }

    public String utf8(int index) throws Malformed {
        Entry entry = entry(index, UTF8);
        return entry.text;
    }

    public Entry entry(int index, int tag) throws Malformed {
        if (index <= 0 || index >= pool.length || pool[index] == null || pool[index].tag != tag)
            throw new Malformed("constant pool index " + index);
        return pool[index];
    }

    public String className(int index) throws Malformed {
        return utf8(entry(index, CLASS).first);
    }

    private int u1() {
        return bytes[at++] & 0xFF;
    }

    private int u2() {
        int value = (int) readAt(at, 2);
        at += 2;
        return value;
    }

    private int u4() {
        int value = (int) readAt(at, 4);
        at += 4;
        return value;
    }

    long readAt(int offset, int size) {
        long value = 0;
        for (int i = 0; i < size; i++) value = (value << 8) | (bytes[offset + i] & 0xFF);
        return value;
    }

    private String modifiedUtf8(int offset, int length) throws Malformed {
        StringBuilder text = new StringBuilder(length);
        int end = offset + length;
        if (end > bytes.length) throw new Malformed("truncated");
        for (int i = offset; i < end;) {
            int a = bytes[i++] & 0xFF;
            if (a < 0x80) {
                text.append((char) a);
            } else if ((a & 0xE0) == 0xC0 && i < end) {
                text.append((char) (((a & 0x1F) << 6) | (bytes[i++] & 0x3F)));
            } else if ((a & 0xF0) == 0xE0 && i + 1 < end) {
                int b = bytes[i++] & 0x3F, c = bytes[i++] & 0x3F;
                text.append((char) (((a & 0x0F) << 12) | (b << 6) | c));
            } else {
                throw new Malformed("bad text in the constant pool");
            }
        }
        return text.toString();
    }

    /** The class names a descriptor or an array class name mentions. */
    public static List<String> classesOfDescriptor(String descriptor) {
        List<String> names = new ArrayList<>();
        for (int i = 0; i < descriptor.length(); i++) {
            if (descriptor.charAt(i) == 'L') {
                int end = descriptor.indexOf(';', i);
                if (end < 0) break;
                names.add(descriptor.substring(i + 1, end));
                i = end;
            }
        }
        return names;
    }

    /** A descriptor as Java writes the types: "(int, java.lang.String)". */
    public static String javaParameters(String descriptor) {
        StringBuilder text = new StringBuilder("(");
        int i = 1;
        boolean first = true;
        while (i < descriptor.length() && descriptor.charAt(i) != ')') {
            int dims = 0;
            while (descriptor.charAt(i) == '[') {
                dims++;
                i++;
            }
            String type;
            char c = descriptor.charAt(i);
            if (c == 'L') {
                int end = descriptor.indexOf(';', i);
                type = descriptor.substring(i + 1, end).replace('/', '.');
                i = end + 1;
            } else {
                type = primitive(c);
                i++;
            }
            if (!first) text.append(", ");
            first = false;
            text.append(type);
            for (int d = 0; d < dims; d++) text.append("[]");
        }
        return text.append(')').toString();
    }

    private static String primitive(char c) {
        switch (c) {
        case 'Z': return "boolean";
        case 'B': return "byte";
        case 'C': return "char";
        case 'S': return "short";
        case 'I': return "int";
        case 'J': return "long";
        case 'F': return "float";
        case 'D': return "double";
        default: return "void";
        }
    }
}
