package javax.microedition.rms;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * Stand-in for the MIDP 2.0 RecordStore: the suite's stores in memory for the run of the
 * check, so that a MIDlet made again finds what the one before wrote. Records are numbered from
 * 1 in the order they were added; a deleted record keeps its number unused. Arguments and
 * states are checked as the profile documents; a store is shared by its openings and closes
 * when the last one does.
 */
public class RecordStore {
    public static final int AUTHMODE_PRIVATE = 0;
    public static final int AUTHMODE_ANY = 1;

    /** Not part of the profile: whether every write fails as a full store's does. */
    public static boolean full;

    private static final Map<String, RecordStore> stores = new HashMap<String, RecordStore>();

    private final String name;
    private final List<byte[]> records = new ArrayList<byte[]>(); // null: deleted
    private int openings;

    private RecordStore(String name) {
        this.name = name;
    }

    /** Not part of the profile: the store's records as they are now, null without the store. */
    public static List<byte[]> recordsOf(String name) {
        RecordStore store = stores.get(name);
        return store == null ? null : store.records;
    }

    /** Not part of the profile: a store of the records given, made anew (null: none at all). */
    public static void define(String name, List<byte[]> records) {
        stores.remove(name);
        if (records == null) return;
        RecordStore store = new RecordStore(name);
        store.records.addAll(records);
        stores.put(name, store);
    }

    public static RecordStore openRecordStore(String recordStoreName, boolean createIfNecessary)
        throws RecordStoreException, RecordStoreFullException, RecordStoreNotFoundException {
        if (recordStoreName == null || recordStoreName.length() < 1
            || recordStoreName.length() > 32)
            throw new IllegalArgumentException("name " + recordStoreName);
        RecordStore store = stores.get(recordStoreName);
        if (store == null) {
            if (!createIfNecessary) throw new RecordStoreNotFoundException(recordStoreName);
            if (full) throw new RecordStoreFullException();
            store = new RecordStore(recordStoreName);
            stores.put(recordStoreName, store);
        }
        store.openings++;
        return store;
    }

    public static void deleteRecordStore(String recordStoreName)
        throws RecordStoreException, RecordStoreNotFoundException {
        RecordStore store = stores.get(recordStoreName);
        if (store == null) throw new RecordStoreNotFoundException(recordStoreName);
        if (store.openings > 0) throw new RecordStoreException("open");
        stores.remove(recordStoreName);
    }

    public void closeRecordStore() throws RecordStoreNotOpenException, RecordStoreException {
        open();
        openings--;
    }

    public String getName() throws RecordStoreNotOpenException {
        open();
        return name;
    }

    public int getNumRecords() throws RecordStoreNotOpenException {
        open();
        int count = 0;
        for (byte[] record : records)
            if (record != null) count++;
        return count;
    }

    public int getNextRecordID() throws RecordStoreNotOpenException, RecordStoreException {
        open();
        return records.size() + 1;
    }

    public int addRecord(byte[] data, int offset, int numBytes)
        throws RecordStoreNotOpenException, RecordStoreException, RecordStoreFullException {
        open();
        byte[] copy = copyOf(data, offset, numBytes);
        if (full) throw new RecordStoreFullException();
        records.add(copy);
        return records.size();
    }

    public void deleteRecord(int recordId)
        throws RecordStoreNotOpenException, InvalidRecordIDException, RecordStoreException {
        record(recordId);
        records.set(recordId - 1, null);
    }

    public int getRecordSize(int recordId)
        throws RecordStoreNotOpenException, InvalidRecordIDException, RecordStoreException {
        return record(recordId).length;
    }

    public byte[] getRecord(int recordId)
        throws RecordStoreNotOpenException, InvalidRecordIDException, RecordStoreException {
        byte[] record = record(recordId);
        return record.length == 0 ? null : record.clone();
    }

    public int getRecord(int recordId, byte[] buffer, int offset)
        throws RecordStoreNotOpenException, InvalidRecordIDException, RecordStoreException {
        byte[] record = record(recordId);
        System.arraycopy(record, 0, buffer, offset, record.length);
        return record.length;
    }

    public void setRecord(int recordId, byte[] newData, int offset, int numBytes)
        throws RecordStoreNotOpenException, InvalidRecordIDException, RecordStoreException,
               RecordStoreFullException {
        record(recordId);
        byte[] copy = copyOf(newData, offset, numBytes);
        if (full) throw new RecordStoreFullException();
        records.set(recordId - 1, copy);
    }

    private void open() throws RecordStoreNotOpenException {
        if (openings <= 0 || stores.get(name) != this) throw new RecordStoreNotOpenException();
    }

    private byte[] record(int recordId) throws RecordStoreNotOpenException, InvalidRecordIDException {
        open();
        if (recordId < 1 || recordId > records.size() || records.get(recordId - 1) == null)
            throw new InvalidRecordIDException("record " + recordId);
        return records.get(recordId - 1);
    }

    private static byte[] copyOf(byte[] data, int offset, int numBytes) {
        if (data == null) {
            if (numBytes != 0) throw new NullPointerException();
            return new byte[0];
        }
        if (offset < 0 || numBytes < 0 || offset + numBytes > data.length)
            throw new ArrayIndexOutOfBoundsException();
        byte[] copy = new byte[numBytes];
        System.arraycopy(data, offset, copy, 0, numBytes);
        return copy;
    }
}
