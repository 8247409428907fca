package javax.microedition.rms;

/** Stand-in for the MIDP 2.0 RecordStoreNotOpenException: the store is closed. */
public class RecordStoreNotOpenException extends RecordStoreException {
    public RecordStoreNotOpenException() {}
    public RecordStoreNotOpenException(String message) { super(message); }
}
