#pragma once

#include <QString>
#include <QStringList>
#include <optional>

struct LinkerState;

// The all-files list for a project: every entry of projectFolder's src folder (files and
// folders, hidden ones included, but not "." and ".."), each by its stage name, in name order
// without regard to case. A src that is missing, not a folder or not readable gives an empty
// list: the linker has nothing to offer then, which is not an error. An empty projectFolder is
// refused (requireProjectFolder).
QStringList sourceEntryNames(const QString& projectFolder);

// "Определить файлы": records this listing's search pattern in the state, then lists as above.
// With no project folder chosen it is refused and the state keeps the last pattern.
QStringList listSourceEntries(LinkerState& state, const QString& projectFolder);

// Name order without regard to case, as the letters compare in capitals; names that differ
// only in case keep a fixed order between them.
bool sourceNameLess(const QString& a, const QString& b);

// The all-files entry that "-> добавить ->" and "Сделать первым" use; with none selected it
// fails with a message naming the list to choose from.
QString chosenSourceEntry(const std::optional<QString>& selectedEntry);
