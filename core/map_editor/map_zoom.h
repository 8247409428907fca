#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

// The zoom of the composition grid and of the markup canvas, in percent of the map's pixels:
// the steps Ctrl+wheel and Ctrl+plus/minus go through, 25% to 800%, and Ctrl+0's 100%.
inline constexpr int kZoomSteps[] = {25, 50, 75, 100, 150, 200, 300, 400, 600, 800};
inline constexpr int kNoZoom = 100;

// The next step up or down from percent; the ends stay where they are. A percent between two
// steps goes to the nearer one in that direction.
int zoomedIn(int percent);
int zoomedOut(int percent);

// A length or a place of the map's pixels as shown at percent (rounded down), and back: map
// pixel m shows on the shown pixels from shownLength(m) to shownLength(m + 1), so zoomed out
// some show on none (at 50% every even one, map row and column 0 too). Each shown pixel stands
// for the one map pixel whose shown pixels hold it, mapPixelAt (zoomed out, the last of the map
// pixels it covers): a press there finds it and zoomPicture draws it there, so at every zoom
// what a press finds is what shows under it, a mark pressed on a pixel shows on that pixel, and
// a press anywhere on a map pixel finds it.
int shownLength(int mapLength, int percent);
QSize shownSize(QSize mapSize, int percent);
int mapPixelAt(int shown, int percent);
QPoint mapPixelAt(QPoint shown, int percent);
// The map pixels a shown rectangle shows any part of.
QRect mapPixelsShownIn(const QRect& shown, int percent);
// The shown pixels that show map pixels of the rectangle (an empty one when, zoomed out, they
// show on none).
QRect shownPixelsOf(const QRect& mapPixels, int percent);

// The part `shown` (in shown pixels) of a picture zoomed to percent, the picture's pixel (0, 0)
// being map pixel `origin`: each pixel is the picture's pixel at mapPixelAt. Made into `zoomed`,
// which keeps its memory from call to call when its size stays; 32-bit pixels, with an alpha
// channel when the picture has one. `shown` lies within shownPixelsOf the picture's place.
void zoomPicture(const QImage& picture, QPoint origin, const QRect& shown, int percent,
                 QImage& zoomed);

// The zoom of each tab for the whole run, kept when the map editor closes and opens again.
struct MapEditorZoom
{
    int grid = kNoZoom;   // «составление»
    int canvas = kNoZoom; // «разметка»
};
MapEditorZoom& mapEditorZoom();
