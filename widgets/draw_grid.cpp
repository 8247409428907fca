#include "widgets/draw_grid.h"

#include "core/map_editor/map_zoom.h"
#include "widgets/grid_navigation.h"
#include "widgets/zoom_wheel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <algorithm>
#include <cstring>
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

// For each pixel along one side of a cell, the source pixel it shows, and the run of them that
// lies inside the source: the mapping only grows, so that run is one piece.
struct SideSamples
{
    std::vector<int> source; // for the covered pixels only
    int first = 0;           // the first covered pixel of the cell's side
};

SideSamples sideSamples(int cellLength, int sourceStart, int sourceLength, int sourceExtent)
{
    SideSamples side;
    for (int target = 0; target < cellLength; ++target) {
        const int index = sourceIndex(target, cellLength, sourceStart, sourceLength);
        if (index < 0) {
            side.first = target + 1;
            continue;
        }
        if (index >= sourceExtent)
            break;
        side.source.push_back(index);
    }
    return side;
}

// Copies the tiles of one row of cells, each w × h pixels, a line of the picture at a time:
// tiles[c], where not null, into the cell whose top-left pixel is at firstLine + c · (w + 1).
// The cells are narrow, so the narrowest and the common tile widths get a copy whose length
// the compiler knows, made without a call and a vector register at a time.
template <int FixedWidth>
void copyLinesOfWidth(const std::vector<const QRgb*>& tiles, QRgb* firstLine, qsizetype pictureLine,
                      int width, int height)
{
    if constexpr (FixedWidth > 0)
        width = FixedWidth;
    const int step = width + 1;
    const int count = int(tiles.size());
    QRgb* line = firstLine;
    for (int y = 0; y < height; ++y, line += pictureLine) {
        const qsizetype tileLine = qsizetype(y) * width;
        QRgb* out = line;
        for (int c = 0; c < count; ++c, out += step) {
            if (const QRgb* in = tiles[c]) {
                if constexpr (FixedWidth > 0)
                    std::memcpy(out, in + tileLine, FixedWidth * sizeof(QRgb));
                else
                    std::memcpy(out, in + tileLine, std::size_t(width) * sizeof(QRgb));
            }
        }
    }
}

void copyCellLines(const std::vector<const QRgb*>& tiles, QRgb* firstLine, qsizetype pictureLine,
                   QSize cell)
{
    const int w = cell.width();
    const int h = cell.height();
    switch (w) {
    case 1:
        return copyLinesOfWidth<1>(tiles, firstLine, pictureLine, w, h);
    case 2:
        return copyLinesOfWidth<2>(tiles, firstLine, pictureLine, w, h);
    case 3:
        return copyLinesOfWidth<3>(tiles, firstLine, pictureLine, w, h);
    case 4:
        return copyLinesOfWidth<4>(tiles, firstLine, pictureLine, w, h);
    case 8:
        return copyLinesOfWidth<8>(tiles, firstLine, pictureLine, w, h);
    case 16:
        return copyLinesOfWidth<16>(tiles, firstLine, pictureLine, w, h);
    case 32:
        return copyLinesOfWidth<32>(tiles, firstLine, pictureLine, w, h);
    default:
        return copyLinesOfWidth<0>(tiles, firstLine, pictureLine, w, h);
    }
}

} // namespace

// A source rectangle as a cell of the grid shows it, stretched to the cell's size nearest pixel
// by nearest pixel, for the part of the cell it covers: pixels whose source lies outside the
// source image keep what the cell showed.
struct DrawGrid::StretchedTile
{
    QRect covered; // in the cell; empty when the tile draws nothing
    std::vector<QRgb> pixels;

    StretchedTile(const QImage& opaque, const QRect& sourceRect, QSize cell)
    {
        if (sourceRect.isEmpty() || cell.isEmpty() || opaque.isNull())
            return;
        const SideSamples across =
            sideSamples(cell.width(), sourceRect.left(), sourceRect.width(), opaque.width());
        const SideSamples down =
            sideSamples(cell.height(), sourceRect.top(), sourceRect.height(), opaque.height());
        covered =
            QRect(across.first, down.first, int(across.source.size()), int(down.source.size()));
        pixels.reserve(std::size_t(covered.width()) * covered.height());
        for (const int sourceRow : down.source) {
            const auto* in = reinterpret_cast<const QRgb*>(opaque.constScanLine(sourceRow));
            for (const int sourceColumn : across.source)
                pixels.push_back(in[sourceColumn] | 0xff000000u);
        }
    }
};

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
    emptyBeyondTheCells();
    update();
}

void DrawGrid::setRowCount(int count)
{
    rowCount_ = std::max(1, count);
    current_.ry() = std::min(current_.y(), rowCount_ - 1);
    emptyBeyondTheCells();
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
    emptyBeyondTheCells();
    update();
}

void DrawGrid::setCellHeight(int height)
{
    cellHeight_ = std::max(0, height);
    emptyBeyondTheCells();
    update();
}

QRect DrawGrid::cellRect(int column, int row) const
{
    if (!contains({column, row}))
        return {};
    const QRect cell(column * (cellWidth_ + 1), row * (cellHeight_ + 1), cellWidth_, cellHeight_);
    const int percent = zoom();
    if (percent == 100)
        return cell;
    return QRect(QPoint(shownLength(cell.left(), percent), shownLength(cell.top(), percent)),
                 QPoint(shownLength(cell.right() + 1, percent) - 1,
                        shownLength(cell.bottom() + 1, percent) - 1));
}

void DrawGrid::setZoom(int percent)
{
    zoom_ = std::clamp(percent, kZoomSteps[0], kZoomSteps[std::size(kZoomSteps) - 1]);
    update();
}

QSize DrawGrid::cellsSize() const
{
    return {columnCount_ * (cellWidth_ + 1), rowCount_ * (cellHeight_ + 1)};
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

void DrawGrid::setCellDragHandler(std::function<void(CellDrag phase, QPoint cell)> handler)
{
    endDrag();
    cellDragHandler_ = std::move(handler);
}

void DrawGrid::setCellFrame(const QRect& cells)
{
    if (cells == cellFrame_)
        return;
    cellFrame_ = cells;
    update();
}

void DrawGrid::setCellSource(CellSource source)
{
    if (source.sheet.format() != QImage::Format_RGB32 &&
        source.sheet.format() != QImage::Format_ARGB32 && !source.sheet.isNull())
        source.sheet = source.sheet.convertToFormat(QImage::Format_RGB32);
    cellSource_ = std::move(source);
    sourceCells_ = QSize(columnCount_, rowCount_);
    cellsShownSince_.clear();
    shownTiles_.assign(cellSource_->sourceRects.size(), std::nullopt);
    surface_ = QImage();
    update();
}

void DrawGrid::updateCell(int column, int row)
{
    const QRect cell = cellRect(column, row);
    if (cell.isEmpty())
        return;
    if (!showsFromSource(column, row))
        cellsShownSince_.insert({column, row});
    update(cell);
}

void DrawGrid::updateCells(std::span<const QPoint> cells)
{
    QRect changed;
    for (const QPoint cell : cells) {
        const QRect shown = cellRect(cell.x(), cell.y());
        if (shown.isEmpty())
            continue;
        if (!showsFromSource(cell.x(), cell.y()))
            cellsShownSince_.insert({cell.x(), cell.y()});
        changed |= shown;
    }
    if (!changed.isEmpty())
        update(changed);
}

bool DrawGrid::showsFromSource(int column, int row) const
{
    return (column < sourceCells_.width() && row < sourceCells_.height()) ||
           cellsShownSince_.contains({column, row});
}

const DrawGrid::ShownTile& DrawGrid::shownTile(std::int32_t number) const
{
    const QSize cell(cellWidth_, cellHeight_);
    if (stretchedCell_ != cell) {
        shownTiles_.assign(shownTiles_.size(), std::nullopt);
        stretchedCell_ = cell;
    }
    std::optional<ShownTile>& shown = shownTiles_[std::size_t(number)];
    if (!shown) {
        shown.emplace();
        const StretchedTile tile(cellSource_->sheet, cellSource_->sourceRects[number], cell);
        if (!tile.covered.isEmpty()) {
            shown->pixels = QImage(tile.covered.size(), QImage::Format_RGB32);
            shown->offset = tile.covered.topLeft();
            const int width = tile.covered.width();
            for (int y = 0; y < tile.covered.height(); ++y)
                std::copy_n(tile.pixels.data() + qsizetype(y) * width, width,
                            reinterpret_cast<QRgb*>(shown->pixels.scanLine(y)));
        }
    }
    return *shown;
}

// The part of the grid's own (unzoomed) pixels into frame_, at the part's size: white with the
// lines, then the tile of each cell that reaches into the part. The cells that lie wholly in
// the part with a tile covering them, as nearly all do, are copied a line of the frame at a
// time along their row of cells (copyCellLines); the others pixel line by pixel line. No
// painter: a frame costs about two passes over its pixels.
void DrawGrid::composeFromCellSource(const QRect& part, bool withLines) const
{
    if (frame_.size() != part.size())
        frame_ = QImage(part.size(), QImage::Format_RGB32);
    if (frame_.isNull())
        return;
    const QRgb white = qRgb(255, 255, 255);
    const QRgb lineColour = withLines ? gridLineColor.rgb() : white;
    const int columnStep = cellWidth_ + 1;
    const int rowStep = cellHeight_ + 1;
    const QRect lines = part & QRect(0, 0, columnCount_ * columnStep, rowCount_ * rowStep);
    const qsizetype frameLine = frame_.bytesPerLine() / qsizetype(sizeof(QRgb));
    QRgb* const origin = reinterpret_cast<QRgb*>(frame_.bits());
    // The pixel of the grid at (x, y), which lies in the part.
    const auto at = [&](int x, int y) {
        return origin + qsizetype(y - part.top()) * frameLine + (x - part.left());
    };
    // A line of the part is one of three: below the grid, white; across a row of cells, white
    // with the lines between the columns; or the line between two rows. Each is made once and
    // copied, a call a line.
    const auto width = std::size_t(part.width());
    std::vector<QRgb> belowGrid(width, white);
    std::vector<QRgb> acrossCells = belowGrid;
    std::vector<QRgb> betweenRows = belowGrid;
    if (!lines.isEmpty()) {
        const int first = lines.left() - part.left();
        std::fill(betweenRows.begin() + first, betweenRows.begin() + first + lines.width(),
                  lineColour);
        for (int x = lines.left() / columnStep * columnStep + cellWidth_; x <= lines.right();
             x += columnStep)
            if (x >= lines.left())
                acrossCells[std::size_t(x - part.left())] = lineColour;
    }
    for (int y = part.top(); y <= part.bottom(); ++y) {
        const std::vector<QRgb>& pattern = lines.isEmpty() || y > lines.bottom() ? belowGrid
                                           : y % rowStep == cellHeight_          ? betweenRows
                                                                                 : acrossCells;
        std::memcpy(at(part.left(), y), pattern.data(), width * sizeof(QRgb));
    }
    if (!cellSource_->tileAt || cellWidth_ == 0 || cellHeight_ == 0 || lines.isEmpty())
        return;

    const QSize cell(cellWidth_, cellHeight_);
    const int firstColumn = lines.left() / columnStep;
    const int lastColumn = std::min(columnCount_ - 1, lines.right() / columnStep);
    const int firstRow = lines.top() / rowStep;
    const int lastRow = std::min(rowCount_ - 1, lines.bottom() / rowStep);
    // The columns whose cells lie wholly within the part across (none when it is narrower
    // than a cell).
    const int firstWholeColumn = (part.left() + columnStep - 1) / columnStep;
    const int wholeRight = part.right() + 1 - cellWidth_; // the last left edge of a whole cell
    const int lastWholeColumn = wholeRight < 0 ? -1 : std::min(lastColumn, wholeRight / columnStep);
    const auto tileCount = std::int64_t(shownTiles_.size());
    std::vector<const QRgb*> wholeTiles(
        std::size_t(std::max(0, lastWholeColumn - firstWholeColumn + 1)));
    for (int row = firstRow; row <= lastRow; ++row) {
        const int top = row * rowStep;
        const bool wholeRow = top >= part.top() && top + cellHeight_ - 1 <= part.bottom();
        std::fill(wholeTiles.begin(), wholeTiles.end(), nullptr);
        bool anyWhole = false;
        for (int column = firstColumn; column <= lastColumn; ++column) {
            if (!showsFromSource(column, row))
                continue;
            const std::int32_t number = cellSource_->tileAt(column, row);
            if (number < 0 || number >= tileCount)
                continue;
            const ShownTile& tile = shownTile(number);
            if (tile.pixels.isNull())
                continue;
            const bool whole = wholeRow && column >= firstWholeColumn &&
                               column <= lastWholeColumn && tile.offset == QPoint(0, 0) &&
                               tile.pixels.size() == cell;
            if (whole) {
                wholeTiles[std::size_t(column - firstWholeColumn)] =
                    reinterpret_cast<const QRgb*>(tile.pixels.constBits());
                anyWhole = true;
                continue;
            }
            const QRect place(QPoint(column * columnStep, top) + tile.offset, tile.pixels.size());
            const QRect visible = place & part;
            for (int y = visible.top(); y <= visible.bottom(); ++y) {
                const auto* in =
                    reinterpret_cast<const QRgb*>(tile.pixels.constScanLine(y - place.top())) +
                    (visible.left() - place.left());
                std::copy(in, in + visible.width(), at(visible.left(), y));
            }
        }
        if (anyWhole)
            copyCellLines(wholeTiles, at(firstWholeColumn * columnStep, top), frameLine, cell);
    }
}

// The cells and lines that the exposed part (in shown pixels) shows, composed in the grid's
// own pixels a band of lines at a time (so that a large part, zoomed out, needs no large
// picture) and, zoomed, each shown pixel taken from the grid's pixel that a press there finds
// (zoomPicture), so that what shows is what a press finds, and any part drawn alone shows as
// the whole does.
void DrawGrid::drawFromCellSource(QPainter& painter, const QRect& exposed, bool withLines) const
{
    if (exposed.isEmpty())
        return;
    const int percent = zoom();
    // The grid's pixels of the band's shown lines, in the shown columns.
    const auto partOf = [percent](const QRect& shown) {
        return QRect(mapPixelAt(shown.topLeft(), percent),
                     mapPixelAt(shown.bottomRight(), percent));
    };
    // A band holds at most kBandPixels of the grid's pixels, and as many shown.
    constexpr qint64 kBandPixels = 4 << 20;
    const qint64 partWidth = partOf(exposed).width();
    const qint64 shownLinesOfFrame = (kBandPixels / partWidth - 1) * percent / 100;
    const qint64 shownLinesOfZoomed =
        percent == 100 ? shownLinesOfFrame : kBandPixels / exposed.width();
    const int bandHeight = int(
        std::clamp<qint64>(std::min(shownLinesOfFrame, shownLinesOfZoomed), 1, exposed.height()));
    for (int top = exposed.top(); top <= exposed.bottom(); top += bandHeight) {
        const QRect shown(exposed.left(), top, exposed.width(),
                          std::min(bandHeight, exposed.bottom() - top + 1));
        const QRect part = partOf(shown);
        composeFromCellSource(part, withLines);
        if (percent == 100) {
            painter.drawImage(shown.topLeft(), frame_);
            continue;
        }
        zoomPicture(frame_, part.topLeft(), shown, percent, zoomed_);
        painter.drawImage(shown.topLeft(), zoomed_);
    }
}

void DrawGrid::paintCell(int column, int row, const QImage& source, const QRect& sourceRect)
{
    if (cellSource_) {
        if (!sourceRect.isEmpty())
            updateCell(column, row);
        return;
    }
    fitSurfaceToWidget();
    const QRect target = cellRect(column, row);
    if (sourceRect.isEmpty() || source.isNull() || (target & surface_.rect()).isEmpty())
        return;
    const StretchedTile tile(opaqueSource(source), sourceRect, target.size());
    const QRect changed = copyIntoSurface(tile, target.topLeft());
    if (!changed.isEmpty())
        update(changed);
}

// Copies the tile's covered pixels into the cell whose top-left corner is at `at`, as far as
// the surface reaches, and returns the surface's rectangle that changed.
QRect DrawGrid::copyIntoSurface(const StretchedTile& tile, QPoint at)
{
    const QRect place = tile.covered.translated(at);
    const QRect visible = place & surface_.rect();
    if (visible.isEmpty())
        return {};
    const int tileWidth = tile.covered.width();
    const int width = visible.width();
    const QRgb* in = tile.pixels.data() + qsizetype(visible.top() - place.top()) * tileWidth +
                     (visible.left() - place.left());
    const qsizetype surfaceLine = surface_.bytesPerLine() / qsizetype(sizeof(QRgb));
    QRgb* out =
        reinterpret_cast<QRgb*>(surface_.bits()) + visible.top() * surfaceLine + visible.left();
    for (int y = visible.top(); y <= visible.bottom(); ++y) {
        for (int x = 0; x < width; ++x)
            out[x] = in[x];
        in += tileWidth;
        out += surfaceLine;
    }
    return visible;
}

const QImage& DrawGrid::surface() const
{
    if (cellSource_) {
        surface_ = whiteImage(size());
        if (!surface_.isNull()) {
            QPainter painter(&surface_);
            drawFromCellSource(painter, surface_.rect(), false);
        }
        return surface_;
    }
    fitSurfaceToWidget();
    return surface_;
}

void DrawGrid::clearSurface()
{
    if (cellSource_) {
        update();
        return;
    }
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
    QPainter painter(this);
    if (cellSource_) {
        drawFromCellSource(painter, event->rect(), true);
        paintCellFrame(painter);
        return;
    }
    const QRect exposed = event->rect();
    fitSurfaceToWidget();
    if (!surface_.rect().contains(exposed))
        painter.fillRect(exposed, Qt::white);
    painter.drawImage(exposed.topLeft(), surface_, exposed & surface_.rect());
    paintLines(painter, exposed);
    paintCellFrame(painter);
}

// Two pixels wide inside the frame's cells, in the shown pixels, so that it reads at any zoom.
void DrawGrid::paintCellFrame(QPainter& painter) const
{
    const QRect cells = cellFrame_ & QRect(0, 0, columnCount_, rowCount_);
    if (cells.isEmpty())
        return;
    const QRect frame(cellRect(cells.left(), cells.top()).topLeft(),
                      cellRect(cells.right(), cells.bottom()).bottomRight());
    painter.resetTransform();
    painter.setPen(Qt::NoPen);
    const QColor colour(0, 0, 255);
    const int thick = std::min({2, frame.width(), frame.height()});
    painter.fillRect(QRect(frame.left(), frame.top(), frame.width(), thick), colour);
    painter.fillRect(QRect(frame.left(), frame.bottom() - thick + 1, frame.width(), thick), colour);
    painter.fillRect(QRect(frame.left(), frame.top(), thick, frame.height()), colour);
    painter.fillRect(QRect(frame.right() - thick + 1, frame.top(), thick, frame.height()), colour);
}

void DrawGrid::paintLines(QPainter& painter, const QRect& exposed) const
{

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
    if (cellSource_ || surface_.size() == size())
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
    endDrag();
    if (!event->spontaneous())
        hiddenSinceShown_ = true;
}

void DrawGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || event->modifiers().testFlag(Qt::ShiftModifier))
        return;
    const auto cell = cellAt(event->position().toPoint());
    if (!cell)
        return;
    if (cellDragHandler_) {
        endDrag();
        dragCell_ = *cell;
        // The handler is taken by value: it may replace itself while it runs.
        const auto handler = cellDragHandler_;
        handler(CellDrag::press, *cell);
        return;
    }
    selectCell(*cell);
}

void DrawGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragCell_ || !cellDragHandler_)
        return;
    const QPoint cell = cellUnder(event->position().toPoint());
    if (cell == *dragCell_)
        return;
    dragCell_ = cell;
    const auto handler = cellDragHandler_;
    handler(CellDrag::move, cell);
}

void DrawGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !dragCell_)
        return;
    dragCell_ = cellUnder(event->position().toPoint());
    endDrag();
}

// A drag under way ends with a release where the mouse was last.
void DrawGrid::endDrag()
{
    if (!dragCell_)
        return;
    const QPoint cell = *dragCell_;
    dragCell_.reset();
    if (const auto handler = cellDragHandler_)
        handler(CellDrag::release, cell);
}

void DrawGrid::mouseDoubleClickEvent(QMouseEvent*)
{
    // The second press of a double click selects nothing: its first press did.
}

void DrawGrid::keyPressEvent(QKeyEvent* event)
{
    QScrollArea* area = scrollArea();
    // A page is what the area shows, at the grid's zoom.
    const int rows = pageRowCount(area ? area->viewport()->height() : height(), 0, rowCount_,
                                  [this](int row) { return cellRect(0, row).bottom() + 1; });
    const auto target = keyMoveTarget(event->key(), event->modifiers(), current_,
                                      QRect(0, 0, columnCount_, rowCount_), rows);
    if (!target) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (*target != current_)
        selectCell(*target);
    if (area) {
        const QRect cell = cellRect(current_.x(), current_.y());
        area->ensureVisible(cell.center().x(), cell.center().y(), cell.width() / 2 + 1,
                            cell.height() / 2 + 1);
    }
}

QScrollArea* DrawGrid::scrollArea() const
{
    // The area's widget sits in the area's viewport.
    QWidget* viewport = parentWidget();
    auto* area = qobject_cast<QScrollArea*>(viewport ? viewport->parentWidget() : nullptr);
    return area && area->widget() == this ? area : nullptr;
}

std::optional<QPoint> DrawGrid::cellAt(QPoint position) const
{
    // A grid line belongs to the cell on its left or above it.
    if (position.x() < 0 || position.y() < 0)
        return std::nullopt;
    position = mapPixelAt(position, zoom());
    const QPoint cell(position.x() / (cellWidth_ + 1), position.y() / (cellHeight_ + 1));
    if (!contains(cell))
        return std::nullopt;
    return cell;
}

QPoint DrawGrid::cellUnder(QPoint position) const
{
    const QPoint pixel = mapPixelAt(position, zoom());
    const auto cellOf = [](int at, int step) {
        return at >= 0 ? at / step : -((-at + step - 1) / step);
    };
    return {cellOf(pixel.x(), cellWidth_ + 1), cellOf(pixel.y(), cellHeight_ + 1)};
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

void DrawGrid::emptyBeyondTheCells()
{
    if (cellSource_) {
        // What falls outside the cells is forgotten, so cells gained later show empty.
        sourceCells_ = sourceCells_.boundedTo(QSize(columnCount_, rowCount_));
        std::erase_if(cellsShownSince_, [this](const std::pair<int, int>& cell) {
            return cell.first >= columnCount_ || cell.second >= rowCount_;
        });
        return;
    }
    fitSurfaceToWidget();
    if (surface_.isNull())
        return;
    const int cellsRight = columnCount_ * (cellWidth_ + 1);
    const int cellsBottom = rowCount_ * (cellHeight_ + 1);
    QPainter painter(&surface_);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (cellsRight < surface_.width())
        painter.fillRect(QRect(cellsRight, 0, surface_.width() - cellsRight, surface_.height()),
                         Qt::white);
    if (cellsBottom < surface_.height())
        painter.fillRect(QRect(0, cellsBottom, surface_.width(), surface_.height() - cellsBottom),
                         Qt::white);
}

void DrawGrid::emptySurfaceIfShownAgain()
{
    if (!hiddenSinceShown_ || cellSource_)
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

void DrawGrid::wheelEvent(QWheelEvent* event)
{
    // Ctrl+wheel zooms; the plain wheel is the scroll area's.
    const int turn = zoomWheelTurn(*event);
    if (turn == 0) {
        event->ignore();
        return;
    }
    emit zoomWheeled(turn);
    event->accept();
}
