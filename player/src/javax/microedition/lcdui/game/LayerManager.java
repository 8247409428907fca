package javax.microedition.lcdui.game;

import java.util.ArrayList;
import javax.microedition.lcdui.Graphics;

/** Layers in order, index 0 nearest the user, painted through a view window. */
public class LayerManager {
    private final ArrayList<Layer> layers = new ArrayList<>();
    private int viewX, viewY, viewWidth = Integer.MAX_VALUE, viewHeight = Integer.MAX_VALUE;

    public LayerManager() {}

    public void append(Layer l) {
        if (l == null) throw new NullPointerException();
        layers.remove(l);
        layers.add(l);
    }

    public void insert(Layer l, int index) {
        if (l == null) throw new NullPointerException();
        layers.remove(l);
        if (index < 0 || index > layers.size()) throw new IndexOutOfBoundsException();
        layers.add(index, l);
    }

    public Layer getLayerAt(int index) {
        if (index < 0 || index >= layers.size()) throw new IndexOutOfBoundsException();
        return layers.get(index);
    }

    public int getSize() {
        return layers.size();
    }

    public void remove(Layer l) {
        if (l == null) throw new NullPointerException();
        layers.remove(l);
    }

    public void paint(Graphics g, int x, int y) {
        if (g == null) throw new NullPointerException();
        int clipX = g.getClipX(), clipY = g.getClipY();
        int clipWidth = g.getClipWidth(), clipHeight = g.getClipHeight();
        g.clipRect(x, y, viewWidth, viewHeight);
        g.translate(x - viewX, y - viewY);
        try {
            for (int i = layers.size() - 1; i >= 0; i--) {
                Layer layer = layers.get(i);
                if (layer.isVisible()) layer.paint(g);
            }
        } finally {
            g.translate(viewX - x, viewY - y);
            g.setClip(clipX, clipY, clipWidth, clipHeight);
        }
    }

    public void setViewWindow(int x, int y, int width, int height) {
        if (width < 0 || height < 0) throw new IllegalArgumentException("negative view size");
        viewX = x;
        viewY = y;
        viewWidth = width;
        viewHeight = height;
    }
}
