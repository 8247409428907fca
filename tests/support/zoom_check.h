#pragma once

// Checks of what a zoomed control shows against what a press on it finds.

#include <QImage>
#include <QPoint>
#include <QRgb>
#include <QString>
#include <functional>

class QWidget;

// Each pixel of `shown`, a picture of the control from its shown pixel `at` on, against the
// map's pixel that a press on that shown pixel finds at percent (mapPixelAt), as mapPixel gives
// it. Empty when all agree, else how many differ and the first of them.
QString zoomedMismatches(const QImage& shown, QPoint at, int percent,
                         const std::function<QRgb(QPoint mapPixel)>& mapPixel);

// The widget as its window holds it on screen now, in 32-bit pixels: what Qt left there after
// scrolling (the pixels it moved and the strips painted), not painted anew as grab() would.
QImage onScreen(const QWidget* widget);
