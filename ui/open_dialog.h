#pragma once

class QFileDialog;
class QWidget;

// The file-open dialog a window owns (OpenDialog1): Qt's own dialog rather than the platform's,
// so it behaves alike everywhere; any file name may be typed. Nothing of it outlives an opening:
// the pop-up of its name completion closes with it.
QFileDialog* createOpenDialog(QWidget* owner);

// A file-save dialog a window owns, the same dialog for saving: it asks before
// it lets a file that exists be replaced.
QFileDialog* createSaveDialog(QWidget* owner);
