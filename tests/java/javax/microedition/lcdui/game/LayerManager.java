package javax.microedition.lcdui.game;

import java.util.ArrayList;
import java.util.List;
import javax.microedition.lcdui.Graphics;

/** Stand-in for the MIDP 2.0 LayerManager: an ordered list of layers, index 0 in front. */
public class LayerManager {
    private final List<Layer> layers = new ArrayList<Layer>();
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

    public int getSize() { return layers.size(); }

    public void remove(Layer l) {
        if (l == null) throw new NullPointerException();
        layers.remove(l);
    }

    public void paint(Graphics g, int x, int y) {
        if (g == null) throw new NullPointerException();
        for (int i = layers.size() - 1; i >= 0; i--)
            if (layers.get(i).isVisible()) layers.get(i).paint(g);
    }

    public void setViewWindow(int x, int y, int width, int height) {
        if (width < 0 || height < 0) throw new IllegalArgumentException();
        viewX = x; viewY = y; viewWidth = width; viewHeight = height;
    }
}
