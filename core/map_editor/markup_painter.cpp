#include "core/map_editor/markup_painter.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr QImage::Format kCanvasFormat = QImage::Format_RGB32;

// The hatch's lines lie this many pixels apart along a row.
constexpr int kHatchSpacing = 8;

// The counts of the map grid as far as the cell table reaches.
int withinCellTable(int count)
{
    return std::clamp(count, 0, kTableSize);
}

// Marks may lie far outside the canvas; beyond a few pixels of its edges nothing of them
// shows, so their coordinates are brought that close before any arithmetic.
int nearCanvas(std::int32_t value, int extent)
{
    return std::clamp(value, -8, extent + 8);
}

// Draws marks onto the canvas picture in the mark styles: a black pen one pixel wide, a
// black backward-diagonal hatch whose gaps leave the picture as it was, and black labels
// without a background.
class MarkPainter
{
public:
    MarkPainter(QImage& picture, int fontSize) : picture_(prepared(picture)), painter_(&picture_)
    {
        painter_.setPen(QPen(Qt::black, 1));
        painter_.setBrush(QBrush(Qt::black, Qt::BDiagPattern));
        painter_.setBackgroundMode(Qt::TransparentMode);
        QFont font(QStringLiteral("MS Sans Serif"));
        if (fontSize > 0)
            font.setPointSize(fontSize);
        // Crisp black labels, as a bitmap font gives them.
        font.setStyleStrategy(QFont::NoAntialias);
        painter_.setFont(font);
        ascent_ = painter_.fontMetrics().ascent();
    }

    // The rectangle between two corners in either order: its outline runs along the smaller
    // corner's row and column and stops one pixel short of the larger one's; the hatch fills
    // the inside. A rectangle without width or height draws nothing.
    void rectangle(const Rect& rect)
    {
        const int x1 = nearCanvas(rect.left, picture_.width());
        const int x2 = nearCanvas(rect.right, picture_.width());
        const int y1 = nearCanvas(rect.top, picture_.height());
        const int y2 = nearCanvas(rect.bottom, picture_.height());
        if (x1 == x2 || y1 == y2)
            return;
        const QRect outline(QPoint(std::min(x1, x2), std::min(y1, y2)),
                            QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
        hatch(outline.adjusted(1, 1, -1, -1));
        painter_.setBrush(Qt::NoBrush);
        // drawRect covers one pixel more than the size it is given in each direction.
        painter_.drawRect(outline.adjusted(0, 0, -1, -1));
        painter_.setBrush(QBrush(Qt::black, Qt::BDiagPattern));
    }

    // The small circle in the box from (x − 2, y − 2) to (x + 2, y + 2).
    void pointMark(Point at)
    {
        const int x = nearCanvas(at.x, picture_.width());
        const int y = nearCanvas(at.y, picture_.height());
        painter_.drawEllipse(QRect(x - 2, y - 2, 3, 3));
    }

    // Text whose top-left corner stands at the point.
    void label(Point at, const QString& text)
    {
        // Text that starts far left of or above the canvas still shows its end.
        const int x = std::clamp(at.x, -10000, picture_.width() + 8);
        const int y = std::clamp(at.y, -10000, picture_.height() + 8);
        painter_.drawText(QPoint(x, y + ascent_), text);
    }

private:
    static QImage& prepared(QImage& picture)
    {
        if (picture.format() != kCanvasFormat)
            picture.convertTo(kCanvasFormat);
        return picture;
    }

    // Black on the pixels of the area where x + y is a multiple of the spacing: lines rising
    // from lower left to upper right, the same for every mark wherever it lies.
    void hatch(QRect area)
    {
        area &= picture_.rect();
        if (area.isEmpty())
            return;
        uchar* const bits = picture_.bits();
        const qsizetype stride = picture_.bytesPerLine();
        for (int y = area.top(); y <= area.bottom(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
            const int offset = (area.left() + y) % kHatchSpacing;
            const int first = area.left() + (kHatchSpacing - offset) % kHatchSpacing;
            for (int x = first; x <= area.right(); x += kHatchSpacing)
                line[x] = qRgb(0, 0, 0);
        }
    }

    QImage& picture_;
    QPainter painter_;
    int ascent_ = 0;
};

QRect sourceRect(const Rect& tile)
{
    return QRect(QPoint(tile.left, tile.top), QPoint(tile.right - 1, tile.bottom - 1));
}

Point cornerOf(const Rect& rect)
{
    return {rect.left, rect.top};
}

void drawStateMarks(MarkPainter& marks, const MapEditorState& state)
{
    const int obstacles = std::clamp(state.obstacleCount, 0, kLastMarkEntry);
    for (int i = 1; i <= obstacles; ++i) {
        const Rect& obstacle = state.obstacleRects[i];
        marks.rectangle(obstacle);
        marks.label(labelPosition(cornerOf(obstacle)), obstacleLabel(i));
    }
    const int guards = std::clamp(state.guardCount, 0, kLastMarkEntry);
    for (int i = 1; i <= guards; ++i) {
        const Point guard = cornerOf(state.guardPoints[i]);
        marks.pointMark(guard);
        marks.label(labelPosition(guard), guardLabel(i));
    }
    const Point entry = cornerOf(state.entryPoint);
    marks.pointMark(entry);
    marks.label(labelPosition(entry), entryLabel());
    marks.rectangle(state.exitRect);
    marks.label(labelPosition(cornerOf(state.exitRect)), exitLabel());
}

} // namespace

void MarkupPainter::repaint(QImage& picture, QSize canvasSize, const MapEditorState& state,
                            const MarkupMap& map)
{
    if (canvasSize.isEmpty()) {
        picture = QImage();
        return;
    }
    if (picture.size() != canvasSize || picture.format() != kCanvasFormat)
        picture = QImage(canvasSize, kCanvasFormat);
    if (!layerIsCurrent(canvasSize, state, map))
        renderLayer(canvasSize, state, map);

    std::copy_n(layer_.constBits(), layer_.sizeInBytes(), picture.bits());
    MarkPainter marks(picture, state.markFontSize);
    drawStateMarks(marks, state);
}

bool MarkupPainter::layerIsCurrent(QSize canvasSize, const MapEditorState& state,
                                   const MarkupMap& map) const
{
    const int columns = withinCellTable(map.columns);
    const int rows = withinCellTable(map.rows);
    if (layer_.size() != canvasSize || sheet_.cacheKey() != map.sheetPicture.cacheKey() ||
        columns != columns_ || rows != rows_ || state.tileWidth != tileWidth_ ||
        state.tileHeight != tileHeight_ || state.tileRects != tileRects_)
        return false;
    for (int c = 0; c < columns; ++c)
        if (!std::equal(state.mapCells[c], state.mapCells[c] + rows,
                        cells_.begin() + std::ptrdiff_t(c) * rows))
            return false;
    return true;
}

// The background with the black line along its top and left edges, then every cell's tile
// at its place, copied from the sheet picture and stretched to the tile size.
void MarkupPainter::renderLayer(QSize canvasSize, const MapEditorState& state, const MarkupMap& map)
{
    columns_ = withinCellTable(map.columns);
    rows_ = withinCellTable(map.rows);
    sheet_ = map.sheetPicture;
    tileWidth_ = state.tileWidth;
    tileHeight_ = state.tileHeight;
    tileRects_ = state.tileRects;
    cells_.clear();
    for (int c = 0; c < columns_; ++c)
        cells_.insert(cells_.end(), state.mapCells[c], state.mapCells[c] + rows_);

    layer_ = QImage(canvasSize, kCanvasFormat);
    layer_.fill(kCanvasBackground);
    QPainter painter(&layer_);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(0, 0, canvasSize.width() - 1, 0);
    painter.drawLine(0, 0, 0, canvasSize.height() - 1);
    if (tileWidth_ <= 0 || tileHeight_ <= 0)
        return;

    // A quarter of a million cells may show up to 400 tiles. A tile whose rectangle has the tile
    // size is copied from the sheet a line at a time; one of another size is stretched once and
    // then copied the same way. A tile whose rectangle leaves the sheet, or any tile of a sheet
    // with transparent parts, shows what lies under it, so such a tile is drawn into each of
    // its cells.
    const QSize tileSize(tileWidth_, tileHeight_);
    const bool opaqueSheet = !sheet_.hasAlphaChannel();
    const QImage sheetPixels = !opaqueSheet || sheet_.format() == kCanvasFormat
                                   ? sheet_
                                   : sheet_.convertToFormat(kCanvasFormat);
    struct TilePixels
    {
        const QImage* image = nullptr; // null: drawn into each cell
        QPoint origin;                 // of the tile's pixels in that image
    };
    std::vector<std::optional<TilePixels>> tiles(kTableSize);
    std::vector<QImage> stretched(kTableSize);
    const auto pixelsOf = [&](int tile) -> const TilePixels& {
        std::optional<TilePixels>& pixels = tiles[tile];
        if (pixels)
            return *pixels;
        pixels.emplace();
        const QRect source = sourceRect(state.tileRects[tile]);
        if (!opaqueSheet || !sheetPixels.rect().contains(source))
            return *pixels;
        if (source.size() == tileSize) {
            *pixels = {&sheetPixels, source.topLeft()};
            return *pixels;
        }
        stretched[tile] = QImage(tileSize, kCanvasFormat);
        QPainter tilePainter(&stretched[tile]);
        tilePainter.drawImage(QRect(QPoint(0, 0), tileSize), sheet_, source);
        *pixels = {&stretched[tile], QPoint(0, 0)};
        return *pixels;
    };

    const QRect canvas = layer_.rect();
    uchar* const layerBits = layer_.bits();
    const qsizetype layerLine = layer_.bytesPerLine();
    for (int c = 0; c < columns_; ++c) {
        for (int r = 0; r < rows_; ++r) {
            const int tile = state.mapCells[c][r];
            if (tile < 0 || tile >= kTableSize)
                continue;
            const Rect& source = state.tileRects[tile];
            if (source.right <= source.left || source.bottom <= source.top)
                continue;
            const QRect target(QPoint(tileWidth_ * c, tileHeight_ * r), tileSize);
            const QRect visible = target & canvas;
            if (visible.isEmpty())
                continue;
            const TilePixels& pixels = pixelsOf(tile);
            if (!pixels.image) {
                painter.drawImage(target, sheet_, sourceRect(source));
                continue;
            }
            const int fromX = pixels.origin.x() + visible.left() - target.left();
            const int fromY = pixels.origin.y() + visible.top() - target.top();
            const std::size_t lineBytes = std::size_t(visible.width()) * sizeof(QRgb);
            for (int y = 0; y < visible.height(); ++y)
                std::memcpy(
                    layerBits + (visible.top() + y) * layerLine + visible.left() * sizeof(QRgb),
                    pixels.image->constScanLine(fromY + y) + fromX * sizeof(QRgb), lineBytes);
        }
    }
}

void drawMarks(QImage& picture, const MarkupDrawing& drawing, int fontSize)
{
    if (picture.isNull())
        return;
    MarkPainter marks(picture, fontSize);
    if (drawing.pressMark)
        marks.pointMark(*drawing.pressMark);
    if (drawing.rectangle)
        marks.rectangle(*drawing.rectangle);
    if (drawing.label)
        marks.label(drawing.label->at, drawing.label->text);
}
