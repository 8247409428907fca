#include "ui/save_question.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

SaveAnswer askToSaveChanges(QWidget* parent, const QString& question, const QString& detail)
{
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), question,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setInformativeText(detail);
    box.button(QMessageBox::Save)->setText(QStringLiteral("Сохранить"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("Не сохранять"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Отмена"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();

    const QAbstractButton* answer = box.clickedButton();
    if (answer == box.button(QMessageBox::Save))
        return SaveAnswer::save;
    if (answer == box.button(QMessageBox::Discard))
        return SaveAnswer::discard;
    return SaveAnswer::cancel;
}

bool askToOverwriteChangedFile(QWidget* parent, const QString& question, const QString& detail)
{
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(), question,
                    QMessageBox::Yes | QMessageBox::Cancel, parent);
    box.setInformativeText(detail);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Перезаписать"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Отмена"));
    // Keeping the other program's file is the safe answer to a key pressed in passing.
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    return box.clickedButton() == box.button(QMessageBox::Yes);
}
