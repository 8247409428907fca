#pragma once

#include <QString>
#include <QtGlobal>

// Why a map document cannot be opened, raised inside the reader by the parser, the layer codecs
// and the kit's rules: `reason` is a phrase that completes "Не удалось открыть карту "…": …",
// `line` the line of the file where the parser found it, 0 when no line tells it. It never
// leaves the reader: readMapDocument() turns it into the KitError the author sees.
struct DocumentRefusal
{
    QString reason;
    qint64 line = 0;
};

[[noreturn]] inline void refuseDocument(const QString& reason, qint64 line = 0)
{
    throw DocumentRefusal{reason, line};
}

// The one sentence that tells why the map document at path cannot be opened:
// "Не удалось открыть карту "<path>" (строка <line>): <reason>.", without the line part when
// line is 0.
QString mapOpeningRefusal(const QString& path, const QString& reason, qint64 line = 0);
