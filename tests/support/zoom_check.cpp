#include "support/zoom_check.h"

#include "core/map_editor/map_zoom.h"

#include <QPixmap>
#include <QScreen>
#include <QWidget>

QString zoomedMismatches(const QImage& shown, QPoint at, int percent,
                         const std::function<QRgb(QPoint mapPixel)>& mapPixel)
{
    const QImage pixels = shown.convertToFormat(QImage::Format_RGB32);
    qint64 count = 0;
    QString first;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            const QPoint shownPixel = at + QPoint(x, y);
            const QPoint found = mapPixelAt(shownPixel, percent);
            const QRgb expected = mapPixel(found) | 0xff000000u;
            if ((line[x] | 0xff000000u) == expected)
                continue;
            if (count++ == 0)
                first = QStringLiteral("shown pixel (%1, %2) shows %3, map pixel (%4, %5) is %6")
                            .arg(shownPixel.x())
                            .arg(shownPixel.y())
                            .arg(line[x] & 0xffffff, 6, 16, QLatin1Char('0'))
                            .arg(found.x())
                            .arg(found.y())
                            .arg(expected & 0xffffff, 6, 16, QLatin1Char('0'));
        }
    }
    if (count == 0)
        return {};
    return QStringLiteral("%1 of %2 shown pixels differ from the map pixel a press finds; %3")
        .arg(count)
        .arg(qint64(pixels.width()) * pixels.height())
        .arg(first);
}

QImage onScreen(const QWidget* widget)
{
    const QWidget* window = widget->window();
    const QPoint place = widget->mapTo(window, QPoint(0, 0));
    return window->screen()
        ->grabWindow(window->winId(), place.x(), place.y(), widget->width(), widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}
