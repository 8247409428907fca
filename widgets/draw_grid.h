#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

// A grid of equal cells, w × h pixels each, separated by 1-pixel lines: cell (c, r) lies at
// c·(w + 1), r·(h + 1). It draws nothing of its own in the cells: they are white and show
// only what handlers paint into the grid's surface. The surface is emptied whenever the grid
// is shown again after being hidden (the editors repaint at tab show).
//
// Selecting: a left press without Shift on a cell (also on the current one) and every keyboard
// move of the current cell (arrows, Home, End, Page Up, Page Down) run the select handler once
// for that cell; Shift-press, drag, the right button and the second press of a double click
// run nothing. When the handler ends with an error, the current cell stays where it was.
class DrawGrid : public QWidget
{
    Q_OBJECT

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
    QRect cellRect(int column, int row) const;

    int currentColumn() const;
    int currentRow() const;
    void setCurrentCell(int column, int row); // moves without running the handler

    // Runs, through the error display's guard, each time a cell becomes the selected cell.
    void setSelectCellHandler(std::function<void(int column, int row)> handler);

    // Copies sourceRect of source into the cell's rectangle, stretched to fit. An empty
    // sourceRect draws nothing.
    void paintCell(int column, int row, const QImage& source, const QRect& sourceRect);
    // What the handlers painted, at the widget's size; cells never painted are white.
    const QImage& surface() const;
    void clearSurface();

    // ... implementation details are the widget's own (paint, mouse, key, show/hide events).
};
