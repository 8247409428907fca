#pragma once

#include <QString>

class QWidget;

// What the author answers when work with unsaved changes would be let go.
enum class SaveAnswer { save, discard, cancel };

// The one question before unsaved work is let go: the question, its detail, and the answers
// «Сохранить» (the default), «Не сохранять» and «Отмена» (also Escape and the close box).
SaveAnswer askToSaveChanges(QWidget* parent, const QString& question, const QString& detail);
