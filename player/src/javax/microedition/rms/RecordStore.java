package javax.microedition.rms;

import brelvant.player.Hooks;
import brelvant.player.cldc.GameSystem;
import java.io.ByteArrayOutputStream;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.Map;
import java.util.TreeMap;

/**
 * Record stores of the one MIDlet suite being played, each a file of the records folder the
 * player was given (store-<the name's UTF-8 in hex>.rms), written whole through a temporary
 * file and a rename at every change, so a killed player leaves the store as before or after.
 * The suite may keep 1 MB in all.
 */
public class RecordStore {
    public static final int AUTHMODE_PRIVATE = 0;
    public static final int AUTHMODE_ANY = 1;

    static final long SUITE_BYTES = 1 << 20;
    private static final int FORMAT = 0x524D5301; // "RMS" 1
    private static final Map<String, RecordStore> open = new HashMap<>();

    private final String name;
    private final Path file;
    private int openCount;
    private int version;
    private long lastModified;
    private int nextId = 1;
    private final TreeMap<Integer, byte[]> records = new TreeMap<>();

    private RecordStore(String name, Path file) {
        this.name = name;
        this.file = file;
    }

    private static Path folder() throws RecordStoreException {
        String folder = Hooks.host.recordsFolder();
        if (folder == null) throw new RecordStoreException("no records folder");
        return Paths.get(folder);
    }

    private static String fileName(String name) {
        StringBuilder text = new StringBuilder("store-");
        for (byte b : name.getBytes(StandardCharsets.UTF_8)) text.append(String.format("%02x", b & 0xFF));
        return text.append(".rms").toString();
    }

    private static String nameOfFile(String file) {
        if (!file.startsWith("store-") || !file.endsWith(".rms")) return null;
        String hex = file.substring(6, file.length() - 4);
        if (hex.length() % 2 != 0 || hex.isEmpty()) return null;
        byte[] bytes = new byte[hex.length() / 2];
        try {
            for (int i = 0; i < bytes.length; i++) bytes[i] = (byte) Integer.parseInt(hex.substring(2 * i, 2 * i + 2), 16);
        } catch (NumberFormatException e) {
            return null;
        }
        return new String(bytes, StandardCharsets.UTF_8);
    }

    private static void checkName(String name) {
        if (name == null) throw new NullPointerException();
        if (name.length() < 1 || name.length() > 32) throw new IllegalArgumentException("a store's name has 1 to 32 characters");
    }

    public static void deleteRecordStore(String recordStoreName)
            throws RecordStoreException, RecordStoreNotFoundException {
        checkName(recordStoreName);
        synchronized (open) {
            if (open.containsKey(recordStoreName)) throw new RecordStoreException("the record store is open");
            Path path = folder().resolve(fileName(recordStoreName));
            try {
                if (!Files.deleteIfExists(path)) throw new RecordStoreNotFoundException(recordStoreName);
            } catch (IOException e) {
                throw new RecordStoreException(e.getMessage());
            }
        }
    }

    public static RecordStore openRecordStore(String recordStoreName, boolean createIfNecessary)
            throws RecordStoreException, RecordStoreFullException, RecordStoreNotFoundException {
        checkName(recordStoreName);
        synchronized (open) {
            RecordStore store = open.get(recordStoreName);
            if (store == null) {
                store = new RecordStore(recordStoreName, folder().resolve(fileName(recordStoreName)));
                if (Files.isRegularFile(store.file)) {
                    store.read();
                } else if (!createIfNecessary) {
                    throw new RecordStoreNotFoundException(recordStoreName);
                } else {
                    if (usedBytes() + 64 > SUITE_BYTES) throw new RecordStoreFullException();
                    store.lastModified = GameSystem.currentTimeMillis();
                    store.write();
                }
                open.put(recordStoreName, store);
            }
            store.openCount++;
            return store;
        }
    }

    public static RecordStore openRecordStore(String recordStoreName, boolean createIfNecessary, int authmode,
            boolean writable) throws RecordStoreException, RecordStoreFullException, RecordStoreNotFoundException {
        if (authmode != AUTHMODE_PRIVATE && authmode != AUTHMODE_ANY) throw new IllegalArgumentException("bad authmode");
        return openRecordStore(recordStoreName, createIfNecessary);
    }

    /** Another suite's stores do not exist on this phone: it plays one suite. */
    public static RecordStore openRecordStore(String recordStoreName, String vendorName, String suiteName)
            throws RecordStoreException, RecordStoreNotFoundException {
        checkName(recordStoreName);
        if (vendorName == null || suiteName == null) throw new IllegalArgumentException("no vendor or suite");
        String vendor = Hooks.host.appProperty("MIDlet-Vendor"), suite = Hooks.host.appProperty("MIDlet-Name");
        if (vendorName.equals(vendor) && suiteName.equals(suite)) return openRecordStore(recordStoreName, false);
        throw new RecordStoreNotFoundException(recordStoreName);
    }

    public void setMode(int authmode, boolean writable) throws RecordStoreException {
        if (authmode != AUTHMODE_PRIVATE && authmode != AUTHMODE_ANY) throw new IllegalArgumentException("bad authmode");
        checkOpen();
    }

    public void closeRecordStore() throws RecordStoreNotOpenException, RecordStoreException {
        synchronized (open) {
            checkOpen();
            if (--openCount == 0) open.remove(name);
        }
    }

    public static String[] listRecordStores() {
        ArrayList<String> names = new ArrayList<>();
        try (java.util.stream.Stream<Path> files = Files.list(folder())) {
            files.forEach(path -> {
                String name = nameOfFile(path.getFileName().toString());
                if (name != null) names.add(name);
            });
        } catch (IOException | RecordStoreException e) {
            return null;
        }
        if (names.isEmpty()) return null;
        java.util.Collections.sort(names);
        return names.toArray(new String[0]);
    }

    private void checkOpen() throws RecordStoreNotOpenException {
        synchronized (open) {
            if (openCount == 0) throw new RecordStoreNotOpenException(name);
        }
    }

    public String getName() throws RecordStoreNotOpenException {
        checkOpen();
        return name;
    }

    public int getVersion() throws RecordStoreNotOpenException {
        synchronized (open) {
            checkOpen();
            return version;
        }
    }

    public int getNumRecords() throws RecordStoreNotOpenException {
        synchronized (open) {
            checkOpen();
            return records.size();
        }
    }

    private int bytes() {
        int total = 32;
        for (byte[] r : records.values()) total += 8 + r.length;
        return total;
    }

    private static long usedBytes() {
        long total = 0;
        try (java.util.stream.Stream<Path> files = Files.list(folder())) {
            for (Path path : (Iterable<Path>) files::iterator)
                if (nameOfFile(path.getFileName().toString()) != null) total += Files.size(path);
        } catch (IOException | RecordStoreException e) {
            return 0;
        }
        return total;
    }

    public int getSize() throws RecordStoreNotOpenException {
        synchronized (open) {
            checkOpen();
            return bytes();
        }
    }

    public int getSizeAvailable() throws RecordStoreNotOpenException {
        synchronized (open) {
            checkOpen();
            return (int) Math.max(0, SUITE_BYTES - usedBytes());
        }
    }

    public long getLastModified() throws RecordStoreNotOpenException {
        synchronized (open) {
            checkOpen();
            return lastModified;
        }
    }

    public int getNextRecordID() throws RecordStoreNotOpenException, RecordStoreException {
        synchronized (open) {
            checkOpen();
            return nextId;
        }
    }

    private static byte[] slice(byte[] data, int offset, int numBytes) {
        if (numBytes < 0) throw new ArrayIndexOutOfBoundsException();
        if (data == null) {
            if (numBytes > 0) throw new NullPointerException();
            return new byte[0];
        }
        if (offset < 0 || offset + numBytes > data.length) throw new ArrayIndexOutOfBoundsException();
        return java.util.Arrays.copyOfRange(data, offset, offset + numBytes);
    }

    private void changed(byte[] before, int id) throws RecordStoreException {
        if (usedBytes() - fileBytes() + 8L + bytes() > SUITE_BYTES) {
            if (before == null) records.remove(id);
            else records.put(id, before);
            throw new RecordStoreFullException();
        }
        version++;
        lastModified = GameSystem.currentTimeMillis();
        write();
    }

    private long fileBytes() {
        try {
            return Files.size(file);
        } catch (IOException e) {
            return 0;
        }
    }

    public int addRecord(byte[] data, int offset, int numBytes)
            throws RecordStoreNotOpenException, RecordStoreException, RecordStoreFullException {
        byte[] record = slice(data, offset, numBytes);
        synchronized (open) {
            checkOpen();
            int id = nextId++;
            records.put(id, record);
            try {
                changed(null, id);
            } catch (RecordStoreException e) {
                records.remove(id);
                nextId = id;
                throw e;
            }
            return id;
        }
    }

    private byte[] record(int recordId) throws InvalidRecordIDException {
        byte[] record = records.get(recordId);
        if (record == null) throw new InvalidRecordIDException("no record " + recordId);
        return record;
    }

    public void deleteRecord(int recordId)
            throws RecordStoreNotOpenException, InvalidRecordIDException, RecordStoreException {
        synchronized (open) {
            checkOpen();
            byte[] before = record(recordId);
            records.remove(recordId);
            try {
                changed(before, recordId);
            } catch (RecordStoreException e) {
                records.put(recordId, before);
                throw e;
            }
        }
    }

    public int getRecordSize(int recordId)
            throws RecordStoreNotOpenException, InvalidRecordIDException, RecordStoreException {
        synchronized (open) {
            checkOpen();
            return record(recordId).length;
        }
    }

    public int getRecord(int recordId, byte[] buffer, int offset)
            throws RecordStoreNotOpenException, InvalidRecordIDException, RecordStoreException {
        synchronized (open) {
            checkOpen();
            byte[] record = record(recordId);
            if (buffer == null) throw new NullPointerException();
            if (offset < 0 || offset + record.length > buffer.length) throw new ArrayIndexOutOfBoundsException();
            System.arraycopy(record, 0, buffer, offset, record.length);
            return record.length;
        }
    }

    public byte[] getRecord(int recordId)
            throws RecordStoreNotOpenException, InvalidRecordIDException, RecordStoreException {
        synchronized (open) {
            checkOpen();
            byte[] record = record(recordId);
            return record.length == 0 ? null : record.clone();
        }
    }

    public void setRecord(int recordId, byte[] newData, int offset, int numBytes) throws RecordStoreNotOpenException,
            InvalidRecordIDException, RecordStoreException, RecordStoreFullException {
        byte[] replacement = slice(newData, offset, numBytes);
        synchronized (open) {
            checkOpen();
            byte[] before = record(recordId);
            records.put(recordId, replacement);
            try {
                changed(before, recordId);
            } catch (RecordStoreException e) {
                records.put(recordId, before);
                throw e;
            }
        }
    }

    // --- the file ---

    private void read() throws RecordStoreException {
        try (DataInputStream in = new DataInputStream(new java.io.ByteArrayInputStream(Files.readAllBytes(file)))) {
            if (in.readInt() != FORMAT) throw new RecordStoreException("the record store's file is damaged");
            version = in.readInt();
            lastModified = in.readLong();
            nextId = in.readInt();
            int count = in.readInt();
            if (count < 0 || nextId < 1) throw new RecordStoreException("the record store's file is damaged");
            for (int i = 0; i < count; i++) {
                int id = in.readInt(), length = in.readInt();
                if (id < 1 || id >= nextId || length < 0 || length > SUITE_BYTES)
                    throw new RecordStoreException("the record store's file is damaged");
                byte[] data = new byte[length];
                in.readFully(data);
                records.put(id, data);
            }
        } catch (IOException e) {
            throw new RecordStoreException("the record store's file cannot be read: " + e.getMessage());
        }
    }

    private void write() throws RecordStoreException {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        try (DataOutputStream out = new DataOutputStream(bytes)) {
            out.writeInt(FORMAT);
            out.writeInt(version);
            out.writeLong(lastModified);
            out.writeInt(nextId);
            out.writeInt(records.size());
            for (Map.Entry<Integer, byte[]> r : records.entrySet()) {
                out.writeInt(r.getKey());
                out.writeInt(r.getValue().length);
                out.write(r.getValue());
            }
        } catch (IOException e) {
            throw new RecordStoreException(e.getMessage());
        }
        Path temporary = null;
        try {
            temporary = Files.createTempFile(file.getParent(), file.getFileName() + ".", ".new");
            Files.write(temporary, bytes.toByteArray());
            Files.move(temporary, file, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
        } catch (IOException e) {
            try {
                if (temporary != null) Files.deleteIfExists(temporary);
            } catch (IOException ignored) {
                // the store's own file is as it was
            }
            throw new RecordStoreException("the record store cannot be written: " + e.getMessage());
        }
    }
}
