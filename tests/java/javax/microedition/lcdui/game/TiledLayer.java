package javax.microedition.lcdui.game;

import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

/**
 * Stand-in for the MIDP 2.0 TiledLayer: a grid of cells, each holding 0 (empty), a static tile
 * (1 to the number of tiles in the image, row by row) or an animated tile (negative). Arguments
 * are checked as the profile documents.
 */
public class TiledLayer extends Layer {
    private final int columns, rows;
    private int tileWidth, tileHeight, staticTileCount;
    private Image image;
    private final int[][] cells;
    private int[] animatedTiles = new int[0];

    public TiledLayer(int columns, int rows, Image image, int tileWidth, int tileHeight) {
        super(columns < 1 || tileWidth < 1 ? 0 : columns * tileWidth,
              rows < 1 || tileHeight < 1 ? 0 : rows * tileHeight);
        if (image == null) throw new NullPointerException();
        if (columns < 1 || rows < 1 || tileWidth < 1 || tileHeight < 1)
            throw new IllegalArgumentException();
        if (image.getWidth() % tileWidth != 0 || image.getHeight() % tileHeight != 0)
            throw new IllegalArgumentException();
        this.columns = columns;
        this.rows = rows;
        this.cells = new int[rows][columns];
        setStaticTileSet(image, tileWidth, tileHeight);
    }

    public void setStaticTileSet(Image image, int tileWidth, int tileHeight) {
        if (image == null) throw new NullPointerException();
        if (tileWidth < 1 || tileHeight < 1 || image.getWidth() % tileWidth != 0
                || image.getHeight() % tileHeight != 0)
            throw new IllegalArgumentException();
        int count = (image.getWidth() / tileWidth) * (image.getHeight() / tileHeight);
        if (count < staticTileCount) {
            for (int row = 0; row < rows; row++)
                for (int column = 0; column < columns; column++)
                    cells[row][column] = 0;
            animatedTiles = new int[0];
        }
        this.image = image;
        this.tileWidth = tileWidth;
        this.tileHeight = tileHeight;
        this.staticTileCount = count;
        setSize(columns * tileWidth, rows * tileHeight);
    }

    public int createAnimatedTile(int staticTileIndex) {
        if (staticTileIndex < 0 || staticTileIndex > staticTileCount)
            throw new IndexOutOfBoundsException();
        int[] grown = new int[animatedTiles.length + 1];
        System.arraycopy(animatedTiles, 0, grown, 0, animatedTiles.length);
        grown[animatedTiles.length] = staticTileIndex;
        animatedTiles = grown;
        return -animatedTiles.length;
    }

    public void setAnimatedTile(int animatedTileIndex, int staticTileIndex) {
        if (staticTileIndex < 0 || staticTileIndex > staticTileCount)
            throw new IndexOutOfBoundsException();
        animatedTiles[animatedIndex(animatedTileIndex)] = staticTileIndex;
    }

    public int getAnimatedTile(int animatedTileIndex) {
        return animatedTiles[animatedIndex(animatedTileIndex)];
    }

    private int animatedIndex(int animatedTileIndex) {
        int index = -animatedTileIndex - 1;
        if (index < 0 || index >= animatedTiles.length) throw new IndexOutOfBoundsException();
        return index;
    }

    public void setCell(int col, int row, int tileIndex) {
        checkCell(col, row);
        if (tileIndex > staticTileCount || tileIndex < -animatedTiles.length)
            throw new IndexOutOfBoundsException("tile " + tileIndex + " at " + col + "," + row);
        cells[row][col] = tileIndex;
    }

    public int getCell(int col, int row) {
        checkCell(col, row);
        return cells[row][col];
    }

    public void fillCells(int col, int row, int numCols, int numRows, int tileIndex) {
        if (numCols < 0 || numRows < 0) throw new IllegalArgumentException();
        if (col < 0 || row < 0 || col + numCols > columns || row + numRows > rows)
            throw new IndexOutOfBoundsException();
        for (int r = row; r < row + numRows; r++)
            for (int c = col; c < col + numCols; c++)
                setCell(c, r, tileIndex);
    }

    private void checkCell(int col, int row) {
        if (col < 0 || col >= columns || row < 0 || row >= rows)
            throw new IndexOutOfBoundsException("cell " + col + "," + row);
    }

    public final int getCellWidth() { return tileWidth; }
    public final int getCellHeight() { return tileHeight; }
    public final int getColumns() { return columns; }
    public final int getRows() { return rows; }

    public final void paint(Graphics g) {
        if (g == null) throw new NullPointerException();
    }
}
