/*
 * Asks, in modal message boxes, whether work or a file may be lost. Both functions start from
 * standard buttons, give them Russian captions, run the box and compare the clicked button with
 * the box's own. A click that matches no other answer counts as a refusal, so the caller goes no
 * further.
 */
#include "ui/save_question.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

SaveAnswer askToSaveChanges(QWidget* parent, const QString& question, const QString& detail,
                            const QString& whyUnsavable)
{
    const bool savable = whyUnsavable.isEmpty();
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), question,
                    QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setInformativeText(
        savable ? detail : detail + QStringLiteral("\n\nСохранить нельзя. ") + whyUnsavable);
    if (savable) {
        box.addButton(QMessageBox::Save)->setText(QStringLiteral("Сохранить"));
        box.setDefaultButton(QMessageBox::Save);
    } else {
        box.setDefaultButton(QMessageBox::Cancel);
    }
    // New text leaves the button's standard identity unchanged, so the lookups by
    // QMessageBox::Discard after exec() still find it.
    box.button(QMessageBox::Discard)->setText(QStringLiteral("Не сохранять"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Отмена"));
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();

    const QAbstractButton* answer = box.clickedButton();
    // Without a Save button the lookup gives null, as clickedButton() can too; testing savable
    // first keeps two nulls from reading as a save.
    if (savable && answer == box.button(QMessageBox::Save))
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
