#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

// A grid of text cells with fixed header rows and columns. The user cannot type into cells.
// Fixed cells cannot be selected: a press on them selects nothing. Selecting follows
// DrawGrid: a left press without Shift on a non-fixed cell (also the current one), every
// keyboard move of the current cell (arrows, Home, End, Page Up, Page Down, with or without
// Shift or Ctrl) and each notch of the mouse wheel (one row) run the select handler once for
// the cell that becomes current; Shift-press, drag, the right button and the second press of a
// double click only extend the highlighted range and run nothing. When the handler ends with
// an error, the current cell stays where it was.
//
// A new grid has 5 × 5 cells, one fixed row and one fixed column, columns 64 and rows 24
// pixels; cells are separated by 1-pixel lines and laid out from (0, 0). There is always at
// least one non-fixed column and row. Changing the fixed counts puts the current cell back on
// the first non-fixed cell.
class StringGrid : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int columnCount READ columnCount WRITE setColumnCount)
    Q_PROPERTY(int rowCount READ rowCount WRITE setRowCount)
    Q_PROPERTY(int fixedColumns READ fixedColumns WRITE setFixedColumns)
    Q_PROPERTY(int fixedRows READ fixedRows WRITE setFixedRows)
    Q_PROPERTY(int defaultColumnWidth READ defaultColumnWidth WRITE setDefaultColumnWidth)
    Q_PROPERTY(int defaultRowHeight READ defaultRowHeight WRITE setDefaultRowHeight)
    Q_PROPERTY(bool keepsColumnWidths READ keepsColumnWidths WRITE setKeepsColumnWidths)

public:
    explicit StringGrid(QWidget* parent = nullptr);

    int columnCount() const;
    int rowCount() const;
    void setColumnCount(int count);
    void setRowCount(int count);
    int fixedColumns() const;
    int fixedRows() const;
    void setFixedColumns(int count);
    void setFixedRows(int count);
    int columnWidth(int column) const;
    int rowHeight(int row) const;
    void setColumnWidth(int column, int width);
    void setRowHeight(int row, int height);
    int defaultColumnWidth() const;
    int defaultRowHeight() const;
    void setDefaultColumnWidth(int width);     // every column
    void setDefaultRowHeight(int height);      // every row
    QRect cellRect(int column, int row) const; // an empty rectangle for a cell outside the grid

    // Cells outside the grid read as empty; writing them does nothing. A text wider than its
    // column widens the column, and the grid to the right when its columns no longer fit in
    // it, so that every text shows whole. A grid that keeps its column widths widens them for
    // the texts of its fixed cells (its headers) only: a wider text in any other cell shows
    // shortened with "…", and whole as the cell's tooltip.
    QString cell(int column, int row) const;
    void setCell(int column, int row, const QString& text);
    bool keepsColumnWidths() const;
    void setKeepsColumnWidths(bool keep);
    // The text as the cell shows it.
    QString shownCellText(int column, int row) const;

    // The current cell starts at the first non-fixed cell.
    int currentColumn() const;
    int currentRow() const;
    void setCurrentCell(int column, int row); // moves without running the handler

    // The highlighted range: the current cell and the cell a Shift-press or drag reached.
    QRect highlightedRange() const;

    // Runs, through the error display's guard, each time a cell becomes the current cell.
    void setSelectCellHandler(std::function<void(int column, int row)> handler);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    std::optional<QPoint> cellAt(QPoint position) const;
    bool contains(QPoint cell) const;
    bool isSelectable(QPoint cell) const;
    QRect selectableCells() const;
    int columnLeft(int column) const;
    int rowTop(int row) const;
    bool selectCell(QPoint cell, bool keepRange);
    void resetCurrentCell();
    void fitColumnToText(int column, int row, const QString& text);

    int columnCount_ = 5;
    int rowCount_ = 5;
    int fixedColumns_ = 1;
    int fixedRows_ = 1;
    int defaultColumnWidth_ = 64;
    int defaultRowHeight_ = 24;
    bool keepsColumnWidths_ = false;
    std::vector<int> columnWidths_;
    std::vector<int> rowHeights_;
    std::vector<std::vector<QString>> texts_; // [column][row]
    QPoint current_{1, 1};
    QPoint rangeEnd_{1, 1};
    bool dragging_ = false;
    int wheelAngle_ = 0; // eighths of a degree not yet turned into a row step
    std::function<void(int column, int row)> selectCellHandler_;
};
