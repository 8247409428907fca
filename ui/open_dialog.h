#pragma once

#include <QStringList>
#include <initializer_list>

class QFileDialog;
class QWidget;

// The file-open dialog a window owns (OpenDialog1): Qt's own dialog rather than the platform's,
// so it behaves alike everywhere; any file name may be typed. Nothing of it outlives an opening:
// the pop-up of its name completion closes with it. Its detail view names the kinds of files
// below in the kit's language («Карта», «Рисунок PNG»), folders and other files as the system's
// file types do.
QFileDialog* createOpenDialog(QWidget* owner);

// A file-save dialog a window owns, the same dialog for saving: it asks before
// it lets a file that exists be replaced.
QFileDialog* createSaveDialog(QWidget* owner);

// The kinds of files the kit's dialogs offer, each with its one name.
enum class KitFileKind {
    mapDocument, // «Карта (*.tmx)»
    pngImage,    // «Рисунок PNG (*.png)»
    anyFile,     // «Все файлы (*)»
};

// The dialog's filters, in the order given; the first is chosen.
QStringList fileFilters(std::initializer_list<KitFileKind> kinds);
void offerFileKinds(QFileDialog* dialog, std::initializer_list<KitFileKind> kinds);
