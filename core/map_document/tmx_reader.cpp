#include "core/map_document/tmx_reader.h"

#include "core/kit_error.h"
#include "core/map_document/document_refusal.h"
#include "core/map_document/tmx_names.h"
#include "core/map_document/tmx_parser.h"
#include "core/map_document/tmx_rules.h"
#include "core/map_document/tmx_writer.h"
#include "core/map_editor/level_name.h"

#include <QDir>

QString mapOpeningRefusal(const QString& path, const QString& reason, qint64 line)
{
    const QString where = QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(path));
    if (line > 0)
        return withClosingPeriod(QStringLiteral("Не удалось открыть карту %1 (строка %2): %3")
                                     .arg(where, QString::number(line), reason));
    return withClosingPeriod(QStringLiteral("Не удалось открыть карту %1: %2").arg(where, reason));
}

MapDocument readMapDocument(const QString& path, QByteArray* bytesRead)
{
    try {
        const ParsedMap parsed = parseMapFile(path);
        MapDocument document = documentOfParsedMap(parsed);
        // A document the kit wrote itself holds nothing beyond the work: it is written again as
        // the kit writes, and carries no copy of the file.
        MapDocument plain = document;
        plain.extras.reset();
        if (tmxDocumentBytes(plain, path) == parsed.source)
            document.extras.reset();
        if (bytesRead)
            *bytesRead = parsed.source;
        return document;
    } catch (const DocumentRefusal& refusal) {
        throw KitError(mapOpeningRefusal(path, refusal.reason, refusal.line));
    }
}

QString readMapLevelName(const QString& path)
{
    try {
        const ParsedProperties properties = parseMapProperties(path);
        const auto found = properties.constFind(QLatin1String(tmx::kLevelName));
        if (found == properties.constEnd())
            return QLatin1String(kDefaultLevelName);
        return found->value;
    } catch (const DocumentRefusal& refusal) {
        throw KitError(mapOpeningRefusal(path, refusal.reason, refusal.line));
    }
}
