package javax.microedition.rms;

/** Stand-in for the MIDP 2.0 RecordStoreException: a record store failed. */
public class RecordStoreException extends Exception {
    public RecordStoreException() {}
    public RecordStoreException(String message) { super(message); }
}
