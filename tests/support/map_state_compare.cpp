#include "support/map_state_compare.h"

#include "core/map_editor/mark_kinds.h"
#include "core/map_editor/tile_sheet.h"
#include "support/temp_project.h"

#include <algorithm>

namespace {

QString rectText(const Rect& r)
{
    return QStringLiteral("(%1, %2, %3, %4)").arg(r.left).arg(r.top).arg(r.right).arg(r.bottom);
}

class Differences
{
public:
    template <typename Value>
    void check(const char* field, const Value& expected, const Value& actual)
    {
        if (!(expected == actual))
            lines_.append(QStringLiteral("%1: expected %2, got %3")
                              .arg(QLatin1String(field), text(expected), text(actual)));
    }

    void note(const QString& line) { lines_.append(line); }

    QStringList lines() const { return lines_; }

private:
    static QString text(const QString& value)
    {
        return QLatin1Char('"') + value + QLatin1Char('"');
    }
    static QString text(std::int32_t value) { return QString::number(value); }
    static QString text(double value) { return QString::number(value, 'g', 17); }
    static QString text(const Rect& value) { return rectText(value); }
    static QString text(bool value) { return value ? QStringLiteral("yes") : QStringLiteral("no"); }
    static QString text(const std::optional<Point>& value)
    {
        return value ? QStringLiteral("%1, %2").arg(value->x).arg(value->y)
                     : QStringLiteral("none");
    }

    QStringList lines_;
};

void compareImages(Differences& out, const char* field, const std::optional<QImage>& expected,
                   const std::optional<QImage>& actual)
{
    out.check(field, expected.has_value(), actual.has_value());
    if (expected && actual && !samePixels(*expected, *actual))
        out.note(QStringLiteral("%1: the pictures differ").arg(QLatin1String(field)));
}

} // namespace

QStringList mapStateDifferences(const MapEditorState& expected, const MapEditorState& actual)
{
    Differences out;
    out.check("sheetPath", expected.sheetPath, actual.sheetPath);
    out.check("levelName", expected.levelName, actual.levelName);
    out.check("projectRoot", expected.projectRoot, actual.projectRoot);
    compareImages(out, "tileSheet", expected.tileSheet, actual.tileSheet);
    compareImages(out, "tileSheetPng", expected.tileSheetPng, actual.tileSheetPng);
    compareImages(out, "sheetPicture", expected.sheetPicture, actual.sheetPicture);

    out.check("splitColumns", expected.splitColumns, actual.splitColumns);
    out.check("splitRows", expected.splitRows, actual.splitRows);
    out.check("tileCount", expected.tileCount, actual.tileCount);
    out.check("tileWidth", expected.tileWidth, actual.tileWidth);
    out.check("tileHeight", expected.tileHeight, actual.tileHeight);
    const int tiles = std::clamp(expected.tileCount, 0, kTableSize - 1);
    for (int tile = 1; tile <= tiles; ++tile) {
        out.check(qPrintable(QStringLiteral("tileRects[%1]").arg(tile)), expected.tileRects[tile],
                  actual.tileRects[tile]);
        const PaletteCell cell = paletteCellOf(tile);
        out.check(qPrintable(QStringLiteral("paletteCells[%1][%2]").arg(cell.column).arg(cell.row)),
                  expected.paletteCells[cell.column][cell.row],
                  actual.paletteCells[cell.column][cell.row]);
    }

    out.check("cellWidth", expected.cellWidth, actual.cellWidth);
    out.check("cellHeight", expected.cellHeight, actual.cellHeight);
    out.check("fieldMaxWidth", expected.fieldMaxWidth, actual.fieldMaxWidth);
    out.check("fieldMaxHeight", expected.fieldMaxHeight, actual.fieldMaxHeight);
    out.check("fieldWidth", expected.fieldWidth, actual.fieldWidth);
    out.check("fieldHeight", expected.fieldHeight, actual.fieldHeight);
    out.check("requestedFieldWidth", expected.requestedFieldWidth, actual.requestedFieldWidth);
    out.check("requestedFieldHeight", expected.requestedFieldHeight, actual.requestedFieldHeight);
    out.check("mapColumns", expected.mapColumns, actual.mapColumns);
    out.check("mapRows", expected.mapRows, actual.mapRows);
    const int columns = std::clamp(expected.mapColumns, 1, kTableSize);
    const int rows = std::clamp(expected.mapRows, 1, kTableSize);
    int cellDifferences = 0;
    for (int column = 0; column < columns; ++column)
        for (int row = 0; row < rows; ++row)
            if (expected.mapCells[column][row] != actual.mapCells[column][row] &&
                ++cellDifferences <= 10)
                out.note(QStringLiteral("mapCells[%1][%2]: expected %3, got %4")
                             .arg(column)
                             .arg(row)
                             .arg(expected.mapCells[column][row])
                             .arg(actual.mapCells[column][row]));
    if (cellDifferences > 10)
        out.note(QStringLiteral("mapCells: %1 cells differ in all").arg(cellDifferences));

    // Every kind's marks, as many as are in use ("guard 2": the second guard point).
    for (const MarkKind kind : kMarkKinds) {
        const QString name = QLatin1String(markKindInfo(kind).type);
        const std::span<const Rect> expectedMarks = marksOf(expected, kind);
        const std::span<const Rect> actualMarks = marksOf(actual, kind);
        out.check(qPrintable(name + QStringLiteral(" marks")), std::int32_t(expectedMarks.size()),
                  std::int32_t(actualMarks.size()));
        for (std::size_t i = 0; i < std::min(expectedMarks.size(), actualMarks.size()); ++i) {
            out.check(qPrintable(QStringLiteral("%1 %2").arg(name).arg(i + 1)), expectedMarks[i],
                      actualMarks[i]);
            out.check(qPrintable(QStringLiteral("%1 %2 route").arg(name).arg(i + 1)),
                      routeOf(expected, kind, i), routeOf(actual, kind, i));
        }
    }
    return out.lines();
}
