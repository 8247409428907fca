package javax.microedition.lcdui;

/** A ticker is kept, but the player shows none: a canvas has no room for it here. */
public class Ticker {
    private String text;

    public Ticker(String str) {
        setString(str);
    }

    public void setString(String str) {
        if (str == null) throw new NullPointerException();
        text = str;
    }

    public String getString() {
        return text;
    }
}
