#pragma once

#include <QByteArray>
#include <QString>

// The game's descriptor: the attributes that name the MIDlet suite and its one MIDlet, as the
// JAR's manifest and the JAD beside it hold them. «Название файла» is the suite's name in both
// and the base of the two files' names in bin.

inline constexpr char kManifestEntry[] = "META-INF/MANIFEST.MF";

// Why the text cannot be «Название файла», as a sentence; empty when it is a plain name of the
// game: one that the JAD's and the manifest's values and a file name in bin hold as it is (no
// comma, which parts MIDlet-1; no / \ : * ? " < > |; no control character, line separator, lone
// surrogate or non-character; no blanks at its ends, no dot first, at most 64 characters). A
// blank, "+", "%", "#" or a letter of any alphabet is plain: the JAD's URL of the JAR escapes
// them.
QString codeFileNameProblem(const QString& name);

// The MIDlet attributes that the manifest and the JAD share, in their order, each line ended
// by CR LF.
QString midletManifest(const QString& name);

// The JAR's manifest: its version, the MIDlet attributes and the blank line that ends the main
// section, as UTF-8 lines of at most 72 bytes (a longer line goes on in lines that start with
// a space; a character is never cut).
QByteArray manifestBytes(const QString& name);

// The JAD: the MIDlet attributes, the JAR's name (percent-encoded, beside the JAD) and its size
// in bytes.
QString jadText(const QString& name, qint64 jarSize);
