/*
 * Turns a project's src folder into a sorted list of stage names and guards the choice made from
 * it. Sorting works on the raw entry names, before they become stage names.
 */
#include "core/linker/source_listing.h"

#include "core/kit_error.h"
#include "core/linker/linker_state.h"
#include "core/project/paths.h"

#include <QDir>
#include <algorithm>

bool sourceNameLess(const QString& a, const QString& b)
{
    const int byCapitals = a.toUpper().compare(b.toUpper());
    if (byCapitals != 0)
        return byCapitals < 0;
    // Reached by pairs such as "Map" and "map": capital M has the lower code, so "Map" comes
    // first.
    return a < b;
}

QStringList sourceEntryNames(const QString& projectFolder)
{
    // Every kind of entry counts: files, folders, hidden and system entries, broken links.
    const QDir::Filters everyEntry =
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    QStringList entries = QDir(sourceFolder(projectFolder)).entryList(everyEntry, QDir::Unsorted);
    std::sort(entries.begin(), entries.end(), sourceNameLess);

    QStringList names;
    names.reserve(entries.size());
    for (const QString& entry : entries)
        names << stageNameOf(entry);
    return names;
}

QStringList listSourceEntries(LinkerState& state, const QString& projectFolder)
{
    // If the pattern call throws, the assignment never happens and the old mask stays.
    state.sourceMask = sourceListingPattern(projectFolder);
    return sourceEntryNames(projectFolder);
}

QString chosenSourceEntry(const std::optional<QString>& selectedEntry)
{
    if (!selectedEntry)
        throw KitError(QStringLiteral("Выберите файл в списке «Все файлы»"));
    return *selectedEntry;
}
