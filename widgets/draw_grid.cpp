#include "widgets/draw_grid.h"

#include "widgets/grid_navigation.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <vector>

namespace {

const QColor gridLineColor(192, 192, 192);

QImage whiteImage(QSize size)
{
    if (size.isEmpty())
        return {};
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Nearest source pixel for each target pixel, sampled at pixel centres.
int sourceIndex(int target, int targetLength, int sourceStart, int sourceLength)
{
    return sourceStart + int((2LL * target + 1) * sourceLength / (2LL * targetLength));
}

} // namespace

DrawGrid::DrawGrid(QWidget* parent) : QWidget(parent), surface_(whiteImage(size()))
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int DrawGrid::columnCount() const
{
    return columnCount_;
}
int DrawGrid::rowCount() const
{
    return rowCount_;
}

void DrawGrid::setColumnCount(int count)
{
    columnCount_ = std::max(1, count);
    current_.rx() = std::min(current_.x(), columnCount_ - 1);
    update();
}

void DrawGrid::setRowCount(int count)
{
    rowCount_ = std::max(1, count);
    current_.ry() = std::min(current_.y(), rowCount_ - 1);
    update();
}

int DrawGrid::cellWidth() const
{
    return cellWidth_;
}
int DrawGrid::cellHeight() const
{
    return cellHeight_;
}

void DrawGrid::setCellWidth(int width)
{
    cellWidth_ = std::max(0, width);
    update();
}

void DrawGrid::setCellHeight(int height)
{
    cellHeight_ = std::max(0, height);
    update();
}

QRect DrawGrid::cellRect(int column, int row) const
{
    if (!contains({column, row}))
        return {};
    return {column * (cellWidth_ + 1), row * (cellHeight_ + 1), cellWidth_, cellHeight_};
}

int DrawGrid::currentColumn() const
{
    return current_.x();
}
int DrawGrid::currentRow() const
{
    return current_.y();
}

void DrawGrid::setCurrentCell(int column, int row)
{
    if (contains({column, row}))
        current_ = {column, row};
}

void DrawGrid::setSelectCellHandler(std::function<void(int column, int row)> handler)
{
    selectCellHandler_ = std::move(handler);
}

void DrawGrid::paintCell(int column, int row, const QImage& source, const QRect& sourceRect)
{
    fitSurfaceToWidget();
    const QRect target = cellRect(column, row);
    const QRect visible = target & surface_.rect();
    if (sourceRect.isEmpty() || source.isNull() || visible.isEmpty())
        return;
    const QImage& pixels = opaqueSource(source);

    std::vector<int> sourceColumns(visible.width());
    for (int x = visible.left(); x <= visible.right(); ++x)
        sourceColumns[x - visible.left()] =
            sourceIndex(x - target.left(), target.width(), sourceRect.left(), sourceRect.width());

    const int sourceWidth = pixels.width();
    uchar* surfaceBits = surface_.bits();
    const qsizetype surfaceLine = surface_.bytesPerLine();
    for (int y = visible.top(); y <= visible.bottom(); ++y) {
        const int sourceRow =
            sourceIndex(y - target.top(), target.height(), sourceRect.top(), sourceRect.height());
        if (sourceRow < 0 || sourceRow >= pixels.height())
            continue;
        const auto* in = reinterpret_cast<const QRgb*>(pixels.constScanLine(sourceRow));
        auto* out = reinterpret_cast<QRgb*>(surfaceBits + y * surfaceLine) + visible.left();
        for (int i = 0; i < visible.width(); ++i) {
            const int sourceColumn = sourceColumns[i];
            if (sourceColumn >= 0 && sourceColumn < sourceWidth)
                out[i] = in[sourceColumn] | 0xff000000u;
        }
    }
    update(visible);
}

const QImage& DrawGrid::surface() const
{
    fitSurfaceToWidget();
    return surface_;
}

void DrawGrid::clearSurface()
{
    fitSurfaceToWidget();
    if (!surface_.isNull())
        surface_.fill(Qt::white);
    update();
}

void DrawGrid::setVisible(bool visible)
{
    if (!visible && !isHidden())
        hiddenSinceShown_ = true;
    if (visible)
        emptySurfaceIfShownAgain();
    QWidget::setVisible(visible);
}

void DrawGrid::paintEvent(QPaintEvent* event)
{
    fitSurfaceToWidget();
    QPainter painter(this);
    const QRect exposed = event->rect();
    if (!surface_.rect().contains(exposed))
        painter.fillRect(exposed, Qt::white);
    painter.drawImage(exposed.topLeft(), surface_, exposed & surface_.rect());

    const int columnStep = cellWidth_ + 1;
    const int rowStep = cellHeight_ + 1;
    const int gridRight = columnCount_ * columnStep - 1;
    const int gridBottom = rowCount_ * rowStep - 1;
    const QRect lines = exposed & QRect(QPoint(0, 0), QPoint(gridRight, gridBottom));
    if (lines.isEmpty())
        return;
    const int lastColumn = std::min(columnCount_ - 1, lines.right() / columnStep);
    for (int column = lines.left() / columnStep; column <= lastColumn; ++column) {
        const int x = column * columnStep + cellWidth_;
        if (x >= lines.left() && x <= lines.right())
            painter.fillRect(QRect(x, lines.top(), 1, lines.height()), gridLineColor);
    }
    const int lastRow = std::min(rowCount_ - 1, lines.bottom() / rowStep);
    for (int row = lines.top() / rowStep; row <= lastRow; ++row) {
        const int y = row * rowStep + cellHeight_;
        if (y >= lines.top() && y <= lines.bottom())
            painter.fillRect(QRect(lines.left(), y, lines.width(), 1), gridLineColor);
    }
}

void DrawGrid::resizeEvent(QResizeEvent*)
{
    fitSurfaceToWidget();
}

void DrawGrid::fitSurfaceToWidget() const
{
    if (surface_.size() == size())
        return;
    // Keep what the handlers painted wherever it still fits.
    QImage resized = whiteImage(size());
    if (!resized.isNull() && !surface_.isNull()) {
        QPainter painter(&resized);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, surface_);
    }
    surface_ = resized;
}

void DrawGrid::showEvent(QShowEvent* event)
{
    // A minimised window coming back is no new show of the grid.
    if (!event->spontaneous())
        emptySurfaceIfShownAgain();
}

void DrawGrid::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous())
        hiddenSinceShown_ = true;
}

void DrawGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || event->modifiers().testFlag(Qt::ShiftModifier))
        return;
    if (const auto cell = cellAt(event->position().toPoint()))
        selectCell(*cell);
}

void DrawGrid::mouseDoubleClickEvent(QMouseEvent*)
{
    // The second press of a double click selects nothing: its first press did.
}

void DrawGrid::keyPressEvent(QKeyEvent* event)
{
    const int pageRows = height() / (cellHeight_ + 1);
    const auto target = keyMoveTarget(event->key(), event->modifiers(), current_,
                                      QRect(0, 0, columnCount_, rowCount_), pageRows);
    if (!target) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (*target != current_)
        selectCell(*target);
}

std::optional<QPoint> DrawGrid::cellAt(QPoint position) const
{
    // A grid line belongs to the cell on its left or above it.
    if (position.x() < 0 || position.y() < 0)
        return std::nullopt;
    const QPoint cell(position.x() / (cellWidth_ + 1), position.y() / (cellHeight_ + 1));
    if (!contains(cell))
        return std::nullopt;
    return cell;
}

bool DrawGrid::contains(QPoint cell) const
{
    return cell.x() >= 0 && cell.y() >= 0 && cell.x() < columnCount_ && cell.y() < rowCount_;
}

void DrawGrid::selectCell(QPoint cell)
{
    if (selectHandlerAllows(selectCellHandler_, cell) && contains(cell))
        current_ = cell;
}

void DrawGrid::emptySurfaceIfShownAgain()
{
    if (!hiddenSinceShown_)
        return;
    hiddenSinceShown_ = false;
    clearSurface();
}

const QImage& DrawGrid::opaqueSource(const QImage& source)
{
    if (source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32)
        return source;
    if (convertedSource_.isNull() || convertedSourceKey_ != source.cacheKey()) {
        convertedSource_ = source.convertToFormat(QImage::Format_RGB32);
        convertedSourceKey_ = source.cacheKey();
    }
    return convertedSource_;
}
