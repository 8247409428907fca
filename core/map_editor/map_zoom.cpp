#include "core/map_editor/map_zoom.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

int zoomedIn(int percent)
{
    const auto* next = std::upper_bound(std::begin(kZoomSteps), std::end(kZoomSteps), percent);
    return next == std::end(kZoomSteps) ? std::max(percent, kZoomSteps[std::size(kZoomSteps) - 1])
                                        : *next;
}

int zoomedOut(int percent)
{
    const auto* below = std::lower_bound(std::begin(kZoomSteps), std::end(kZoomSteps), percent);
    return below == std::begin(kZoomSteps) ? std::min(percent, kZoomSteps[0]) : *(below - 1);
}

int shownLength(int mapLength, int percent)
{
    return int(qint64(mapLength) * percent / 100);
}

QSize shownSize(QSize mapSize, int percent)
{
    return {shownLength(mapSize.width(), percent), shownLength(mapSize.height(), percent)};
}

namespace {

qint64 floorDivision(qint64 a, qint64 b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

qint64 ceilDivision(qint64 a, qint64 b)
{
    return -floorDivision(-a, b);
}

// The first and the last map pixel that the shown pixel shows: map pixel m shows on the shown
// pixels from shownLength(m) up to shownLength(m + 1), none when the two are equal.
int firstMapPixelAt(int shown, int percent)
{
    return int(ceilDivision(qint64(shown) * 100, percent));
}

int lastMapPixelAt(int shown, int percent)
{
    return int(ceilDivision((qint64(shown) + 1) * 100, percent) - 1);
}

} // namespace

// The last: zoomed in the only one, zoomed out the one whose span holds the shown pixel, as a
// picture scaled down by nearest pixel shows it there.
int mapPixelAt(int shown, int percent)
{
    return lastMapPixelAt(shown, percent);
}

QPoint mapPixelAt(QPoint shown, int percent)
{
    return {mapPixelAt(shown.x(), percent), mapPixelAt(shown.y(), percent)};
}

QRect mapPixelsShownIn(const QRect& shown, int percent)
{
    if (shown.isEmpty())
        return {};
    const auto first = [percent](int at) {
        return std::min(firstMapPixelAt(at, percent), lastMapPixelAt(at, percent));
    };
    return QRect(
        QPoint(first(shown.left()), first(shown.top())),
        QPoint(lastMapPixelAt(shown.right(), percent), lastMapPixelAt(shown.bottom(), percent)));
}

QRect shownPixelsOf(const QRect& mapPixels, int percent)
{
    if (mapPixels.isEmpty())
        return {};
    return QRect(
        QPoint(shownLength(mapPixels.left(), percent), shownLength(mapPixels.top(), percent)),
        QPoint(shownLength(mapPixels.right() + 1, percent) - 1,
               shownLength(mapPixels.bottom() + 1, percent) - 1));
}

// By nearest pixel, the rule's, line by line: a line of the picture is gathered through a table
// of its pixels made once, and zoomed in, each line after the first of the same map line is a
// copy of the line above.
void zoomPicture(const QImage& picture, QPoint origin, const QRect& shown, int percent,
                 QImage& zoomed)
{
    const QImage::Format given = picture.format();
    const bool wordPixels = given == QImage::Format_RGB32 || given == QImage::Format_ARGB32 ||
                            given == QImage::Format_ARGB32_Premultiplied;
    const QImage pixels = wordPixels
                              ? picture
                              : picture.convertToFormat(picture.hasAlphaChannel()
                                                            ? QImage::Format_ARGB32_Premultiplied
                                                            : QImage::Format_RGB32);
    if (zoomed.size() != shown.size() || zoomed.format() != pixels.format())
        zoomed = QImage(shown.size(), pixels.format());
    if (zoomed.isNull() || pixels.isNull())
        return;
    std::vector<int> columns(std::size_t(shown.width()));
    for (int x = 0; x < shown.width(); ++x)
        columns[std::size_t(x)] =
            std::clamp(mapPixelAt(shown.left() + x, percent) - origin.x(), 0, pixels.width() - 1);
    const std::size_t lineBytes = std::size_t(shown.width()) * sizeof(QRgb);
    int previous = -1;
    for (int y = 0; y < shown.height(); ++y) {
        const int line =
            std::clamp(mapPixelAt(shown.top() + y, percent) - origin.y(), 0, pixels.height() - 1);
        auto* out = reinterpret_cast<QRgb*>(zoomed.scanLine(y));
        if (line == previous) {
            std::memcpy(out, zoomed.constScanLine(y - 1), lineBytes);
            continue;
        }
        const auto* in = reinterpret_cast<const QRgb*>(pixels.constScanLine(line));
        for (std::size_t x = 0; x < columns.size(); ++x)
            out[x] = in[columns[x]];
        previous = line;
    }
}

MapEditorZoom& mapEditorZoom()
{
    static MapEditorZoom zoom;
    return zoom;
}
