package brelvant.player.cldc;

import java.util.TimeZone;

/** java.util.Calendar as the game sees it: the Gregorian calendar, "now" the player's clock. */
public abstract class GameCalendar {
    public static final int YEAR = 1, MONTH = 2, DATE = 5, DAY_OF_MONTH = 5, DAY_OF_WEEK = 7,
        AM_PM = 9, HOUR = 10, HOUR_OF_DAY = 11, MINUTE = 12, SECOND = 13, MILLISECOND = 14;
    public static final int SUNDAY = 1, MONDAY = 2, TUESDAY = 3, WEDNESDAY = 4, THURSDAY = 5,
        FRIDAY = 6, SATURDAY = 7;
    public static final int JANUARY = 0, FEBRUARY = 1, MARCH = 2, APRIL = 3, MAY = 4, JUNE = 5,
        JULY = 6, AUGUST = 7, SEPTEMBER = 8, OCTOBER = 9, NOVEMBER = 10, DECEMBER = 11;
    public static final int AM = 0, PM = 1;

    private final java.util.GregorianCalendar fields = new java.util.GregorianCalendar();

    protected GameCalendar() {
        fields.setTimeInMillis(GameSystem.currentTimeMillis());
    }

    public final GameDate getTime() {
        return new GameDate(getTimeInMillis());
    }

    public final void setTime(GameDate date) {
        setTimeInMillis(date.getTime());
    }

    public static synchronized GameCalendar getInstance() {
        return new Gregorian();
    }

    public static synchronized GameCalendar getInstance(TimeZone zone) {
        GameCalendar calendar = new Gregorian();
        calendar.setTimeZone(zone);
        return calendar;
    }

    protected long getTimeInMillis() {
        computeTime();
        return fields.getTimeInMillis();
    }

    protected void setTimeInMillis(long millis) {
        fields.setTimeInMillis(millis);
        computeFields();
    }

    private static boolean known(int field) {
        switch (field) {
        case YEAR: case MONTH: case DATE: case DAY_OF_WEEK: case AM_PM: case HOUR:
        case HOUR_OF_DAY: case MINUTE: case SECOND: case MILLISECOND:
            return true;
        default:
            return false;
        }
    }

    public final int get(int field) {
        if (!known(field)) throw new ArrayIndexOutOfBoundsException(field);
        return fields.get(field);
    }

    public final void set(int field, int value) {
        if (!known(field)) throw new ArrayIndexOutOfBoundsException(field);
        fields.set(field, value);
    }

    public boolean equals(Object obj) {
        return obj instanceof GameCalendar && ((GameCalendar) obj).getTimeInMillis() == getTimeInMillis();
    }

    public boolean before(Object when) {
        return when instanceof GameCalendar && getTimeInMillis() < ((GameCalendar) when).getTimeInMillis();
    }

    public boolean after(Object when) {
        return when instanceof GameCalendar && getTimeInMillis() > ((GameCalendar) when).getTimeInMillis();
    }

    public void setTimeZone(TimeZone value) {
        fields.setTimeZone(value);
    }

    public TimeZone getTimeZone() {
        return fields.getTimeZone();
    }

    protected abstract void computeFields();

    protected abstract void computeTime();

    private static final class Gregorian extends GameCalendar {
        protected void computeFields() {}

        protected void computeTime() {}
    }
}
