#include "core/map_editor/markup_painter.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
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

// Draws marks onto the canvas picture in the mark styles: a black pen one pixel wide, a
// black backward-diagonal hatch whose gaps leave the picture as it was, and black labels
// without a background. The picture may hold only a part of the canvas, whose top-left corner
// lies at origin; marks are given in the canvas's pixels.
class MarkPainter
{
public:
    MarkPainter(QImage& picture, int fontSize, QPoint origin)
        : picture_(prepared(picture)), shown_(picture_.rect().translated(origin)),
          painter_(&picture_)
    {
        painter_.translate(-origin);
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
        lineHeight_ = painter_.fontMetrics().height();
    }

    // The rectangle between two corners in either order: its outline runs along the smaller
    // corner's row and column and stops one pixel short of the larger one's; the hatch fills
    // the inside. A rectangle without width or height draws nothing.
    void rectangle(const Rect& rect)
    {
        const int x1 = nearAcross(rect.left);
        const int x2 = nearAcross(rect.right);
        const int y1 = nearDown(rect.top);
        const int y2 = nearDown(rect.bottom);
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
        const int x = nearAcross(at.x);
        const int y = nearDown(at.y);
        painter_.drawEllipse(QRect(x - 2, y - 2, 3, 3));
    }

    // The line from one point to the other, a pixel for each column it crosses (or each row,
    // when it runs more down than across), the pixel of each column or row worked out from the
    // line alone: a part of the canvas drawn alone shows what the whole does, and a line reaching
    // far off the part costs only the pixels it has in it.
    void line(Point from, Point to)
    {
        const std::int64_t dx = std::int64_t(to.x) - from.x;
        const std::int64_t dy = std::int64_t(to.y) - from.y;
        const bool across = std::abs(dx) >= std::abs(dy);
        const std::int64_t steps = across ? dx : dy;
        if (steps == 0) {
            pixel(from.x, from.y);
            return;
        }
        const double slope = double(across ? dy : dx) / double(steps);
        const std::int64_t start = across ? from.x : from.y;
        const std::int64_t end = across ? to.x : to.y;
        const std::int64_t lowest = across ? shown_.left() : shown_.top();
        const std::int64_t highest = across ? shown_.right() : shown_.bottom();
        const std::int64_t first = std::max(std::min(start, end), lowest);
        const std::int64_t last = std::min(std::max(start, end), highest);
        for (std::int64_t along = first; along <= last; ++along) {
            const std::int64_t aside =
                (across ? from.y : from.x) +
                std::int64_t(std::floor(double(along - start) * slope + 0.5));
            if (across)
                pixel(along, aside);
            else
                pixel(aside, along);
        }
    }

    // The end of a route: a small cross over the box from (x − 2, y − 2) to (x + 2, y + 2).
    void routeEnd(Point at)
    {
        for (int step = -2; step <= 2; ++step) {
            pixel(std::int64_t(at.x) + step, std::int64_t(at.y) + step);
            pixel(std::int64_t(at.x) + step, std::int64_t(at.y) - step);
        }
    }

    // Text whose top-left corner stands at the point.
    void label(Point at, const QString& text)
    {
        // Text that starts far left of or above the canvas still shows its end.
        const int x = std::clamp(at.x, shown_.left() - 10000, shown_.right() + 9);
        const int y = std::clamp(at.y, shown_.top() - 10000, shown_.bottom() + 9);
        if (!reachesShownPart(x, y, text))
            return;
        painter_.drawText(QPoint(x, y + ascent_), text);
    }

private:
    // Whether text from (x, y) on may leave a pixel in the part shown. Laying the text out costs
    // about as much as drawing it, so the lines of text above or below the part and text
    // beginning right of it are told apart first; a glyph may reach a little past its line and
    // its advance, hence the margin of a line's height around the text.
    bool reachesShownPart(int x, int y, const QString& text)
    {
        const int margin = lineHeight_;
        if (y + lineHeight_ + margin < shown_.top() || y - margin > shown_.bottom() ||
            x - margin > shown_.right())
            return false;
        if (x + margin >= shown_.left())
            return true;
        return x + painter_.fontMetrics().horizontalAdvance(text) + margin >= shown_.left();
    }

    // Marks may lie far outside the part shown; beyond a few pixels of its edges nothing of
    // them shows, so their coordinates are brought that close before any arithmetic.
    int nearAcross(std::int32_t x) const
    {
        return std::clamp(x, shown_.left() - 8, shown_.right() + 9);
    }
    int nearDown(std::int32_t y) const
    {
        return std::clamp(y, shown_.top() - 8, shown_.bottom() + 9);
    }

    // A black pixel of the canvas, where the part shown has it.
    void pixel(std::int64_t x, std::int64_t y)
    {
        if (x < shown_.left() || x > shown_.right() || y < shown_.top() || y > shown_.bottom())
            return;
        auto* line = reinterpret_cast<QRgb*>(picture_.scanLine(int(y - shown_.top())));
        line[x - shown_.left()] = qRgb(0, 0, 0);
    }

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
        area &= shown_;
        if (area.isEmpty())
            return;
        uchar* const bits = picture_.bits();
        const qsizetype stride = picture_.bytesPerLine();
        for (int y = area.top(); y <= area.bottom(); ++y) {
            auto* line =
                reinterpret_cast<QRgb*>(bits + (y - shown_.top()) * stride) - shown_.left();
            // x + y of the canvas, wherever the part shown begins; both are at least 0 here.
            const int offset = (area.left() + y) % kHatchSpacing;
            const int first = area.left() + (kHatchSpacing - offset) % kHatchSpacing;
            for (int x = first; x <= area.right(); x += kHatchSpacing)
                line[x] = qRgb(0, 0, 0);
        }
    }

    QImage& picture_;
    QRect shown_; // the picture's place on the canvas
    QPainter painter_;
    int ascent_ = 0;
    int lineHeight_ = 0;
};

// Copies a line of pixels. The lines of a tile are short, so the common tile widths get a copy
// whose length the compiler knows, made without a call.
void copyPixels(QRgb* to, const QRgb* from, int count)
{
    switch (count) {
    case 8:
        std::memcpy(to, from, 8 * sizeof(QRgb));
        return;
    case 16:
        std::memcpy(to, from, 16 * sizeof(QRgb));
        return;
    case 32:
        std::memcpy(to, from, 32 * sizeof(QRgb));
        return;
    default:
        std::memcpy(to, from, std::size_t(count) * sizeof(QRgb));
    }
}

QRect sourceRect(const Rect& tile)
{
    return QRect(QPoint(tile.left, tile.top), QPoint(tile.right - 1, tile.bottom - 1));
}

Point cornerOf(const Rect& rect)
{
    return {rect.left, rect.top};
}

// Every kind's marks, the kinds of one marked or not: each a rectangle or a point's circle, and
// its label at its point or first corner; a mark that walks, the line to where it walks with a
// cross at its end. Marks are drawn in plain black, without smoothing, so the order of the
// kinds changes no pixel.
void drawStateMarks(MarkPainter& marks, const MapEditorState& state)
{
    for (const MarkKind kind : kMarkKinds) {
        const bool rectangle = markKindInfo(kind).shape == MarkShape::rectangle;
        const std::span<const Rect> all = marksOf(state, kind);
        for (std::size_t i = 0; i < all.size(); ++i) {
            const Rect& mark = all[i];
            if (rectangle)
                marks.rectangle(mark);
            else
                marks.pointMark(cornerOf(mark));
            if (const std::optional<Point> route = routeOf(state, kind, i)) {
                marks.line(cornerOf(mark), *route);
                marks.routeEnd(*route);
            }
            marks.label(labelPosition(cornerOf(mark)), markName(kind, int(i) + 1));
        }
    }
}

} // namespace

void MarkupPainter::repaint(QImage& picture, QSize canvasSize, const MapEditorState& state,
                            const MarkupMap& map)
{
    repaint(picture, canvasSize, QRect(QPoint(0, 0), canvasSize), state, map);
}

void MarkupPainter::repaint(QImage& picture, QSize canvasSize, const QRect& shown,
                            const MapEditorState& state, const MarkupMap& map)
{
    const QRect part = shown & QRect(QPoint(0, 0), canvasSize);
    if (part.isEmpty()) {
        picture = QImage();
        return;
    }
    if (picture.size() != part.size() || picture.format() != kCanvasFormat)
        picture = QImage(part.size(), kCanvasFormat);
    renderMap(picture, part, state, map);
    MarkPainter marks(picture, state.markFontSize, part.topLeft());
    drawStateMarks(marks, state);
}

// The background with the black line along the canvas's top and left edges, then the tile of
// every cell that reaches into the part shown, copied from the sheet picture and stretched to
// the tile size. The part is composed a line at a time, the background and the tiles' lines
// together, so that each line of the picture is written while it is at hand: one pass over the
// picture's pixels. Tiles drawn into their cells by a painter (see below) come after.
void MarkupPainter::renderMap(QImage& picture, const QRect& part, const MapEditorState& state,
                              const MarkupMap& map)
{
    const int tileWidth = state.tileWidth;
    const int tileHeight = state.tileHeight;
    const bool withTiles = tileWidth > 0 && tileHeight > 0;
    const int columns = withinCellTable(map.columns);
    const int rows = withinCellTable(map.rows);
    const QImage& sheet = map.sheetPicture;

    // A tile whose rectangle has the tile size is copied from the sheet a line at a time; one
    // of another size is stretched once per repaint and then copied the same way. A tile whose
    // rectangle leaves the sheet, or any tile of a sheet with transparent parts, shows what lies
    // under it, so such a tile is drawn into each of its cells.
    const QSize tileSize(tileWidth, tileHeight);
    const bool opaqueSheet = !sheet.hasAlphaChannel();
    if (withTiles && opaqueSheet && sheet.format() != kCanvasFormat &&
        sheet_.cacheKey() != sheet.cacheKey()) {
        sheet_ = sheet;
        convertedSheet_ = sheet.convertToFormat(kCanvasFormat);
    }
    const QImage& sheetPixels =
        !opaqueSheet || sheet.format() == kCanvasFormat ? sheet : convertedSheet_;
    struct TilePixels
    {
        const QImage* image = nullptr; // null: drawn into each cell
        QPoint origin;                 // of the tile's pixels in that image
    };
    std::vector<std::optional<TilePixels>> tiles(withTiles ? kTableSize : 0);
    std::vector<QImage> stretched(withTiles ? kTableSize : 0);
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
        tilePainter.drawImage(QRect(QPoint(0, 0), tileSize), sheet, source);
        *pixels = {&stretched[tile], QPoint(0, 0)};
        return *pixels;
    };

    // The lines of one tile that a row of cells shows, from the first line in the part on.
    struct TileSpan
    {
        const uchar* from = nullptr; // the tile's first pixel shown, on its first line shown
        qsizetype fromLine = 0;      // bytes from one line of the tile to the next
        int toX = 0;                 // in the picture
        int width = 0;
    };
    std::vector<TileSpan> spans;
    std::vector<QRect> paintedCells; // cells whose tile a painter draws, with their tile
    std::vector<int> paintedTiles;

    // A line of the part as the background shows it, the canvas's left edge included, and the
    // canvas's top line, black.
    const QRgb edge = qRgb(0, 0, 0);
    std::vector<QRgb> blankLine(std::size_t(part.width()), kCanvasBackground.rgb());
    if (part.left() == 0)
        blankLine.front() = edge;
    const std::vector<QRgb> edgeLine(std::size_t(part.width()), edge);
    uchar* const pictureBits = picture.bits();
    const qsizetype pictureLine = picture.bytesPerLine();
    const int firstColumn = withTiles ? part.left() / tileWidth : 0;
    const int lastColumn = withTiles ? std::min(columns - 1, part.right() / tileWidth) : -1;
    const int lastRow = withTiles ? std::min(rows - 1, part.bottom() / tileHeight) : -1;
    int top = part.top();
    while (top <= part.bottom()) {
        // The band of lines of one row of cells, or the lines below the last row.
        const int row = withTiles ? top / tileHeight : 0;
        const bool inRows = withTiles && row <= lastRow;
        const int bottom =
            inRows ? std::min(part.bottom(), (row + 1) * tileHeight - 1) : part.bottom();
        spans.clear();
        for (int c = firstColumn; inRows && c <= lastColumn; ++c) {
            const int tile = state.mapCells[c][row];
            if (tile < 0 || tile >= kTableSize)
                continue;
            const Rect& source = state.tileRects[tile];
            if (source.right <= source.left || source.bottom <= source.top)
                continue;
            const QRect target(QPoint(tileWidth * c, tileHeight * row), tileSize);
            const QRect visible = target & part;
            if (visible.isEmpty())
                continue;
            const TilePixels& pixels = pixelsOf(tile);
            if (!pixels.image) {
                paintedCells.push_back(target);
                paintedTiles.push_back(tile);
                continue;
            }
            const int fromX = pixels.origin.x() + visible.left() - target.left();
            const int fromY = pixels.origin.y() + visible.top() - target.top();
            spans.push_back({pixels.image->constScanLine(fromY) + fromX * sizeof(QRgb),
                             pixels.image->bytesPerLine(), visible.left() - part.left(),
                             visible.width()});
        }
        for (int y = top; y <= bottom; ++y) {
            auto* const line =
                reinterpret_cast<QRgb*>(pictureBits + (y - part.top()) * pictureLine);
            copyPixels(line, y == 0 ? edgeLine.data() : blankLine.data(), part.width());
            const qsizetype tileLine = y - top;
            for (const TileSpan& span : spans)
                copyPixels(line + span.toX,
                           reinterpret_cast<const QRgb*>(span.from + tileLine * span.fromLine),
                           span.width);
        }
        top = bottom + 1;
    }
    if (paintedCells.empty())
        return;
    QPainter painter(&picture);
    painter.translate(-part.topLeft());
    for (std::size_t i = 0; i < paintedCells.size(); ++i)
        painter.drawImage(paintedCells[i], sheet, sourceRect(state.tileRects[paintedTiles[i]]));
}

void drawMarks(QImage& picture, const MarkupDrawing& drawing, int fontSize, QPoint origin)
{
    if (picture.isNull())
        return;
    MarkPainter marks(picture, fontSize, origin);
    if (drawing.pressMark)
        marks.pointMark(*drawing.pressMark);
    if (drawing.rectangle)
        marks.rectangle(*drawing.rectangle);
    if (drawing.label)
        marks.label(drawing.label->at, drawing.label->text);
}
