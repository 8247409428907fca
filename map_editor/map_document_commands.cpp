#include "map_editor/map_document_commands.h"

#include "core/kit_error.h"
#include "core/map_document/map_document_file.h"
#include "core/map_editor/map_editor_state.h"
#include "core/project/paths.h"
#include "ui/guarded.h"
#include "ui/open_dialog.h"
#include "ui/save_question.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace {

// Saving over a document that another program changed since the kit read or wrote it asks
// first; false when the author keeps that file.
bool mayWriteMapDocument(QWidget* parent, const QString& path)
{
    if (!mapDocumentChangedOnDisk(mapEditorState(), path))
        return true;
    return askToOverwriteChangedFile(
        parent,
        QStringLiteral("Файл карты изменён другой программой после того, как его открыли или "
                       "сохранили в редакторе. Перезаписать его?"),
        QStringLiteral("Файл %1. Если перезаписать его, изменения, сделанные другой "
                       "программой, пропадут.")
            .arg(QDir::toNativeSeparators(path)));
}

// The name a save dialog opens with; an empty one empties the dialog's name box. Qt has no
// public way to empty it (selectFile ignores an empty name), so that is done in Qt's own name
// box, found by the name Qt gives it; were it renamed, the name left from the last opening
// would be proposed, and saving over that file would still be asked about.
void proposeName(QFileDialog* dialog, const QString& name)
{
    if (!name.isEmpty())
        dialog->selectFile(name);
    else if (auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        nameBox->clear();
}

} // namespace

QFileDialog* createMapOpenDialog(QWidget* owner)
{
    QFileDialog* dialog = createOpenDialog(owner);
    dialog->setObjectName(QStringLiteral("mapOpenDialog"));
    offerFileKinds(dialog, {KitFileKind::mapDocument});
    return dialog;
}

QFileDialog* createMapSaveDialog(QWidget* owner)
{
    QFileDialog* dialog = createSaveDialog(owner);
    dialog->setObjectName(QStringLiteral("mapSaveDialog"));
    offerFileKinds(dialog, {KitFileKind::mapDocument});
    dialog->setDefaultSuffix(QStringLiteral("tmx"));
    return dialog;
}

QString chooseMapDocument(QFileDialog* dialog)
{
    const MapEditorState& state = mapEditorState();
    const QString folder = mapDocumentStartFolder(state.documentPath, state.projectRoot);
    dialog->setDirectory(folder.isEmpty() ? QDir::currentPath()
                                          : QDir::current().absoluteFilePath(folder));
    // Saving proposes the document's name; any name left from an earlier opening goes.
    if (dialog->acceptMode() == QFileDialog::AcceptSave)
        proposeName(dialog, state.documentPath.isEmpty()
                                ? QString()
                                : QFileInfo(state.documentPath).fileName());
    if (dialog->exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = dialog->selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

namespace {

// Work that no file could take is refused before a file is asked for.
void requireSavableWork()
{
    const QString reason = unsavableWorkReason(mapEditorState());
    if (!reason.isEmpty())
        throw KitError(QStringLiteral("Карта не сохранена. %1").arg(reason));
}

} // namespace

bool saveMapWorkAs(QFileDialog* saveDialog)
{
    requireSavableWork();
    const QString path = chooseMapDocument(saveDialog);
    if (path.isEmpty() || !mayWriteMapDocument(saveDialog->parentWidget(), path))
        return false;
    saveMapDocument(mapEditorState(), path);
    return true;
}

bool saveMapWork(QFileDialog* saveDialog)
{
    MapEditorState& state = mapEditorState();
    if (state.documentPath.isEmpty())
        return saveMapWorkAs(saveDialog);
    if (!mayWriteMapDocument(saveDialog->parentWidget(), state.documentPath))
        return false;
    saveMapDocument(state, state.documentPath);
    return true;
}

bool mayLeaveMapWork(QWidget* parent, QFileDialog* saveDialog)
{
    const MapEditorState& state = mapEditorState();
    if (!hasUnsavedMapChanges(state))
        return true;
    const SaveAnswer answer = askToSaveChanges(
        parent, QStringLiteral("Сохранить изменения карты?"),
        state.documentPath.isEmpty() ? QStringLiteral("Карта ещё не сохранена в файл.")
                                     : QStringLiteral("Изменения в карте %1 ещё не сохранены.")
                                           .arg(QDir::toNativeSeparators(state.documentPath)),
        unsavableWorkReason(state));
    if (answer != SaveAnswer::save)
        return answer == SaveAnswer::discard;
    std::unique_ptr<QFileDialog> ownDialog;
    if (!saveDialog) {
        ownDialog.reset(createMapSaveDialog(parent));
        saveDialog = ownDialog.get();
    }
    bool saved = false;
    runGuarded([&] { saved = saveMapWork(saveDialog); });
    return saved;
}
