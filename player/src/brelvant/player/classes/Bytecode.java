package brelvant.player.classes;

/** The length of each instruction of a method's code. */
final class Bytecode {
    private Bytecode() {}

    private static final byte[] LENGTHS = new byte[256];

    static {
        for (int op = 0x00; op <= 0x0F; op++) LENGTHS[op] = 1;
        LENGTHS[0x10] = 2;
        LENGTHS[0x11] = 3;
        LENGTHS[0x12] = 2;
        LENGTHS[0x13] = 3;
        LENGTHS[0x14] = 3;
        for (int op = 0x15; op <= 0x19; op++) LENGTHS[op] = 2;
        for (int op = 0x1A; op <= 0x35; op++) LENGTHS[op] = 1;
        for (int op = 0x36; op <= 0x3A; op++) LENGTHS[op] = 2;
        for (int op = 0x3B; op <= 0x83; op++) LENGTHS[op] = 1;
        LENGTHS[0x84] = 3;
        for (int op = 0x85; op <= 0x98; op++) LENGTHS[op] = 1;
        for (int op = 0x99; op <= 0xA8; op++) LENGTHS[op] = 3;
        LENGTHS[0xA9] = 2;
        for (int op = 0xAC; op <= 0xB1; op++) LENGTHS[op] = 1;
        for (int op = 0xB2; op <= 0xB8; op++) LENGTHS[op] = 3;
        LENGTHS[0xB9] = 5;
        LENGTHS[0xBA] = 5;
        LENGTHS[0xBB] = 3;
        LENGTHS[0xBC] = 2;
        LENGTHS[0xBD] = 3;
        LENGTHS[0xBE] = 1;
        LENGTHS[0xBF] = 1;
        LENGTHS[0xC0] = 3;
        LENGTHS[0xC1] = 3;
        LENGTHS[0xC2] = 1;
        LENGTHS[0xC3] = 1;
        LENGTHS[0xC5] = 4;
        LENGTHS[0xC6] = 3;
        LENGTHS[0xC7] = 3;
        LENGTHS[0xC8] = 5;
        LENGTHS[0xC9] = 5;
    }

    static int length(byte[] code, int pc, int start) throws ClassFile.Malformed {
        int op = code[pc] & 0xFF;
        if (op == 0xAA || op == 0xAB) {
            int p = pc + 1;
            while ((p - start) % 4 != 0) p++;
            if (op == 0xAA) {
                int low = readInt(code, p + 4), high = readInt(code, p + 8);
                if (high < low) throw new ClassFile.Malformed("tableswitch");
                return p + 12 + (high - low + 1) * 4 - pc;
            }
            int pairs = readInt(code, p + 4);
            if (pairs < 0) throw new ClassFile.Malformed("lookupswitch");
            return p + 8 + pairs * 8 - pc;
        }
        if (op == 0xC4) return (code[pc + 1] & 0xFF) == 0x84 ? 6 : 4;
        if (LENGTHS[op] == 0) throw new ClassFile.Malformed("opcode " + op);
        return LENGTHS[op];
    }

    private static int readInt(byte[] code, int at) {
        return ((code[at] & 0xFF) << 24) | ((code[at + 1] & 0xFF) << 16)
            | ((code[at + 2] & 0xFF) << 8) | (code[at + 3] & 0xFF);
    }
}
