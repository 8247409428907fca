package javax.microedition.lcdui;

import java.util.ArrayList;

public abstract class Displayable {
    private String title;
    private Ticker ticker;
    final ArrayList<Command> commands = new ArrayList<>();
    CommandListener listener;

    Displayable() {}

    public String getTitle() {
        return title;
    }

    public void setTitle(String s) {
        title = s;
    }

    public Ticker getTicker() {
        return ticker;
    }

    public void setTicker(Ticker ticker) {
        this.ticker = ticker;
    }

    public boolean isShown() {
        return Device.only.isShown(this);
    }

    public void addCommand(Command cmd) {
        if (cmd == null) throw new NullPointerException();
        synchronized (commands) {
            if (commands.contains(cmd)) return;
            commands.add(cmd);
        }
        Device.only.commandsChanged(this);
    }

    public void removeCommand(Command cmd) {
        synchronized (commands) {
            if (!commands.remove(cmd)) return;
        }
        Device.only.commandsChanged(this);
    }

    public void setCommandListener(CommandListener l) {
        listener = l;
    }

    public int getWidth() {
        return Device.only.width();
    }

    public int getHeight() {
        return Device.only.heightOf(this);
    }

    protected void sizeChanged(int w, int h) {}
}
