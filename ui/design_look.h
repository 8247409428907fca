#pragma once

#include <QFont>
#include <QString>

// The look the windows' designs were laid out for: the font "MS Sans Serif" at 8 points (a
// character height of 11 pixels in a 13-pixel line) and group boxes whose title stands on their
// frame line, with their contents starting below it.

// Where the windows' font is loaded from: Debian's fonts-wine package puts the MS Sans Serif
// the designs name there, with their widths and Cyrillic letters.
QString designFontFile();

// Points the windows at another font file, or at none (a path that does not exist), before the
// first window is made: for a run that must do without the designs' font.
void setDesignFontFile(const QString& file);

// The family of the font in that file, loaded into the program's font database the first time
// it is asked for; empty when the file is missing or holds no font the program can use.
QString designFontFamily();

// The windows' font: the designs' family at 8 points, or, where it could not be loaded, the
// system's font at 8 points.
QFont designFont();

// Makes every group box of the program draw its title on its frame line, as the designs place
// the controls within it, whatever style draws the rest. Once is enough; later calls do nothing.
void useDesignGroupBoxes();
