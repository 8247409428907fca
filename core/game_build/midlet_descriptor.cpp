#include "core/game_build/midlet_descriptor.h"

#include "core/game_code/game_text.h"
#include "core/quoted_text.h"

#include <QRegularExpression>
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

bool hasControlCharacter(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0) ||
            c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return true;
    return false;
}

// Why an attribute's text cannot stand on its line, naming the box; empty when it can.
QString lineTextProblem(const QString& box, const QString& text)
{
    if (hasControlCharacter(text))
        return QStringLiteral("%1 %2 — в нём перевод строки или другой управляющий знак, а "
                              "телефон читает его до конца строки: уберите этот знак")
            .arg(box, quotedText(text));
    if (text != text.trimmed())
        return QStringLiteral("%1 %2 — с пробелами по краям, а телефон их отбрасывает: "
                              "уберите их")
            .arg(box, quotedText(text));
    return {};
}

QString nameProblem(const QString& box, const QString& name, const QString& advice)
{
    if (QString problem = lineTextProblem(box, name); !problem.isEmpty())
        return problem;
    if (name.contains(QLatin1Char(',')))
        return QStringLiteral("%1 %2 — с запятой, а телефон делит по запятым строку MIDlet-1, "
                              "где стоит название игры: уберите запятую%3")
            .arg(box, quotedText(name), advice);
    if (name.toUcs4().size() > kLongestGameName)
        return QStringLiteral("%1 %2 длиннее %3 знаков, а многие телефоны не берут игру с "
                              "названием длиннее: сократите его%4")
            .arg(box, quotedText(name), QString::number(kLongestGameName), advice);
    return {};
}

QString versionProblem(const QString& version)
{
    static const QRegularExpression number(QStringLiteral("^[0-9]+$"));
    const QStringList parts = version.split(QLatin1Char('.'));
    const QString rule = QStringLiteral("телефоны берут версию из одного, двух или трёх чисел от "
                                        "0 до 99 через точку, например «1», «1.2» или «1.2.3»");
    if (parts.size() > 3)
        return QStringLiteral("«Версия» %1 — больше трёх чисел, а %2")
            .arg(quotedText(version), rule);
    for (const QString& part : parts) {
        if (!number.match(part).hasMatch())
            return QStringLiteral("«Версия» %1 — не числа через точку, а %2")
                .arg(quotedText(version), rule);
        if (part.size() > 2)
            return QStringLiteral("«Версия» %1 — в ней число %2, больше 99, а %3")
                .arg(quotedText(version), part, rule);
    }
    return {};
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

QString midletSuiteProblem(const MidletSuite& suite)
{
    QString problem =
        suite.name.isEmpty()
            ? nameProblem(QStringLiteral("«Название файла»"), suite.fileName,
                          QStringLiteral(" или впишите на вкладке «Генерирование кода» "
                                         "«Название игры», которое телефон покажет вместо него"))
            : nameProblem(QStringLiteral("«Название игры»"), suite.name, QString());
    if (problem.isEmpty())
        problem = lineTextProblem(QStringLiteral("«Разработчик»"), suite.vendor);
    if (problem.isEmpty() && !suite.version.isEmpty())
        problem = versionProblem(suite.version);
    return problem;
}

QString midletName(const MidletSuite& suite)
{
    return suite.name.isEmpty() ? suite.fileName : suite.name;
}

QString midletVendor(const MidletSuite& suite)
{
    return suite.vendor.isEmpty() ? suite.fileName : suite.vendor;
}

QString midletVersion(const MidletSuite& suite)
{
    if (suite.version.isEmpty())
        return QLatin1String(kDefaultGameVersion);
    return suite.version.contains(QLatin1Char('.')) ? suite.version
                                                    : suite.version + QStringLiteral(".0");
}

QString midletManifest(const MidletSuite& suite)
{
    const QString icon =
        suite.icon.isEmpty() ? QString() : QStringLiteral("MIDlet-Icon: %1\r\n").arg(suite.icon);
    return QStringLiteral("MIDlet-1: %1, %2, %3\r\n"
                          "MIDlet-Name: %1\r\n"
                          "MIDlet-Vendor: %4\r\n"
                          "MIDlet-Version: %5\r\n"
                          "%6"
                          "MicroEdition-Profile: MIDP-2.0\r\n"
                          "MicroEdition-Configuration: CLDC-1.1\r\n")
        .arg(midletName(suite), suite.icon, QLatin1String(kMidletClass), midletVendor(suite),
             midletVersion(suite), icon);
}

QByteArray manifestBytes(const MidletSuite& suite)
{
    return wrappedManifestLines(QStringLiteral("Manifest-Version: 1.0\r\n") +
                                midletManifest(suite) + QStringLiteral("\r\n"));
}

QString jadText(const MidletSuite& suite, qint64 jarSize)
{
    // Joined, not filled in turn: an escape such as "%2B" is no placeholder.
    return midletManifest(suite) + QStringLiteral("MIDlet-Jar-URL: ") +
           QString::fromLatin1(QUrl::toPercentEncoding(suite.fileName + QStringLiteral(".jar"))) +
           QStringLiteral("\r\nMIDlet-Jar-Size: ") + QString::number(jarSize) +
           QStringLiteral("\r\n");
}
