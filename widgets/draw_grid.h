#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <vector>

class QPainter;
class QScrollArea;

// A grid of equal cells, w × h pixels each, separated by 1-pixel lines: cell (c, r) lies at
// c·(w + 1), r·(h + 1). It draws nothing of its own in the cells: they are white and show
// only what handlers paint into the grid's surface. The surface is emptied whenever the grid
// is shown again after being hidden (the editors repaint at tab show); a window minimised and
// restored keeps it. Beyond the last column and row the grid is white: fewer columns or rows,
// or smaller cells, empty what falls outside, so cells that the grid gains later are empty
// until painted.
//
// Selecting: a left press without Shift on a cell (also on the current one) and every keyboard
// move of the current cell (arrows, Home, End, Page Up, Page Down) run the select handler once
// for that cell; Shift-press, drag, the right button and the second press of a double click
// run nothing. When the handler ends with an error, the current cell stays where it was.
//
// A grid placed in a scroll area (as the area's widget) pages by the rows the area shows and
// scrolls a cell that becomes current by a key into view.
//
// A grid may instead show its cells from a table (setCellSource): it keeps no surface then and
// paints, at each paint, only the cells in the exposed part, so a map of any pixel size costs
// the memory of the cells on screen.
//
// A new grid has 5 × 5 cells of 64 × 24 pixels; counts are at least 1, sizes at least 0.
class DrawGrid : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int columnCount READ columnCount WRITE setColumnCount)
    Q_PROPERTY(int rowCount READ rowCount WRITE setRowCount)
    Q_PROPERTY(int cellWidth READ cellWidth WRITE setCellWidth)
    Q_PROPERTY(int cellHeight READ cellHeight WRITE setCellHeight)

public:
    explicit DrawGrid(QWidget* parent = nullptr);

    int columnCount() const;
    int rowCount() const;
    void setColumnCount(int count);
    void setRowCount(int count);
    int cellWidth() const;
    int cellHeight() const;
    void setCellWidth(int width);
    void setCellHeight(int height);
    // Where the cell shows in the widget; an empty rectangle for a cell outside the grid.
    QRect cellRect(int column, int row) const;

    int currentColumn() const;
    int currentRow() const;
    void setCurrentCell(int column, int row); // moves without running the handler

    // Runs, through the error display's guard, each time a cell becomes the selected cell.
    void setSelectCellHandler(std::function<void(int column, int row)> handler);

    // While a drag handler is set, a left press on a cell (without Shift), the moves of the
    // mouse with the button held and its release go to it instead of selecting; keys still
    // select. It is given the cell under the mouse, in map cells at any zoom, which after the
    // press may lie beyond the grid (a grid line counts to the cell on its left or above). A
    // grid hidden during a drag ends it with a release where the mouse was last. An empty
    // handler: presses select again.
    enum class CellDrag { press, move, release };
    void setCellDragHandler(std::function<void(CellDrag phase, QPoint cell)> handler);
    // Ends a drag under way as if the mouse were released where it was last.
    void endDrag();
    // A frame drawn over the cells of the rectangle (columns and rows), such as a rectangle
    // being dragged; an empty rectangle draws none.
    void setCellFrame(const QRect& cells);
    QRect cellFrame() const { return cellFrame_; }

    // Copies sourceRect of source into the cell's rectangle, stretched to fit (nearest pixel,
    // as a plain blit does). An empty sourceRect draws nothing; parts of sourceRect outside
    // the source leave the cell's pixels as they were.
    void paintCell(int column, int row, const QImage& source, const QRect& sourceRect);
    // What the cells show, read from a table at each paint: cell (c, r) shows
    // sourceRects[tileAt(c, r)] of sheet stretched to the cell, as paintCell would draw it, or
    // white when the number is outside sourceRects.
    struct CellSource
    {
        QImage sheet;
        std::vector<QRect> sourceRects;
        std::function<std::int32_t(int column, int row)> tileAt;
    };
    // From now on the cells show what the source holds, as if each were painted now; cells
    // that the grid gains later stay empty, as on a painted surface, until the source is set
    // again or they are painted. paintCell then paints from the source only.
    // Call it again whenever the sheet or its rectangles change.
    void setCellSource(CellSource source);
    bool hasCellSource() const { return cellSource_.has_value(); }
    // A grid shown from a cell source may be zoomed, in percent (map_zoom.h): every pixel of
    // it, cells and lines, shows as that many percent, each shown pixel the grid's pixel that a
    // press there finds (mapPixelAt); cellRect and presses are in the zoomed pixels. The
    // widget's size is the caller's (shownSize of cellsSize()).
    void setZoom(int percent);
    int zoom() const { return cellSource_ ? zoom_ : 100; }
    QSize cellsSize() const; // all cells and their lines, unzoomed
    // Shows the cell again from the cell source, also one the grid gained since it was set.
    void updateCell(int column, int row);
    // The same for many cells (x the column, y the row), in one repaint.
    void updateCells(std::span<const QPoint> cells);

    // What the handlers painted, at the widget's size; cells never painted are white. A grid
    // with a cell source draws the whole picture from it at each call: for checks on small maps.
    const QImage& surface() const;
    void clearSurface();

    void setVisible(bool visible) override;

signals:
    // Ctrl+wheel over the control: 1 to zoom in, −1 to zoom out, once a notch.
    void zoomWheeled(int direction);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::optional<QPoint> cellAt(QPoint position) const;
    QPoint cellUnder(QPoint position) const; // also beyond the grid
    void paintCellFrame(QPainter& painter) const;
    QScrollArea* scrollArea() const; // the area this grid is the widget of, if any
    bool contains(QPoint cell) const;
    void selectCell(QPoint cell);
    void emptySurfaceIfShownAgain();
    void emptyBeyondTheCells();
    const QImage& opaqueSource(const QImage& source);
    struct StretchedTile;
    QRect copyIntoSurface(const StretchedTile& tile, QPoint at);
    // A widget not shown yet gets no resize events: the surface follows its size on use.
    void fitSurfaceToWidget() const;

    struct ShownTile
    {
        QImage pixels; // null: the tile draws nothing
        QPoint offset; // of its pixels in the cell
    };
    void composeFromCellSource(const QRect& part, bool withLines) const;
    void drawFromCellSource(QPainter& painter, const QRect& exposed, bool withLines) const;
    const ShownTile& shownTile(std::int32_t number) const;

    bool showsFromSource(int column, int row) const;

    void paintLines(QPainter& painter, const QRect& exposed) const;

    std::optional<CellSource> cellSource_;
    int zoom_ = 100;
    QSize sourceCells_; // the columns and rows shown from the source since it was set
    std::set<std::pair<int, int>> cellsShownSince_; // painted beyond sourceCells_
    // The source's tiles stretched to the cell size of stretchedCell_, by number, as cells
    // first show them.
    mutable std::vector<std::optional<ShownTile>> shownTiles_;
    mutable QSize stretchedCell_;
    mutable QImage frame_;  // the part being painted, composed, kept for the next paint
    mutable QImage zoomed_; // the same zoomed

    int columnCount_ = 5;
    int rowCount_ = 5;
    int cellWidth_ = 64;
    int cellHeight_ = 24;
    QPoint current_{0, 0};
    std::function<void(int column, int row)> selectCellHandler_;
    std::function<void(CellDrag phase, QPoint cell)> cellDragHandler_;
    std::optional<QPoint> dragCell_; // the last cell of a drag under way
    QRect cellFrame_;
    mutable QImage surface_;
    bool hiddenSinceShown_ = false;
    // The last source converted to 32-bit pixels, so that painting many cells from one sheet
    // converts it once.
    QImage convertedSource_;
    qint64 convertedSourceKey_ = 0;
};
