package javax.microedition.lcdui.game;

import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

/** A grid of cells, each a static tile (from 1), an animated tile (from -1) or empty (0). */
public class TiledLayer extends Layer {
    private final int columns, rows;
    private final int[] cells;
    Image image;
    int tileWidth, tileHeight;
    int staticTiles;
    private int[] animated = new int[4];
    private int animatedCount;

    public TiledLayer(int columns, int rows, Image image, int tileWidth, int tileHeight) {
        if (image == null) throw new NullPointerException();
        if (columns < 1 || rows < 1) throw new IllegalArgumentException("no cells");
        this.columns = columns;
        this.rows = rows;
        cells = new int[columns * rows];
        useTiles(image, tileWidth, tileHeight);
    }

    private void useTiles(Image image, int tileWidth, int tileHeight) {
        if (tileWidth < 1 || tileHeight < 1 || image.getWidth() % tileWidth != 0
                || image.getHeight() % tileHeight != 0)
            throw new IllegalArgumentException("the image is no whole number of tiles");
        this.image = image;
        this.tileWidth = tileWidth;
        this.tileHeight = tileHeight;
        staticTiles = (image.getWidth() / tileWidth) * (image.getHeight() / tileHeight);
        width = columns * tileWidth;
        height = rows * tileHeight;
    }

    public int createAnimatedTile(int staticTileIndex) {
        checkStatic(staticTileIndex);
        if (animatedCount == animated.length) animated = java.util.Arrays.copyOf(animated, animatedCount * 2);
        animated[animatedCount++] = staticTileIndex;
        return -animatedCount;
    }

    public void setAnimatedTile(int animatedTileIndex, int staticTileIndex) {
        checkAnimated(animatedTileIndex);
        checkStatic(staticTileIndex);
        animated[-animatedTileIndex - 1] = staticTileIndex;
    }

    public int getAnimatedTile(int animatedTileIndex) {
        checkAnimated(animatedTileIndex);
        return animated[-animatedTileIndex - 1];
    }

    private void checkStatic(int index) {
        if (index < 0 || index > staticTiles) throw new IndexOutOfBoundsException("no tile " + index);
    }

    private void checkAnimated(int index) {
        if (index >= 0 || -index > animatedCount) throw new IndexOutOfBoundsException("no animated tile " + index);
    }

    private void checkTile(int index) {
        if (index > staticTiles || index < -animatedCount) throw new IndexOutOfBoundsException("no tile " + index);
    }

    private void checkCell(int col, int row) {
        if (col < 0 || row < 0 || col >= columns || row >= rows)
            throw new IndexOutOfBoundsException("no cell " + col + ", " + row);
    }

    public void setCell(int col, int row, int tileIndex) {
        checkCell(col, row);
        checkTile(tileIndex);
        cells[row * columns + col] = tileIndex;
    }

    public int getCell(int col, int row) {
        checkCell(col, row);
        return cells[row * columns + col];
    }

    public void fillCells(int col, int row, int numCols, int numRows, int tileIndex) {
        if (numCols < 0 || numRows < 0) throw new IllegalArgumentException("negative count");
        checkTile(tileIndex);
        if (numCols == 0 || numRows == 0) return;
        checkCell(col, row);
        checkCell(col + numCols - 1, row + numRows - 1);
        for (int r = row; r < row + numRows; r++)
            for (int c = col; c < col + numCols; c++) cells[r * columns + c] = tileIndex;
    }

    public final int getCellWidth() {
        return tileWidth;
    }

    public final int getCellHeight() {
        return tileHeight;
    }

    public final int getColumns() {
        return columns;
    }

    public final int getRows() {
        return rows;
    }

    public void setStaticTileSet(Image image, int tileWidth, int tileHeight) {
        if (image == null) throw new NullPointerException();
        int before = staticTiles;
        useTiles(image, tileWidth, tileHeight);
        if (staticTiles < before) {
            java.util.Arrays.fill(cells, 0);
            animatedCount = 0;
        }
    }

    /** The static tile a cell shows, 0 for none. */
    int tileAt(int col, int row) {
        int tile = cells[row * columns + col];
        return tile < 0 ? animated[-tile - 1] : tile;
    }

    public final void paint(Graphics g) {
        if (g == null) throw new NullPointerException();
        if (!visible) return;
        int tilesAcross = image.getWidth() / tileWidth;
        int firstCol = Math.max(0, Math.floorDiv(g.getClipX() - x, tileWidth));
        int firstRow = Math.max(0, Math.floorDiv(g.getClipY() - y, tileHeight));
        int lastCol = Math.min(columns - 1, Math.floorDiv(g.getClipX() + g.getClipWidth() - 1 - x, tileWidth));
        int lastRow = Math.min(rows - 1, Math.floorDiv(g.getClipY() + g.getClipHeight() - 1 - y, tileHeight));
        for (int row = firstRow; row <= lastRow; row++)
            for (int col = firstCol; col <= lastCol; col++) {
                int tile = tileAt(col, row);
                if (tile == 0) continue;
                int sx = ((tile - 1) % tilesAcross) * tileWidth, sy = ((tile - 1) / tilesAcross) * tileHeight;
                g.drawRegion(image, sx, sy, tileWidth, tileHeight, Sprite.TRANS_NONE, x + col * tileWidth,
                    y + row * tileHeight, Graphics.TOP | Graphics.LEFT);
            }
    }
}
