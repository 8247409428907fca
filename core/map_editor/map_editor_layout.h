#pragma once

#include <QRect>
#include <QSize>

// Where the map editor's window, page control and map grid go on a screen of the given size.
// The sizes are set once, when the window is created.
struct MapEditorGeometry
{
    QRect window;
    QRect pageControl;
    QRect mapGrid; // within its tab
};

MapEditorGeometry mapEditorGeometry(QSize screen, int statusBarHeight, int paletteBoxWidth);
