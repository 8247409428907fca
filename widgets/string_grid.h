#pragma once

#include <QString>
#include <QWidget>

#include <functional>

// A grid of text cells with fixed header rows and columns. The user cannot type into cells.
// Fixed cells cannot be selected: a press on them selects nothing. Selecting follows
// DrawGrid: a left press without Shift on a non-fixed cell (also the current one), every
// keyboard move of the current cell (arrows, Home, End, Page Up, Page Down, with or without
// Shift or Ctrl) and each notch of the mouse wheel (one row) run the select handler once for
// the cell that becomes current; Shift-press, drag, the right button and the second press of a
// double click only extend the highlighted range and run nothing. When the handler ends with
// an error, the current cell stays where it was.
class StringGrid : public QWidget
{
    Q_OBJECT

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
    void setDefaultColumnWidth(int width); // every column
    void setDefaultRowHeight(int height);  // every row
    QRect cellRect(int column, int row) const;

    QString cell(int column, int row) const;
    void setCell(int column, int row, const QString& text);

    // The current cell starts at the first non-fixed cell.
    int currentColumn() const;
    int currentRow() const;
    void setCurrentCell(int column, int row); // moves without running the handler

    // Runs, through the error display's guard, each time a cell becomes the current cell.
    void setSelectCellHandler(std::function<void(int column, int row)> handler);
};
