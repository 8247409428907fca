package javax.microedition.lcdui;

import brelvant.player.Hooks;
import brelvant.player.cldc.GameThread;
import brelvant.player.time.Scheduler;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Set;
import java.util.WeakHashMap;
import java.util.concurrent.locks.ReentrantLock;
import javax.microedition.lcdui.game.GameCanvas;

/**
 * The phone: its screen, its keys, the Displayable shown and the event thread that calls the
 * game (key events, paints, commands, show and hide, the MIDlet's life cycle). A canvas in
 * normal mode shows the command bar, COMMAND_BAR pixels high, below it; the soft keys work
 * the bar and never reach the canvas. A full-screen canvas has the whole screen and gets the
 * soft keys as key events; its commands are not shown.
 */
final class Device implements Hooks.Device {
    static final Device only = new Device();

    /** The height of the command bar under a canvas in normal mode, at every screen size. */
    static final int COMMAND_BAR = 18;

    private final Object lock = new Object();
    private final ReentrantLock paintLock = new ReentrantLock();
    private int width = 176, height = 208;
    private Surface front = new Surface(width, height), back = new Surface(width, height);
    private boolean changed, drawn;

    private final ArrayDeque<Runnable> events = new ArrayDeque<>();
    private final Scheduler.Signal eventSignal = new Scheduler.Signal("events");
    private boolean repaintPending;
    private int repaintLeft, repaintTop, repaintRight, repaintBottom;

    private Displayable shown, next;
    private boolean hidden = true;
    private int keyStates, latched;
    private final Set<Canvas> suppressing = Collections.newSetFromMap(new WeakHashMap<>());
    private Menu menu;

    // --- the host's side ---

    public void configure(int width, int height) {
        synchronized (lock) {
            this.width = width;
            this.height = height;
            front = new Surface(width, height);
            back = new Surface(width, height);
            java.util.Arrays.fill(front.pixels, 0xFFFFFFFF);
        }
    }

    public int width() {
        return width;
    }

    public int height() {
        return height;
    }

    public void startEvents() {
        new GameThread(this::eventLoop, "MIDP events").start();
    }

    public void post(Runnable action) {
        synchronized (events) {
            events.add(action);
        }
        Scheduler.get().signal(eventSignal);
    }

    private boolean hasWork() {
        synchronized (events) {
            if (!events.isEmpty()) return true;
        }
        synchronized (lock) {
            return repaintPending;
        }
    }

    private void eventLoop() {
        Scheduler scheduler = Scheduler.get();
        while (true) {
            scheduler.await(eventSignal, 0, this::hasWork);
            Runnable event;
            synchronized (events) {
                event = events.poll();
            }
            if (event != null) event.run();
            else servicePaint();
        }
    }

    public void press(int keyCode) {
        if (!Keys.valid(keyCode)) return;
        synchronized (lock) {
            int action = Keys.action(keyCode);
            if (action != 0 && menu == null) {
                keyStates |= 1 << action;
                latched |= 1 << action;
            }
        }
        post(() -> keyEvent(keyCode, true));
    }

    public void release(int keyCode) {
        if (!Keys.valid(keyCode)) return;
        synchronized (lock) {
            int action = Keys.action(keyCode);
            if (action != 0) keyStates &= ~(1 << action);
        }
        post(() -> keyEvent(keyCode, false));
    }

    public void hide() {
        Canvas canvas;
        synchronized (lock) {
            if (hidden) return;
            hidden = true;
            canvas = shown instanceof Canvas ? (Canvas) shown : null;
        }
        if (canvas != null) canvas.hideNotify();
    }

    public void show() {
        Displayable d;
        synchronized (lock) {
            if (!hidden) return;
            hidden = false;
            d = shown;
        }
        if (d != null) showOnScreen(d);
    }

    public int[] changedFrame() {
        synchronized (lock) {
            if (!changed) return null;
            changed = false;
            return frameLocked();
        }
    }

    public int[] frame() {
        synchronized (lock) {
            return frameLocked();
        }
    }

    private int[] frameLocked() {
        int[] copy = new int[front.pixels.length];
        for (int i = 0; i < copy.length; i++) copy[i] = front.pixels[i] | 0xFF000000;
        return copy;
    }

    public boolean drawn() {
        synchronized (lock) {
            return drawn;
        }
    }

    public void flush(Canvas canvas, Image buffer, int x, int y, int w, int h) {
        synchronized (lock) {
            if (hidden || canvas != shown) return;
            int right = Math.min(Math.min(x + w, buffer.width), width);
            int bottom = Math.min(Math.min(y + h, buffer.height), heightOfLocked(canvas));
            for (int row = Math.max(y, 0); row < bottom; row++)
                for (int col = Math.max(x, 0); col < right; col++)
                    front.pixels[row * width + col] = buffer.pixels[row * buffer.width + col];
            if (menu != null) drawMenu(front);
            changed = drawn = true;
        }
    }

    public int keyStates(Canvas canvas) {
        synchronized (lock) {
            if (hidden || canvas != shown) return 0;
            int states = keyStates | latched;
            latched = 0;
            return states;
        }
    }

    public void suppressGameKeys(Canvas canvas) {
        synchronized (lock) {
            suppressing.add(canvas);
        }
    }

    // --- the API's side ---

    Displayable current() {
        synchronized (lock) {
            return next != null ? next : shown;
        }
    }

    void setCurrent(Displayable d) {
        synchronized (lock) {
            next = d;
        }
        post(this::switchDisplay);
    }

    void callSerially(Runnable r) {
        post(() -> {
            servicePaint();
            r.run();
        });
    }

    boolean isShown(Displayable d) {
        synchronized (lock) {
            return !hidden && d == shown;
        }
    }

    int heightOf(Displayable d) {
        synchronized (lock) {
            return heightOfLocked(d);
        }
    }

    private int heightOfLocked(Displayable d) {
        return d instanceof Canvas && ((Canvas) d).fullScreen ? height : height - COMMAND_BAR;
    }

    void repaint(Canvas canvas, int x, int y, int w, int h) {
        synchronized (lock) {
            if (hidden || canvas != shown) return;
            if (!repaintPending) {
                repaintLeft = x;
                repaintTop = y;
                repaintRight = x + w;
                repaintBottom = y + h;
            } else {
                repaintLeft = Math.min(repaintLeft, x);
                repaintTop = Math.min(repaintTop, y);
                repaintRight = Math.max(repaintRight, x + w);
                repaintBottom = Math.max(repaintBottom, y + h);
            }
            repaintPending = true;
        }
        Scheduler.get().signal(eventSignal);
    }

    void serviceRepaints(Canvas canvas) {
        servicePaint();
    }

    void sizeMayHaveChanged(Canvas canvas) {
        post(() -> {
            if (isShown(canvas)) {
                notifySize(canvas);
                repaint(canvas, 0, 0, width, height);
            }
        });
    }

    void commandsChanged(Displayable d) {
        if (d instanceof Canvas) {
            Canvas canvas = (Canvas) d;
            if (!canvas.fullScreen) repaint(canvas, 0, 0, width, height);
        }
    }

    // --- on the event thread ---

    private void switchDisplay() {
        Displayable d, old;
        boolean visible;
        synchronized (lock) {
            d = next;
            next = null;
            if (d == null || d == shown) return;
            old = shown;
            shown = d;
            menu = null;
            latched = 0;
            visible = !hidden;
        }
        if (!visible) return;
        if (old instanceof Canvas) ((Canvas) old).hideNotify();
        showOnScreen(d);
    }

    private void notifySize(Canvas canvas) {
        int w = canvas.getWidth(), h = canvas.getHeight();
        if (w == canvas.knownWidth && h == canvas.knownHeight) return;
        canvas.knownWidth = w;
        canvas.knownHeight = h;
        canvas.sizeChanged(w, h);
    }

    private void showOnScreen(Displayable d) {
        if (!(d instanceof Canvas)) return;
        Canvas canvas = (Canvas) d;
        notifySize(canvas);
        canvas.showNotify();
        repaint(canvas, 0, 0, width, height);
    }

    private void servicePaint() {
        paintLock.lock();
        try {
            Canvas canvas;
            int left, top, right, bottom;
            synchronized (lock) {
                if (!repaintPending) return;
                repaintPending = false;
                if (hidden || !(shown instanceof Canvas)) return;
                canvas = (Canvas) shown;
                left = repaintLeft;
                top = repaintTop;
                right = repaintRight;
                bottom = repaintBottom;
                System.arraycopy(front.pixels, 0, back.pixels, 0, back.pixels.length);
            }
            int canvasHeight = canvas.getHeight();
            Graphics g = new Graphics(back, width, canvasHeight, true);
            g.setClip(left, top, right - left, bottom - top);
            canvas.paint(g);
            synchronized (lock) {
                if (canvas != shown || hidden) return;
                if (!canvas.fullScreen) drawCommandBar(back, canvas);
                if (menu != null) drawMenu(back);
                System.arraycopy(back.pixels, 0, front.pixels, 0, back.pixels.length);
                changed = drawn = true;
            }
        } finally {
            paintLock.unlock();
        }
    }

    private void keyEvent(int code, boolean down) {
        Canvas canvas;
        synchronized (lock) {
            if (hidden || !(shown instanceof Canvas)) return;
            canvas = (Canvas) shown;
            if (menu != null) {
                if (down) menuKey(canvas, code);
                return;
            }
        }
        if (!canvas.fullScreen && (code == Keys.SOFT_LEFT || code == Keys.SOFT_RIGHT)) {
            if (down) softKey(canvas, code);
            return;
        }
        boolean suppressed;
        synchronized (lock) {
            suppressed = canvas instanceof GameCanvas && suppressing.contains(canvas);
        }
        if (suppressed && Keys.action(code) != 0) return;
        if (down) canvas.keyPressed(code);
        else canvas.keyReleased(code);
    }

    // --- the command bar and its menu ---

    /** Where a canvas's commands go: one on each soft key, or a menu on the left one. */
    private static final class Bar {
        Command left, right;
        List<Command> menu;
    }

    private static Bar barOf(Displayable d) {
        ArrayList<Command> sorted;
        synchronized (d.commands) {
            sorted = new ArrayList<>(d.commands);
        }
        sorted.sort((a, b) -> Integer.compare(a.getPriority(), b.getPriority()));
        Bar bar = new Bar();
        Command leaving = null;
        for (Command c : sorted)
            if (c.leaves()) {
                leaving = c;
                break;
            }
        if (sorted.size() == 1) {
            if (leaving != null) bar.right = leaving;
            else bar.left = sorted.get(0);
        } else if (sorted.size() == 2) {
            bar.right = leaving != null ? leaving : sorted.get(1);
            bar.left = sorted.get(0) == bar.right ? sorted.get(1) : sorted.get(0);
        } else if (sorted.size() > 2) {
            bar.right = leaving != null ? leaving : sorted.get(sorted.size() - 1);
            sorted.remove(bar.right);
            bar.menu = sorted;
        }
        return bar;
    }

    private void softKey(Canvas canvas, int code) {
        Bar bar = barOf(canvas);
        if (code == Keys.SOFT_LEFT && bar.menu != null) {
            synchronized (lock) {
                menu = new Menu(bar.menu);
            }
            repaint(canvas, 0, 0, width, height);
            return;
        }
        Command command = code == Keys.SOFT_LEFT ? bar.left : bar.right;
        if (command != null && canvas.listener != null) canvas.listener.commandAction(command, canvas);
    }

    /** With the lock held. */
    private void menuKey(Canvas canvas, int code) {
        int action = Keys.action(code);
        if (action == Canvas.UP) menu.selected = (menu.selected + menu.items.size() - 1) % menu.items.size();
        else if (action == Canvas.DOWN) menu.selected = (menu.selected + 1) % menu.items.size();
        else if (action == Canvas.FIRE || code == Keys.SOFT_LEFT || code == Keys.SOFT_RIGHT) {
            Command chosen = code == Keys.SOFT_RIGHT ? null : menu.items.get(menu.selected);
            menu = null;
            if (chosen != null && canvas.listener != null) {
                CommandListener listener = canvas.listener;
                post(() -> listener.commandAction(chosen, canvas));
            }
        }
        repaintPending = true;
        repaintLeft = repaintTop = 0;
        repaintRight = width;
        repaintBottom = height;
        Scheduler.get().signal(eventSignal);
    }

    private static final class Menu {
        final List<Command> items;
        int selected;

        Menu(List<Command> items) {
            this.items = items;
        }
    }

    private static final int BAR_BACKGROUND = 0xD8D8D8, BAR_LINE = 0x808080;

    private void drawCommandBar(Surface on, Canvas canvas) {
        Bar bar = barOf(canvas);
        Graphics g = new Graphics(on, width, height, false);
        int top = height - COMMAND_BAR;
        g.setColor(BAR_BACKGROUND);
        g.fillRect(0, top, width, COMMAND_BAR);
        g.setColor(BAR_LINE);
        g.drawLine(0, top, width - 1, top);
        g.setColor(0);
        g.setFont(Font.getFont(Font.FACE_SYSTEM, Font.STYLE_PLAIN, Font.SIZE_SMALL));
        int middle = top + 1 + (COMMAND_BAR - 1) / 2;
        String left = bar.menu != null ? "Меню" : bar.left != null ? bar.left.getLabel() : null;
        if (left != null) g.drawString(left, 3, middle + g.getFont().getHeight() / 2, Graphics.LEFT | Graphics.BOTTOM);
        if (bar.right != null)
            g.drawString(bar.right.getLabel(), width - 3, middle + g.getFont().getHeight() / 2,
                Graphics.RIGHT | Graphics.BOTTOM);
    }

    private void drawMenu(Surface on) {
        Graphics g = new Graphics(on, width, height, false);
        Font font = Font.getFont(Font.FACE_SYSTEM, Font.STYLE_PLAIN, Font.SIZE_SMALL);
        g.setFont(font);
        int line = font.getHeight() + 2;
        int boxWidth = 0;
        for (Command c : menu.items) boxWidth = Math.max(boxWidth, font.stringWidth(c.getLabel()));
        boxWidth = Math.min(width, boxWidth + 8);
        int boxHeight = Math.min(height - COMMAND_BAR, menu.items.size() * line + 2);
        int top = height - COMMAND_BAR - boxHeight;
        g.setColor(0xFFFFFF);
        g.fillRect(0, top, boxWidth, boxHeight);
        g.setColor(0);
        g.drawRect(0, top, boxWidth - 1, boxHeight - 1);
        for (int i = 0; i < menu.items.size(); i++) {
            int y = top + 1 + i * line;
            if (i == menu.selected) {
                g.setColor(0);
                g.fillRect(1, y, boxWidth - 2, line);
                g.setColor(0xFFFFFF);
            } else {
                g.setColor(0);
            }
            g.drawString(menu.items.get(i).getLabel(), 4, y + 1, Graphics.LEFT | Graphics.TOP);
        }
    }
}
