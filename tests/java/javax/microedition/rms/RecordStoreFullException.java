package javax.microedition.rms;

/** Stand-in for the MIDP 2.0 RecordStoreFullException: the store is full. */
public class RecordStoreFullException extends RecordStoreException {
    public RecordStoreFullException() {}
    public RecordStoreFullException(String message) { super(message); }
}
