package java.util;

public abstract class Calendar {
    public static final int YEAR = 1, MONTH = 2, DATE = 5, DAY_OF_MONTH = 5, DAY_OF_WEEK = 7,
        AM_PM = 9, HOUR = 10, HOUR_OF_DAY = 11, MINUTE = 12, SECOND = 13, MILLISECOND = 14;
    public static final int SUNDAY = 1, MONDAY = 2, TUESDAY = 3, WEDNESDAY = 4, THURSDAY = 5,
        FRIDAY = 6, SATURDAY = 7;
    public static final int JANUARY = 0, FEBRUARY = 1, MARCH = 2, APRIL = 3, MAY = 4, JUNE = 5,
        JULY = 6, AUGUST = 7, SEPTEMBER = 8, OCTOBER = 9, NOVEMBER = 10, DECEMBER = 11;
    public static final int AM = 0, PM = 1;
    protected Calendar() {}
    public final Date getTime() { return null; }
    public final void setTime(Date date) {}
    public static synchronized Calendar getInstance() { return null; }
    public static synchronized Calendar getInstance(TimeZone zone) { return null; }
    protected long getTimeInMillis() { return 0; }
    protected void setTimeInMillis(long millis) {}
    public final int get(int field) { return 0; }
    public final void set(int field, int value) {}
    public boolean equals(Object obj) { return false; }
    public boolean before(Object when) { return false; }
    public boolean after(Object when) { return false; }
    public void setTimeZone(TimeZone value) {}
    public TimeZone getTimeZone() { return null; }
    protected abstract void computeFields();
    protected abstract void computeTime();
}
