#pragma once

#include "core/map_editor/map_editor_state.h"
#include "core/map_editor/markup.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <vector>

// The canvas's background, which every repaint starts from.
inline const QColor kCanvasBackground{255, 245, 255};

// The map under the marks: mapCells over the map grid's columns and rows, each cell's tile
// copied from the sheet picture at the tile size.
struct MarkupMap
{
    const QImage& sheetPicture;
    int columns = 0;
    int rows = 0;
};

// Draws the markup canvas, or the part of it in view: the map's tiles are copied from the
// sheet for the cells that reach into that part only, so a repaint costs the part's pixels
// whatever the map's size.
class MarkupPainter
{
public:
    // Draws the whole picture from the state: background, map and the marks of every kind
    // (mark_kinds.h). The picture is first made anew at canvasSize when it has
    // another size, so it always covers the whole canvas.
    void repaint(QImage& picture, QSize canvasSize, const MapEditorState& state,
                 const MarkupMap& map);
    // The same for the part `shown` of a canvas of canvasSize: the picture is made at the size
    // of that part (within the canvas) and holds its pixels; a null picture when nothing of the
    // canvas is shown.
    void repaint(QImage& picture, QSize canvasSize, const QRect& shown, const MapEditorState& state,
                 const MarkupMap& map);

private:
    void renderMap(QImage& picture, const QRect& part, const MapEditorState& state,
                   const MarkupMap& map);

    // The last sheet of another pixel format and its 32-bit copy, made once for many repaints.
    QImage sheet_;
    QImage convertedSheet_;
};

// Draws the marks of one step straight onto the picture in the mark styles, at the labels'
// font size; the step's repaint is the caller's. The picture holds the canvas from origin on.
void drawMarks(QImage& picture, const MarkupDrawing& drawing, int fontSize,
               QPoint origin = QPoint(0, 0));
