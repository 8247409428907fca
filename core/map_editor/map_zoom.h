#pragma once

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
// pixel m shows on the shown pixels from shownLength(m) to shownLength(m + 1). A press on a
// shown pixel finds the map pixel it shows (zoomed out, the last of those it shows, the one drawn
// there), so a press anywhere on a map pixel finds it at every zoom.
int shownLength(int mapLength, int percent);
QSize shownSize(QSize mapSize, int percent);
int mapPixelAt(int shown, int percent);
QPoint mapPixelAt(QPoint shown, int percent);
// The map pixels a shown rectangle shows any part of.
QRect mapPixelsShownIn(const QRect& shown, int percent);

// The zoom of each tab for the whole run, kept when the map editor closes and opens again.
struct MapEditorZoom
{
    int grid = kNoZoom;   // «составление»
    int canvas = kNoZoom; // «разметка»
};
MapEditorZoom& mapEditorZoom();
