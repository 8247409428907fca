package javax.microedition.rms;

/** Stand-in for the MIDP 2.0 InvalidRecordIDException: no record of the number. */
public class InvalidRecordIDException extends RecordStoreException {
    public InvalidRecordIDException() {}
    public InvalidRecordIDException(String message) { super(message); }
}
