#include "core/map_editor/markup.h"

#include "core/kit_error.h"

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

void requireFreeEntry(int count, const QString& refusal)
{
    if (count >= kLastMarkEntry)
        throw KitError(refusal);
}

} // namespace

MarkupDrawing pressOnCanvas(MapEditorState& state, MarkupMode mode, Point at)
{
    switch (mode) {
    case MarkupMode::obstacle:
    case MarkupMode::exit:
        state.pressPoint = at;
        return repaintWithPressMark(at);
    case MarkupMode::guard:
        requireFreeEntry(state.guardCount,
                         QStringLiteral("Больше %1 точек охраны отметить нельзя: новая точка "
                                        "не сохранена")
                             .arg(kLastMarkEntry));
        state.guardCount += 1;
        state.guardPoints[state.guardCount] = pointRect(at);
        // The repaint draws the new point with its circle and label.
        return repaintOnly();
    case MarkupMode::entry:
        state.entryPoint = pointRect(at);
        return repaintOnly();
    case MarkupMode::none:
        break;
    }
    return {};
}

MarkupDrawing releaseOnCanvas(MapEditorState& state, MarkupMode mode, Point at)
{
    switch (mode) {
    case MarkupMode::obstacle: {
        requireFreeEntry(state.obstacleCount,
                         QStringLiteral("Больше %1 преград отметить нельзя: новая преграда "
                                        "не сохранена")
                             .arg(kLastMarkEntry));
        const Rect obstacle = dragged(state.pressPoint, at);
        state.obstacleCount += 1;
        state.obstacleRects[state.obstacleCount] = obstacle;
        MarkupDrawing drawing;
        drawing.rectangle = obstacle;
        drawing.label =
            CanvasLabel{labelPosition(state.pressPoint), obstacleLabel(state.obstacleCount)};
        return drawing;
    }
    case MarkupMode::exit:
        state.exitRect = dragged(state.pressPoint, at);
        return repaintOnly();
    case MarkupMode::guard:
    case MarkupMode::entry:
    case MarkupMode::none:
        break;
    }
    return {};
}

void removeLastObstacle(MapEditorState& state)
{
    if (state.obstacleCount > 0)
        state.obstacleCount -= 1;
}

void removeLastGuardPoint(MapEditorState& state)
{
    if (state.guardCount > 0)
        state.guardCount -= 1;
}

QString obstacleLabel(int number)
{
    return QString::number(number);
}

QString guardLabel(int number)
{
    return QStringLiteral("ох") + QString::number(number);
}

QString entryLabel()
{
    return QStringLiteral("вх");
}

QString exitLabel()
{
    return QStringLiteral("вых");
}

Point labelPosition(Point mark)
{
    return {mark.x + 4, mark.y + 4};
}
