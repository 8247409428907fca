#include "core/map_editor/mark_kinds.h"

#include "core/kit_error.h"
#include "core/map_editor/map_document.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

// A kind's row: what it is, and where the state and the document keep its marks (a numbered
// kind in a table with its count and in a list, a kind of one in one rectangle each).
struct MarkKindRow
{
    MarkKind kind;
    MarkKindInfo info;
    RectTable MapEditorState::*table = nullptr;
    std::int32_t MapEditorState::*count = nullptr;
    Rect MapEditorState::*one = nullptr;
    std::vector<Rect> MapDocument::*documentMarks = nullptr;
    Rect MapDocument::*documentOne = nullptr;
    // A kind that patrols: its routes beside its table and its list.
    RouteTable MapEditorState::*routes = nullptr;
    std::vector<std::optional<QPoint>> MapDocument::*documentRoutes = nullptr;
};

constexpr MarkKindRow kRows[] = {
    {.kind = MarkKind::obstacle,
     .info = {.shape = MarkShape::rectangle,
              .most = kLastMarkEntry,
              .button = "SpeedButton1",
              .name = u"",
              .type = "obstacle",
              .standsUnmarked = false,
              .markingStep = u"преграда",
              .removalStep = u"удаление преграды",
              .counted = u"преград",
              .refusedMark = u"новая преграда не сохранена"},
     .table = &MapEditorState::obstacleRects,
     .count = &MapEditorState::obstacleCount,
     .documentMarks = &MapDocument::obstacles},
    {.kind = MarkKind::entry,
     .info = {.shape = MarkShape::point,
              .most = 1,
              .button = "SpeedButton4",
              .name = u"вх",
              .type = "entry",
              .standsUnmarked = true,
              .markingStep = u"точка входа",
              .removalStep = u"",
              .counted = u"точек входа",
              .refusedMark = u""},
     .one = &MapEditorState::entryPoint,
     .documentOne = &MapDocument::entryPoint},
    {.kind = MarkKind::exit,
     .info = {.shape = MarkShape::rectangle,
              .most = 1,
              .button = "SpeedButton7",
              .name = u"вых",
              .type = "exit",
              .standsUnmarked = false,
              .markingStep = u"область выхода",
              .removalStep = u"",
              .counted = u"областей выхода",
              .refusedMark = u""},
     .one = &MapEditorState::exitRect,
     .documentOne = &MapDocument::exitRect},
    {.kind = MarkKind::guard,
     .info = {.shape = MarkShape::point,
              .most = kLastMarkEntry,
              .button = "SpeedButton11",
              .name = u"ох",
              .type = "guard",
              .standsUnmarked = false,
              .markingStep = u"точка охраны",
              .removalStep = u"удаление точки охраны",
              .counted = u"точек охраны",
              .refusedMark = u"новая точка не сохранена",
              .patrolButton = "SpeedButton17",
              .routeStep = u"патруль охраны",
              .routeRemovalStep = u"снятие патруля охраны"},
     .table = &MapEditorState::guardPoints,
     .count = &MapEditorState::guardCount,
     .documentMarks = &MapDocument::guardPoints,
     .routes = &MapEditorState::guardRoutes,
     .documentRoutes = &MapDocument::guardRoutes},
};

constexpr bool rowsFollowTheKinds()
{
    if (std::size(kRows) != kMarkKinds.size())
        return false;
    for (std::size_t i = 0; i < kMarkKinds.size(); ++i) {
        const MarkKindRow& row = kRows[i];
        const bool kept = row.info.numbered() ? row.table && row.count && row.documentMarks
                                              : row.one && row.documentOne;
        // Only a numbered kind patrols, and one that does keeps its routes in both places.
        const bool routesKept = row.info.patrols()
                                    ? row.info.numbered() && row.routes && row.documentRoutes &&
                                          row.info.routeStep && row.info.routeRemovalStep
                                    : !row.routes && !row.documentRoutes;
        if (row.kind != kMarkKinds[i] || !kept || !routesKept)
            return false;
    }
    return true;
}
static_assert(rowsFollowTheKinds(), "one row for each mark kind, in the kinds' order");

const MarkKindRow& rowOf(MarkKind kind)
{
    return kRows[std::size_t(kind)];
}

int countOf(const MapEditorState& state, const MarkKindRow& row)
{
    return std::clamp(int(state.*row.count), 0, row.info.most);
}

// The state's table entry of mark `index` (from 0), which its route shares.
std::size_t entryOf(std::size_t index)
{
    return index + 1;
}

// A document's routes stay empty while no mark walks, so that equal work compares equal.
void keepRoutesInShape(std::vector<std::optional<QPoint>>& routes, std::size_t marks)
{
    if (routes.empty())
        return;
    routes.resize(marks);
    if (std::none_of(routes.begin(), routes.end(), [](const auto& route) { return bool(route); }))
        routes.clear();
}

} // namespace

const MarkKindInfo& markKindInfo(MarkKind kind)
{
    return rowOf(kind).info;
}

QString markName(MarkKind kind, int number)
{
    const MarkKindInfo& info = markKindInfo(kind);
    const QString name = QString::fromUtf16(info.name);
    return info.numbered() ? name + QString::number(number) : name;
}

bool isMarked(MarkKind kind, const Rect& mark)
{
    return markKindInfo(kind).numbered() || mark != Rect{};
}

bool isListed(MarkKind kind, const Rect& mark)
{
    return markKindInfo(kind).standsUnmarked || isMarked(kind, mark);
}

std::span<const Rect> marksOf(const MapEditorState& state, MarkKind kind)
{
    const MarkKindRow& row = rowOf(kind);
    if (row.table)
        return {(state.*row.table).data() + 1, std::size_t(countOf(state, row))};
    return {&(state.*row.one), 1};
}

std::span<Rect> marksOf(MapEditorState& state, MarkKind kind)
{
    const MarkKindRow& row = rowOf(kind);
    if (row.table)
        return {(state.*row.table).data() + 1, std::size_t(countOf(state, row))};
    return {&(state.*row.one), 1};
}

std::span<const Rect> marksOf(const MapDocument& document, MarkKind kind)
{
    const MarkKindRow& row = rowOf(kind);
    if (row.documentMarks)
        return document.*row.documentMarks;
    return {&(document.*row.documentOne), 1};
}

void setMarks(MapEditorState& state, MarkKind kind, std::span<const Rect> marks)
{
    const MarkKindRow& row = rowOf(kind);
    if (row.table) {
        const std::size_t count = std::min(marks.size(), std::size_t(row.info.most));
        std::copy_n(marks.begin(), count, (state.*row.table).begin() + 1);
        state.*row.count = std::int32_t(count);
        if (row.routes)
            std::fill_n((state.*row.routes).begin() + 1, count, std::nullopt);
        return;
    }
    state.*row.one = marks.empty() ? Rect{} : marks.front();
}

void setMarks(MapDocument& document, MarkKind kind, std::span<const Rect> marks)
{
    const MarkKindRow& row = rowOf(kind);
    if (row.documentMarks) {
        (document.*row.documentMarks).assign(marks.begin(), marks.end());
        if (row.documentRoutes)
            (document.*row.documentRoutes).clear();
        return;
    }
    document.*row.documentOne = marks.empty() ? Rect{} : marks.front();
}

void addMark(MapEditorState& state, MarkKind kind, const Rect& mark)
{
    const MarkKindRow& row = rowOf(kind);
    if (!row.table) {
        state.*row.one = mark;
        return;
    }
    const int used = countOf(state, row);
    if (used >= row.info.most)
        throw KitError(QStringLiteral("Больше %1 %2 отметить нельзя: %3")
                           .arg(row.info.most)
                           .arg(QString::fromUtf16(row.info.counted),
                                QString::fromUtf16(row.info.refusedMark)));
    state.*row.count = used + 1;
    (state.*row.table)[std::size_t(used + 1)] = mark;
    if (row.routes)
        (state.*row.routes)[std::size_t(used + 1)].reset();
}

void addMark(MapDocument& document, MarkKind kind, const Rect& mark)
{
    const MarkKindRow& row = rowOf(kind);
    if (!row.documentMarks) {
        document.*row.documentOne = mark;
        return;
    }
    (document.*row.documentMarks).push_back(mark);
    if (row.documentRoutes && !(document.*row.documentRoutes).empty())
        (document.*row.documentRoutes).emplace_back();
}

void removeLastMark(MapEditorState& state, MarkKind kind)
{
    const MarkKindRow& row = rowOf(kind);
    if (!row.count || state.*row.count <= 0)
        return;
    const std::int32_t last = state.*row.count;
    if (row.routes && last < kTableSize)
        (state.*row.routes)[std::size_t(last)].reset();
    state.*row.count = last - 1;
}

std::optional<Point> routeOf(const MapEditorState& state, MarkKind kind, std::size_t index)
{
    const MarkKindRow& row = rowOf(kind);
    if (!row.routes || index >= marksOf(state, kind).size())
        return std::nullopt;
    return (state.*row.routes)[entryOf(index)];
}

std::optional<Point> routeOf(const MapDocument& document, MarkKind kind, std::size_t index)
{
    const MarkKindRow& row = rowOf(kind);
    if (!row.documentRoutes)
        return std::nullopt;
    const std::vector<std::optional<QPoint>>& routes = document.*row.documentRoutes;
    if (index >= routes.size() || index >= marksOf(document, kind).size() || !routes[index])
        return std::nullopt;
    return Point{routes[index]->x(), routes[index]->y()};
}

void setRoute(MapEditorState& state, MarkKind kind, std::size_t index, std::optional<Point> route)
{
    const MarkKindRow& row = rowOf(kind);
    if (row.routes && index < marksOf(state, kind).size())
        (state.*row.routes)[entryOf(index)] = route;
}

void setRoute(MapDocument& document, MarkKind kind, std::size_t index, std::optional<Point> route)
{
    const MarkKindRow& row = rowOf(kind);
    const std::size_t marks = marksOf(document, kind).size();
    if (!row.documentRoutes || index >= marks)
        return;
    std::vector<std::optional<QPoint>>& routes = document.*row.documentRoutes;
    if (routes.empty() && !route)
        return;
    routes.resize(marks);
    routes[index] = route ? std::optional<QPoint>(QPoint(route->x, route->y)) : std::nullopt;
    keepRoutesInShape(routes, marks);
}

void copyMarks(const MapEditorState& from, MapEditorState& to)
{
    for (const MarkKindRow& row : kRows) {
        if (row.routes)
            to.*row.routes = from.*row.routes;
        if (row.table) {
            to.*row.table = from.*row.table;
            to.*row.count = from.*row.count;
        } else {
            to.*row.one = from.*row.one;
        }
    }
}
