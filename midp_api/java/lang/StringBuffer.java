package java.lang;

public final class StringBuffer {
    public StringBuffer() {}
    public StringBuffer(int length) {}
    public StringBuffer(String str) {}
    public int length() { return 0; }
    public int capacity() { return 0; }
    public void ensureCapacity(int minimumCapacity) {}
    public void setLength(int newLength) {}
    public char charAt(int index) { return 0; }
    public void getChars(int srcBegin, int srcEnd, char[] dst, int dstBegin) {}
    public void setCharAt(int index, char ch) {}
    public StringBuffer append(Object obj) { return this; }
    public StringBuffer append(String str) { return this; }
    public StringBuffer append(char[] str) { return this; }
    public StringBuffer append(char[] str, int offset, int len) { return this; }
    public StringBuffer append(boolean b) { return this; }
    public StringBuffer append(char c) { return this; }
    public StringBuffer append(int i) { return this; }
    public StringBuffer append(long l) { return this; }
    public StringBuffer append(float f) { return this; }
    public StringBuffer append(double d) { return this; }
    public StringBuffer delete(int start, int end) { return this; }
    public StringBuffer deleteCharAt(int index) { return this; }
    public StringBuffer insert(int offset, Object obj) { return this; }
    public StringBuffer insert(int offset, String str) { return this; }
    public StringBuffer insert(int offset, char[] str) { return this; }
    public StringBuffer insert(int offset, boolean b) { return this; }
    public StringBuffer insert(int offset, char c) { return this; }
    public StringBuffer insert(int offset, int i) { return this; }
    public StringBuffer insert(int offset, long l) { return this; }
    public StringBuffer insert(int offset, float f) { return this; }
    public StringBuffer insert(int offset, double d) { return this; }
    public StringBuffer reverse() { return this; }
    public String toString() { return null; }
}
