package javax.microedition.rms;

/** Stand-in for the MIDP 2.0 RecordStoreNotFoundException: no store of the name. */
public class RecordStoreNotFoundException extends RecordStoreException {
    public RecordStoreNotFoundException() {}
    public RecordStoreNotFoundException(String message) { super(message); }
}
