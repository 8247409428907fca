#include "core/game_build/midlet_descriptor.h"

#include "core/game_code/game_text.h"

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

} // namespace

QString codeFileNameProblem(const QString& name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("«Название файла» пусто: впишите имя игры на вкладке «Генерирование "
                              "кода»");
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    for (QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || forbidden.contains(c))
            return QStringLiteral("«Название файла» «%1» — не простое имя файла: в нём не может "
                                  "быть знаков / \\ : * ? \" < > | и управляющих")
                .arg(name);
    if (name != name.trimmed() || name.startsWith(QLatin1Char('.')) || name.size() > 64)
        return QStringLiteral("«Название файла» «%1» — не простое имя файла: без пробелов по "
                              "краям, не с точки, не длиннее 64 знаков")
            .arg(name);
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
    return midletManifest(name) +
           QStringLiteral("MIDlet-Jar-URL: %1\r\nMIDlet-Jar-Size: %2\r\n")
               .arg(QString::fromLatin1(QUrl::toPercentEncoding(name + QStringLiteral(".jar"))))
               .arg(jarSize);
}
