#include "widgets/string_grid.h"

#include "widgets/grid_navigation.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>

namespace {

const QColor gridLineColor(192, 192, 192);
const int textInset = 2; // the room between a text and the lines of its cell
const int wheelNotch = 120;

} // namespace

StringGrid::StringGrid(QWidget* parent)
    : QWidget(parent), columnWidths_(columnCount_, defaultColumnWidth_),
      rowHeights_(rowCount_, defaultRowHeight_),
      texts_(columnCount_, std::vector<QString>(rowCount_))
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int StringGrid::columnCount() const
{
    return columnCount_;
}
int StringGrid::rowCount() const
{
    return rowCount_;
}

void StringGrid::setColumnCount(int count)
{
    columnCount_ = std::max(1, count);
    columnWidths_.resize(columnCount_, defaultColumnWidth_);
    texts_.resize(columnCount_, std::vector<QString>(rowCount_));
    if (fixedColumns_ >= columnCount_)
        setFixedColumns(columnCount_ - 1);
    current_.rx() = std::min(current_.x(), columnCount_ - 1);
    rangeEnd_.rx() = std::min(rangeEnd_.x(), columnCount_ - 1);
    update();
}

void StringGrid::setRowCount(int count)
{
    rowCount_ = std::max(1, count);
    rowHeights_.resize(rowCount_, defaultRowHeight_);
    for (auto& column : texts_)
        column.resize(rowCount_);
    if (fixedRows_ >= rowCount_)
        setFixedRows(rowCount_ - 1);
    current_.ry() = std::min(current_.y(), rowCount_ - 1);
    rangeEnd_.ry() = std::min(rangeEnd_.y(), rowCount_ - 1);
    update();
}

int StringGrid::fixedColumns() const
{
    return fixedColumns_;
}
int StringGrid::fixedRows() const
{
    return fixedRows_;
}

void StringGrid::setFixedColumns(int count)
{
    fixedColumns_ = std::clamp(count, 0, columnCount_ - 1);
    resetCurrentCell();
}

void StringGrid::setFixedRows(int count)
{
    fixedRows_ = std::clamp(count, 0, rowCount_ - 1);
    resetCurrentCell();
}

int StringGrid::columnWidth(int column) const
{
    return column >= 0 && column < columnCount_ ? columnWidths_[column] : 0;
}

int StringGrid::rowHeight(int row) const
{
    return row >= 0 && row < rowCount_ ? rowHeights_[row] : 0;
}

void StringGrid::setColumnWidth(int column, int width)
{
    if (column < 0 || column >= columnCount_)
        return;
    columnWidths_[column] = std::max(0, width);
    update();
}

void StringGrid::setRowHeight(int row, int height)
{
    if (row < 0 || row >= rowCount_)
        return;
    rowHeights_[row] = std::max(0, height);
    update();
}

int StringGrid::defaultColumnWidth() const
{
    return defaultColumnWidth_;
}
int StringGrid::defaultRowHeight() const
{
    return defaultRowHeight_;
}

void StringGrid::setDefaultColumnWidth(int width)
{
    defaultColumnWidth_ = std::max(0, width);
    std::fill(columnWidths_.begin(), columnWidths_.end(), defaultColumnWidth_);
    update();
}

void StringGrid::setDefaultRowHeight(int height)
{
    defaultRowHeight_ = std::max(0, height);
    std::fill(rowHeights_.begin(), rowHeights_.end(), defaultRowHeight_);
    update();
}

QRect StringGrid::cellRect(int column, int row) const
{
    if (!contains({column, row}))
        return {};
    return {columnLeft(column), rowTop(row), columnWidths_[column], rowHeights_[row]};
}

QString StringGrid::cell(int column, int row) const
{
    return contains({column, row}) ? texts_[column][row] : QString();
}

void StringGrid::setCell(int column, int row, const QString& text)
{
    if (!contains({column, row}))
        return;
    texts_[column][row] = text;
    fitColumnToText(column, row, text);
    update(cellRect(column, row));
}

bool StringGrid::keepsColumnWidths() const
{
    return keepsColumnWidths_;
}

void StringGrid::setKeepsColumnWidths(bool keep)
{
    keepsColumnWidths_ = keep;
    update();
}

QString StringGrid::shownCellText(int column, int row) const
{
    if (!contains({column, row}))
        return {};
    return fontMetrics().elidedText(texts_[column][row], Qt::ElideRight,
                                    columnWidths_[column] - textInset);
}

bool StringGrid::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    // A cell whose text shows shortened tells it whole.
    const auto* help = static_cast<QHelpEvent*>(event);
    const auto cell = cellAt(help->pos());
    if (cell && shownCellText(cell->x(), cell->y()) != texts_[cell->x()][cell->y()])
        QToolTip::showText(help->globalPos(), texts_[cell->x()][cell->y()], this,
                           cellRect(cell->x(), cell->y()));
    else
        QToolTip::hideText();
    return true;
}

void StringGrid::fitColumnToText(int column, int row, const QString& text)
{
    if (keepsColumnWidths_ && isSelectable({column, row}))
        return;
    const int needed = textInset + fontMetrics().horizontalAdvance(text) + textInset;
    if (text.isEmpty() || needed <= columnWidths_[column])
        return;
    columnWidths_[column] = needed;
    const int lastColumn = columnCount_ - 1;
    resize(std::max(width(), columnLeft(lastColumn) + columnWidths_[lastColumn] + 1), height());
    update();
}

int StringGrid::currentColumn() const
{
    return current_.x();
}
int StringGrid::currentRow() const
{
    return current_.y();
}

void StringGrid::setCurrentCell(int column, int row)
{
    if (!isSelectable({column, row}))
        return;
    current_ = rangeEnd_ = {column, row};
    update();
}

QRect StringGrid::highlightedRange() const
{
    return QRect(
        QPoint(std::min(current_.x(), rangeEnd_.x()), std::min(current_.y(), rangeEnd_.y())),
        QPoint(std::max(current_.x(), rangeEnd_.x()), std::max(current_.y(), rangeEnd_.y())));
}

void StringGrid::setSelectCellHandler(std::function<void(int column, int row)> handler)
{
    selectCellHandler_ = std::move(handler);
}

void StringGrid::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect exposed = event->rect();
    painter.fillRect(exposed, palette().base());
    const QRect highlighted = highlightedRange();
    for (int column = 0; column < columnCount_; ++column) {
        for (int row = 0; row < rowCount_; ++row) {
            const QRect cellArea = cellRect(column, row);
            const QRect withLines = cellArea.adjusted(0, 0, 1, 1);
            if (!withLines.intersects(exposed))
                continue;
            painter.fillRect(withLines, gridLineColor);
            const bool fixed = column < fixedColumns_ || row < fixedRows_;
            const bool marked = !fixed && highlighted.contains(column, row);
            const QPalette::ColorRole background = fixed    ? QPalette::Button
                                                   : marked ? QPalette::Highlight
                                                            : QPalette::Base;
            const QPalette::ColorRole foreground = fixed    ? QPalette::ButtonText
                                                   : marked ? QPalette::HighlightedText
                                                            : QPalette::Text;
            painter.fillRect(cellArea, palette().color(background));
            const QString text = shownCellText(column, row);
            if (!text.isEmpty()) {
                painter.setPen(palette().color(foreground));
                painter.drawText(cellArea.adjusted(textInset, textInset, 0, 0),
                                 Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
            }
            if (hasFocus() && QPoint(column, row) == current_) {
                painter.setPen(QPen(palette().color(QPalette::HighlightedText), 1, Qt::DotLine));
                painter.drawRect(cellArea.adjusted(0, 0, -1, -1));
            }
        }
    }
}

void StringGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const auto cell = cellAt(event->position().toPoint());
    if (!cell || !isSelectable(*cell))
        return;
    if (event->modifiers().testFlag(Qt::ShiftModifier)) {
        rangeEnd_ = *cell;
        dragging_ = true;
        update();
        return;
    }
    dragging_ = selectCell(*cell, false);
}

void StringGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_ || !event->buttons().testFlag(Qt::LeftButton))
        return;
    const auto cell = cellAt(event->position().toPoint());
    if (!cell || !isSelectable(*cell) || *cell == rangeEnd_)
        return;
    rangeEnd_ = *cell;
    update();
}

void StringGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        dragging_ = false;
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent*)
{
    // The second press of a double click selects nothing: its first press did.
}

void StringGrid::keyPressEvent(QKeyEvent* event)
{
    const int pageRows = pageRowCount(height(), fixedRows_, rowCount_,
                                      [this](int row) { return rowTop(row) + rowHeights_[row]; });
    const auto target =
        keyMoveTarget(event->key(), event->modifiers(), current_, selectableCells(), pageRows);
    if (!target) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (*target != current_)
        selectCell(*target, event->modifiers().testFlag(Qt::ShiftModifier));
}

void StringGrid::wheelEvent(QWheelEvent* event)
{
    wheelAngle_ += event->angleDelta().y();
    while (std::abs(wheelAngle_) >= wheelNotch) {
        const int step = wheelAngle_ > 0 ? -1 : 1; // turning away from the user goes up
        wheelAngle_ += step * wheelNotch;
        const QRect selectable = selectableCells();
        const QPoint target(current_.x(),
                            std::clamp(current_.y() + step, selectable.top(), selectable.bottom()));
        if (target != current_ && !selectCell(target, false)) {
            wheelAngle_ = 0;
            break;
        }
    }
}

std::optional<QPoint> StringGrid::cellAt(QPoint position) const
{
    // A grid line belongs to the cell on its left or above it.
    if (position.x() < 0 || position.y() < 0)
        return std::nullopt;
    QPoint cell(-1, -1);
    for (int column = 0, left = 0; column < columnCount_; ++column) {
        left += columnWidths_[column] + 1;
        if (position.x() < left) {
            cell.rx() = column;
            break;
        }
    }
    for (int row = 0, top = 0; row < rowCount_; ++row) {
        top += rowHeights_[row] + 1;
        if (position.y() < top) {
            cell.ry() = row;
            break;
        }
    }
    if (!contains(cell))
        return std::nullopt;
    return cell;
}

bool StringGrid::contains(QPoint cell) const
{
    return cell.x() >= 0 && cell.y() >= 0 && cell.x() < columnCount_ && cell.y() < rowCount_;
}

bool StringGrid::isSelectable(QPoint cell) const
{
    return contains(cell) && cell.x() >= fixedColumns_ && cell.y() >= fixedRows_;
}

QRect StringGrid::selectableCells() const
{
    return QRect(QPoint(fixedColumns_, fixedRows_), QPoint(columnCount_ - 1, rowCount_ - 1));
}

int StringGrid::columnLeft(int column) const
{
    int left = 0;
    for (int i = 0; i < column; ++i)
        left += columnWidths_[i] + 1;
    return left;
}

int StringGrid::rowTop(int row) const
{
    int top = 0;
    for (int i = 0; i < row; ++i)
        top += rowHeights_[i] + 1;
    return top;
}

bool StringGrid::selectCell(QPoint cell, bool keepRange)
{
    if (!selectHandlerAllows(selectCellHandler_, cell) || !isSelectable(cell))
        return false;
    current_ = cell;
    if (!keepRange)
        rangeEnd_ = cell;
    update();
    return true;
}

void StringGrid::resetCurrentCell()
{
    current_ = rangeEnd_ = {fixedColumns_, fixedRows_};
    update();
}
