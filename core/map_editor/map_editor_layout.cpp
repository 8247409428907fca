/*
 * Computes the window's fixed pixel rectangles by subtracting margins from the screen size: a
 * height of 1080 with a 30-pixel status bar leaves the page control 1025.
 */
#include "core/map_editor/map_editor_layout.h"

MapEditorGeometry mapEditorGeometry(QSize screen, int statusBarHeight, int paletteBoxWidth)
{
    MapEditorGeometry geometry;
    geometry.window = QRect(0, 0, screen.width(), screen.height());
    geometry.pageControl =
        QRect(0, 0, screen.width(), geometry.window.height() - statusBarHeight - 25);
    geometry.mapGrid = QRect(paletteBoxWidth + 5, 0, geometry.window.width() - paletteBoxWidth - 5,
                             geometry.window.height() - 80);
    return geometry;
}
