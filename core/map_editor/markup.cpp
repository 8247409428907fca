#include "core/map_editor/markup.h"

namespace {

Rect pointRect(Point at)
{
    return {at.x, at.y, 0, 0};
}

Rect dragged(Point from, Point to)
{
    return {from.x, from.y, to.x, to.y};
}

MarkupDrawing repaintOnly()
{
    MarkupDrawing drawing;
    drawing.repaint = true;
    return drawing;
}

MarkupDrawing repaintWithPressMark(Point at)
{
    MarkupDrawing drawing = repaintOnly();
    drawing.pressMark = at;
    return drawing;
}

} // namespace

MarkupDrawing pressOnCanvas(MapEditorState& state, MarkupMode mode, Point at)
{
    if (!mode)
        return {};
    if (markKindInfo(*mode).shape == MarkShape::rectangle) {
        state.pressPoint = at;
        return repaintWithPressMark(at);
    }
    addMark(state, *mode, pointRect(at));
    // The repaint draws the new point with its circle and label.
    return repaintOnly();
}

MarkupDrawing releaseOnCanvas(MapEditorState& state, MarkupMode mode, Point at)
{
    if (!mode || markKindInfo(*mode).shape != MarkShape::rectangle)
        return {};
    const Rect mark = dragged(state.pressPoint, at);
    addMark(state, *mode, mark);
    // A kind of one replaces its mark, which only a repaint takes away; a numbered kind's new
    // rectangle is drawn over the picture, the press mark staying until the next repaint.
    if (!markKindInfo(*mode).numbered())
        return repaintOnly();
    MarkupDrawing drawing;
    drawing.rectangle = mark;
    drawing.label = CanvasLabel{labelPosition(state.pressPoint),
                                markName(*mode, int(marksOf(state, *mode).size()))};
    return drawing;
}

Point labelPosition(Point mark)
{
    return {mark.x + 4, mark.y + 4};
}
