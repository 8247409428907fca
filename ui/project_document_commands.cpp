#include "ui/project_document_commands.h"

#include "core/project_document/project_document.h"
#include "ui/guarded.h"
#include "ui/project_folder.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>

void saveProjectWork()
{
    saveProjectDocument(projectFolder());
}

bool mayLeaveProjectWork(QWidget* parent)
{
    if (!hasUnsavedProjectChanges())
        return true;
    const QString folder = projectFolder();
    QMessageBox question(QMessageBox::Question, QApplication::applicationDisplayName(),
                         QStringLiteral("Сохранить изменения проекта?"),
                         QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    question.setInformativeText(
        folder.isEmpty()
            ? QStringLiteral("Работа в редакторе движка и в склейке ещё не сохранена, а папка "
                             "проекта не выбрана.")
            : QStringLiteral("Изменения в проекте %1 ещё не сохранены.")
                  .arg(QDir::toNativeSeparators(projectDocumentPath(folder))));
    question.button(QMessageBox::Save)->setText(QStringLiteral("Сохранить"));
    question.button(QMessageBox::Discard)->setText(QStringLiteral("Не сохранять"));
    question.button(QMessageBox::Cancel)->setText(QStringLiteral("Отмена"));
    question.setDefaultButton(QMessageBox::Save);
    question.setEscapeButton(QMessageBox::Cancel);
    question.exec();

    const QAbstractButton* answer = question.clickedButton();
    if (answer == question.button(QMessageBox::Discard))
        return true;
    if (answer != question.button(QMessageBox::Save))
        return false;
    return runGuarded([] { saveProjectWork(); });
}
