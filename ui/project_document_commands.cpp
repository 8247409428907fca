#include "ui/project_document_commands.h"

#include "core/kit_error.h"
#include "core/project/paths.h"
#include "core/project_document/project_document.h"
#include "ui/guarded.h"
#include "ui/project_folder.h"
#include "ui/save_question.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>

namespace {

// Why the work cannot be saved into the folder whatever the disk does (no folder chosen, a text
// the document cannot hold): the refusal that saving would raise; empty when it can be saved.
QString unsavableProjectReason(const QString& folder)
{
    try {
        requireProjectFolder(folder);
        projectDocumentBytes(currentProjectWork(), folder);
    } catch (const KitError& refusal) {
        return refusal.text();
    }
    return {};
}

} // namespace

void saveProjectWork()
{
    saveProjectDocument(projectFolder());
}

bool mayLeaveProjectWork(QWidget* parent)
{
    if (!hasUnsavedProjectChanges())
        return true;
    const QString folder = projectFolder();
    const SaveAnswer answer = askToSaveChanges(
        parent, QStringLiteral("Сохранить изменения проекта?"),
        folder.isEmpty()
            ? QStringLiteral("Работа в редакторе движка и в склейке ещё не сохранена, а папка "
                             "проекта не выбрана.")
            : QStringLiteral("Изменения в проекте %1 ещё не сохранены.")
                  .arg(QDir::toNativeSeparators(projectDocumentPath(folder))),
        unsavableProjectReason(folder));
    if (answer != SaveAnswer::save)
        return answer == SaveAnswer::discard;
    return runGuarded([] { saveProjectWork(); });
}
