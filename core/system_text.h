#pragma once

#include <QImageReader>
#include <QProcess>
#include <QString>

class QFileDevice;
class QXmlStreamReader;

// The one place where the texts of the system and of the libraries become the kit's Russian
// texts. Each is keyed by the error's number or kind where the library gives one; where only
// its English text exists, the known texts are put into Russian and an unknown text is kept
// as it is. The texts start in lower case and end without a period, to follow "…: ".

// The description of an errno value ("нет такого файла или папки"); "системная ошибка N" for a
// value the table lacks.
QString errnoText(int errnoValue);

// A library's English text of a system error in Russian: the system's description of an errno
// value (as strerror gives it, also after a "prefix: "), or a known Qt text. An unknown text is
// returned as it is, its closing periods and blanks cut off.
QString systemTextInRussian(const QString& text);

// Why a file or save file failed, from its error string.
QString fileErrorText(const QFileDevice& file);

// Why the XML reader stopped, by its error kind and, for a document that is not well formed,
// its message. The kit's own messages raised on the reader stay as they are.
QString xmlErrorText(const QXmlStreamReader& reader);

// Why the image reader failed.
QString imageReaderErrorText(QImageReader::ImageReaderError error);

// Why a program run failed.
QString processErrorText(QProcess::ProcessError error);

// The text as a sentence's start: its first letter in upper case.
QString asSentence(const QString& text);
