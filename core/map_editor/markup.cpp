#include "core/map_editor/markup.h"

#include <cstdint>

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

MarkupDrawing noticeOnly(const QString& notice)
{
    MarkupDrawing drawing;
    drawing.notice = notice;
    return drawing;
}

// The square of the distance between two points; far points do not overflow.
std::int64_t squaredDistance(Point a, Point b)
{
    const std::int64_t dx = std::int64_t(a.x) - b.x;
    const std::int64_t dy = std::int64_t(a.y) - b.y;
    return dx * dx + dy * dy;
}

bool withinReach(Point a, Point b)
{
    return squaredDistance(a, b) <= std::int64_t(kPatrolReach) * kPatrolReach;
}

Point pointOf(const Rect& mark)
{
    return {mark.left, mark.top};
}

// A patrol's release: the mark that its press took and where it walks now (none: it stands).
struct PatrolChange
{
    std::size_t index;
    std::optional<Point> route;
};

std::optional<PatrolChange> patrolOfRelease(const MapEditorState& state, MarkKind kind, Point at)
{
    const std::optional<std::size_t> index = markNear(state, kind, state.pressPoint);
    if (!index)
        return std::nullopt;
    const Point from = pointOf(marksOf(state, kind)[*index]);
    return PatrolChange{*index, withinReach(from, at) ? std::nullopt : std::optional<Point>(at)};
}

// What a press with no mode, or a patrol's press that takes no mark, tells.
QString noModeNotice()
{
    return QStringLiteral("Выберите, что отмечать: «разметить» у преград или у охраны, «входа» "
                          "или «выхода»; «насторойка» задаёт патруль охраны.");
}

QString noMarkNearNotice(const MapEditorState& state, MarkKind kind)
{
    const QString counted = QString::fromUtf16(markKindInfo(kind).counted);
    if (marksOf(state, kind).empty())
        return QStringLiteral("На карте нет %1: сначала отметьте их.").arg(counted);
    return QStringLiteral("Рядом нет %1: нажмите не дальше %2 пикс. от отметки и протяните туда, "
                          "куда она ходит.")
        .arg(counted)
        .arg(kPatrolReach);
}

} // namespace

MarkupMode markupModeOfButton(QStringView buttonName)
{
    for (const MarkKind kind : kMarkKinds) {
        const MarkKindInfo& info = markKindInfo(kind);
        if (buttonName == QLatin1String(info.button))
            return kind;
        if (info.patrols() && buttonName == QLatin1String(info.patrolButton))
            return PatrolMode{kind};
    }
    return {};
}

std::optional<std::size_t> markNear(const MapEditorState& state, MarkKind kind, Point at)
{
    const std::span<const Rect> marks = marksOf(state, kind);
    std::optional<std::size_t> nearest;
    std::int64_t nearestDistance = 0;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const std::int64_t distance = squaredDistance(pointOf(marks[i]), at);
        if (withinReach(pointOf(marks[i]), at) && (!nearest || distance < nearestDistance)) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    return nearest;
}

MarkupDrawing pressOnCanvas(MapEditorState& state, MarkupMode mode, Point at)
{
    if (std::holds_alternative<std::monostate>(mode))
        return noticeOnly(noModeNotice());
    if (const PatrolMode* patrol = std::get_if<PatrolMode>(&mode)) {
        state.pressPoint = at;
        if (markNear(state, patrol->kind, at))
            return {};
        return noticeOnly(noMarkNearNotice(state, patrol->kind));
    }
    const MarkKind kind = std::get<MarkKind>(mode);
    if (markKindInfo(kind).shape == MarkShape::rectangle) {
        state.pressPoint = at;
        return repaintWithPressMark(at);
    }
    addMark(state, kind, pointRect(at));
    // The repaint draws the new point with its circle and label.
    return repaintOnly();
}

MarkupDrawing releaseOnCanvas(MapEditorState& state, MarkupMode mode, Point at)
{
    if (const PatrolMode* patrol = std::get_if<PatrolMode>(&mode)) {
        const std::optional<PatrolChange> change = patrolOfRelease(state, patrol->kind, at);
        if (!change)
            return {};
        setRoute(state, patrol->kind, change->index, change->route);
        return repaintOnly();
    }
    const MarkKind* kind = std::get_if<MarkKind>(&mode);
    if (!kind || markKindInfo(*kind).shape != MarkShape::rectangle)
        return {};
    const Rect mark = dragged(state.pressPoint, at);
    addMark(state, *kind, mark);
    // A kind of one replaces its mark, which only a repaint takes away; a numbered kind's new
    // rectangle is drawn over the picture, the press mark staying until the next repaint.
    if (!markKindInfo(*kind).numbered())
        return repaintOnly();
    MarkupDrawing drawing;
    drawing.rectangle = mark;
    drawing.label = CanvasLabel{labelPosition(state.pressPoint),
                                markName(*kind, int(marksOf(state, *kind).size()))};
    return drawing;
}

QString markupStepText(const MapEditorState& state, MarkupMode mode, Point at)
{
    if (const MarkKind* kind = std::get_if<MarkKind>(&mode))
        return QString::fromUtf16(markKindInfo(*kind).markingStep);
    const PatrolMode* patrol = std::get_if<PatrolMode>(&mode);
    if (!patrol)
        return QStringLiteral("разметка");
    const MarkKindInfo& info = markKindInfo(patrol->kind);
    const std::optional<PatrolChange> change = patrolOfRelease(state, patrol->kind, at);
    if (!change)
        return QString::fromUtf16(info.routeStep);
    return QStringLiteral("%1 %2")
        .arg(QString::fromUtf16(change->route ? info.routeStep : info.routeRemovalStep))
        .arg(change->index + 1);
}

Point labelPosition(Point mark)
{
    return {mark.x + 4, mark.y + 4};
}
