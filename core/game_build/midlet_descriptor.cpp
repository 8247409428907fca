#include "core/game_build/midlet_descriptor.h"

#include "core/game_code/game_text.h"
#include "core/quoted_text.h"

#include <QStringList>
#include <QUrl>

namespace {

// A manifest's lines as a JAR holds them: at most 72 bytes of UTF-8 each.
QByteArray wrappedManifestLines(const QString& text)
{
    constexpr qsizetype kLineBytes = 72;
    QByteArray out;
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        QByteArray rest = line.toUtf8();
        qsizetype room = kLineBytes;
        while (rest.size() > room) {
            qsizetype cut = room;
            while (cut > 0 && (static_cast<unsigned char>(rest[cut]) & 0xC0) == 0x80)
                --cut; // back to the first byte of a character
            out += rest.left(cut) + "\r\n ";
            rest = rest.mid(cut);
            room = kLineBytes - 1;
        }
        out += rest + "\r\n";
    }
    out.chop(2); // the split gave one empty line after the last line end
    return out;
}

// Whether the name goes plainly into a JAD's and a manifest's values and names a file: one line
// of whole characters, no comma (MIDlet-1 is "name, icon, class"), nothing a file name cannot
// hold. Anything else a URL cannot hold is escaped in MIDlet-Jar-URL.
bool plainDescriptorValue(const QString& name)
{
    static const QString forbidden = QStringLiteral(",/\\:*?\"<>|");
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        const QChar::Category category = c.category();
        if (c.isSurrogate() || category == QChar::Other_Control ||
            category == QChar::Separator_Line || category == QChar::Separator_Paragraph ||
            c.isNonCharacter() || forbidden.contains(c))
            return false;
    }
    return true;
}

} // namespace

QString codeFileNameProblem(const QString& name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("«Название файла» пусто: впишите имя игры на вкладке «Генерирование "
                              "кода»");
    if (!plainDescriptorValue(name))
        return QStringLiteral("«Название файла» %1 — не простое имя файла: в нём не может быть "
                              "запятой (в JAD и манифесте она делит атрибут MIDlet-1 на имя, "
                              "значок и класс игры), знаков / \\ : * ? \" < > | (имя файлов "
                              "игры в bin) и управляющих знаков (значение атрибута — одна "
                              "строка текста)")
            .arg(quotedText(name));
    if (name != name.trimmed() || name.startsWith(QLatin1Char('.')) || name.size() > 64)
        return QStringLiteral("«Название файла» %1 — не простое имя файла: без пробелов по "
                              "краям, не с точки, не длиннее 64 знаков")
            .arg(quotedText(name));
    return {};
}

QString midletManifest(const QString& name)
{
    return QStringLiteral("MIDlet-1: %1, , %2\r\n"
                          "MIDlet-Name: %1\r\n"
                          "MIDlet-Vendor: %1\r\n"
                          "MIDlet-Version: 1.0.0\r\n"
                          "MicroEdition-Profile: MIDP-2.0\r\n"
                          "MicroEdition-Configuration: CLDC-1.1\r\n")
        .arg(name, QLatin1String(kMidletClass));
}

QByteArray manifestBytes(const QString& name)
{
    return wrappedManifestLines(QStringLiteral("Manifest-Version: 1.0\r\n") + midletManifest(name) +
                                QStringLiteral("\r\n"));
}

QString jadText(const QString& name, qint64 jarSize)
{
    // Joined, not filled in turn: an escape such as "%2B" is no placeholder.
    return midletManifest(name) + QStringLiteral("MIDlet-Jar-URL: ") +
           QString::fromLatin1(QUrl::toPercentEncoding(name + QStringLiteral(".jar"))) +
           QStringLiteral("\r\nMIDlet-Jar-Size: ") + QString::number(jarSize) +
           QStringLiteral("\r\n");
}
