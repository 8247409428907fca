#include "core/map_editor/map_zoom.h"

#include <algorithm>
#include <iterator>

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

MapEditorZoom& mapEditorZoom()
{
    static MapEditorZoom zoom;
    return zoom;
}
