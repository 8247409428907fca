#pragma once

#include <QString>

class QWidget;

// What the author answers when work with unsaved changes would be let go.
enum class SaveAnswer { save, discard, cancel };

// The one question before unsaved work is let go: the question, its detail, and the answers
// «Сохранить» (the default), «Не сохранять» and «Отмена» (also Escape and the close box).
// Work that cannot be saved (whyUnsavable, a sentence, not empty) is offered no «Сохранить»,
// which could only be refused: the detail says why, and «Отмена» is the default.
SaveAnswer askToSaveChanges(QWidget* parent, const QString& question, const QString& detail,
                            const QString& whyUnsavable = {});

// The question before a file that another program changed since the kit last read or wrote it
// is written over, in the same style: the question, its detail, and the answers «Перезаписать»
// and «Отмена» (the default, also Escape and the close box). True when the author overwrites.
bool askToOverwriteChangedFile(QWidget* parent, const QString& question, const QString& detail);
