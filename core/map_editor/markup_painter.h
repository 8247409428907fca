#pragma once

#include "core/map_editor/map_editor_state.h"
#include "core/map_editor/markup.h"

#include <QColor>
#include <QImage>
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

// Draws the markup canvas. It keeps the rendered map as a layer of its own and reuses it
// until the map's cells, the grid's counts, the sheet picture, the tiles or the canvas size
// change, so a repaint costs one copy of that layer plus the marks.
class MarkupPainter
{
public:
    // Draws the whole picture from the state: background, map, obstacles, guard points, the
    // entry point and the exit area. The picture is first made anew at canvasSize when it has
    // another size, so it always covers the whole canvas.
    void repaint(QImage& picture, QSize canvasSize, const MapEditorState& state,
                 const MarkupMap& map);

private:
    bool layerIsCurrent(QSize canvasSize, const MapEditorState& state, const MarkupMap& map) const;
    void renderLayer(QSize canvasSize, const MapEditorState& state, const MarkupMap& map);

    QImage layer_;
    // What the layer was rendered from.
    QImage sheet_; // held so that its cache key stays unique while the layer uses it
    int columns_ = 0;
    int rows_ = 0;
    std::int32_t tileWidth_ = 0;
    std::int32_t tileHeight_ = 0;
    RectTable tileRects_{};
    std::vector<std::int32_t> cells_; // column by column
};

// Draws the marks of one step straight onto the picture in the mark styles, at the labels'
// font size; the step's repaint is the caller's.
void drawMarks(QImage& picture, const MarkupDrawing& drawing, int fontSize);
