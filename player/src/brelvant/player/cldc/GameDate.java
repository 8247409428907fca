package brelvant.player.cldc;

import java.text.SimpleDateFormat;
import java.util.Locale;

/** java.util.Date as the game sees it: "now" is the player's clock. */
public class GameDate {
    private long time;

    public GameDate() {
        this(GameSystem.currentTimeMillis());
    }

    public GameDate(long date) {
        time = date;
    }

    public long getTime() {
        return time;
    }

    public void setTime(long time) {
        this.time = time;
    }

    public boolean equals(Object obj) {
        return obj instanceof GameDate && ((GameDate) obj).time == time;
    }

    public int hashCode() {
        return (int) (time ^ (time >>> 32));
    }

    public String toString() {
        return new SimpleDateFormat("EEE MMM dd HH:mm:ss zzz yyyy", Locale.US)
            .format(new java.util.Date(time));
    }
}
