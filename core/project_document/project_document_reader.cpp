// The reader of the project document: the markup's bounds first, then the XML element by
// element as the description lists them. Anything the description does not know is refused;
// what it knows and the document leaves out keeps the fresh work's value.
#include "core/kit_error.h"
#include "core/project_document/project_document.h"
#include "core/project_document/project_document_schema.h"
#include "core/quoted_text.h"
#include "core/system_text.h"
#include "core/xml_markup.h"

#include <QAnyStringView>
#include <QDir>
#include <QXmlStreamReader>

namespace {

// A reason to refuse the document.
struct Refusal
{
    QString reason;
};

[[noreturn]] void refuse(const QString& reason)
{
    throw Refusal{reason};
}

QString quotedName(QAnyStringView name)
{
    return quotedText(name.toString());
}

// The element's name as a message names it: with its role where the role tells it apart.
QString elementTitle(const ElementRow& row)
{
    if (row.role.isEmpty())
        return quotedName(row.name);
    return QStringLiteral("%1 с ролью %2").arg(quotedName(row.name), quotedName(row.role));
}

// The versions this kit reads, as a message lists them: "1 и 2".
QString readVersions()
{
    QStringList versions;
    for (int version = 1; version <= kProjectDocumentVersion; ++version)
        versions << QString::number(version);
    const QString last = versions.takeLast();
    return versions.isEmpty() ? last
                              : versions.join(QStringLiteral(", ")) + QStringLiteral(" и ") + last;
}

void refuseMarkup(const MarkupFault& fault)
{
    switch (fault.kind) {
    case MarkupFault::Kind::documentType:
        refuse(QStringLiteral("файл объявляет DTD (строка %1), а файл проекта его не содержит")
                   .arg(fault.line));
    case MarkupFault::Kind::tooManyAttributes:
        refuse(QStringLiteral("у элемента в строке %1 больше %2 атрибутов, а в файле проекта "
                              "таких элементов не бывает")
                   .arg(fault.line)
                   .arg(kMostProjectAttributes));
    case MarkupFault::Kind::startTagTooLong:
        refuse(QStringLiteral("тег элемента в строке %1 длиннее %2 байт, а в файле проекта "
                              "таких тегов не бывает")
                   .arg(fault.line)
                   .arg(kLongestProjectStartTag));
    }
}

class Parser
{
public:
    Parser(const QByteArray& bytes, QString folder)
        : bytes_(bytes), xml_(bytes), folder_(std::move(folder))
    {
        // Names are taken as written: a namespace declaration is one more attribute and a
        // prefixed name one more name, which the description does not know.
        xml_.setNamespaceProcessing(false);
    }

    ProjectWork read()
    {
        if (const std::optional<MarkupFault> fault =
                firstMarkupFault(bytes_, {kLongestProjectStartTag, kMostProjectAttributes}))
            refuseMarkup(*fault);
        // The prolog: the XML declaration, comments and blanks.
        for (;;) {
            const QXmlStreamReader::TokenType token = nextToken();
            if (token == QXmlStreamReader::StartElement)
                break;
            if (token == QXmlStreamReader::EndDocument || token == QXmlStreamReader::Invalid)
                refuse(QStringLiteral("в файле нет проекта"));
        }
        const ElementRow& root = projectDocumentRoot();
        if (xml_.qualifiedName() != root.name)
            refuse(QStringLiteral("это не файл проекта: корневой элемент %1, а должен быть %2")
                       .arg(quotedName(xml_.qualifiedName()), quotedName(root.name)));
        checkVersion(root);
        ProjectWork work;
        attributes(root, work, 0, QLatin1String(kVersionAttribute));
        children(root, work);
        // After the root: comments and blanks only.
        if (nextToken() != QXmlStreamReader::EndDocument)
            refuse(QStringLiteral("после проекта в файле есть ещё что-то"));
        return work;
    }

private:
    qint64 line() const { return xml_.lineNumber(); }

    // The next token that matters: comments and blank text are passed over; a DTD, an entity
    // reference, a processing instruction or text between elements is refused, and so is
    // anything the XML reader finds wrong.
    QXmlStreamReader::TokenType nextToken()
    {
        for (;;) {
            const QXmlStreamReader::TokenType token = xml_.readNext();
            switch (token) {
            case QXmlStreamReader::StartDocument:
            case QXmlStreamReader::Comment:
                continue;
            case QXmlStreamReader::Characters:
                if (xml_.isWhitespace())
                    continue;
                refuse(QStringLiteral("текст между элементами в строке %1").arg(line()));
            case QXmlStreamReader::DTD:
                refuse(QStringLiteral("файл объявляет DTD (строка %1), а файл проекта его не "
                                      "содержит")
                           .arg(line()));
            case QXmlStreamReader::EntityReference:
                refuse(QStringLiteral("ссылка на сущность в строке %1").arg(line()));
            case QXmlStreamReader::ProcessingInstruction:
                refuse(QStringLiteral("инструкция обработки в строке %1").arg(line()));
            case QXmlStreamReader::Invalid:
                checkXml();
                return token;
            default:
                return token;
            }
        }
    }

    void checkXml()
    {
        if (!xml_.hasError())
            return;
        if (xml_.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            refuse(QStringLiteral("файл обрывается в строке %1").arg(line()));
        // The reader decodes the whole file first and then tells line 1 for any bytes it
        // cannot decode: the line is found here.
        if (const qint64 undecodable = firstUndecodableLine(bytes_, xml_.documentEncoding()))
            refuse(QStringLiteral("в строке %1 есть байты, которых нет в кодировке %2")
                       .arg(undecodable)
                       .arg(xml_.documentEncoding().isEmpty()
                                ? QStringLiteral("UTF-8")
                                : xml_.documentEncoding().toString()));
        refuse(QStringLiteral("ошибка XML в строке %1: %2").arg(line()).arg(xmlErrorText(xml_)));
    }

    void checkVersion(const ElementRow& root)
    {
        const QXmlStreamAttributes given = xml_.attributes();
        if (!given.hasAttribute(QLatin1String(kVersionAttribute)))
            refuse(QStringLiteral("у элемента %1 в строке %2 нет атрибута %3")
                       .arg(quotedName(root.name))
                       .arg(line())
                       .arg(quotedName(QLatin1String(kVersionAttribute))));
        const QString text = given.value(QLatin1String(kVersionAttribute)).toString();
        bool ok = false;
        const int version = text.toInt(&ok);
        if (ok && text == QString::number(version) && version > kProjectDocumentVersion)
            refuse(QStringLiteral("это файл проекта версии %1, а этот набор читает только версии "
                                  "%2; его записал набор новее")
                       .arg(version)
                       .arg(readVersions()));
        if (!ok || text != QString::number(version) || version < 1)
            refuse(QStringLiteral("версия файла проекта %1, а набор читает только версии %2")
                       .arg(quotedText(text), readVersions()));
    }

    // The element's attributes into the work: each one the row knows, but `handled`, which the
    // caller has read.
    void attributes(const ElementRow& row, ProjectWork& work, int index,
                    const QString& handled = QString())
    {
        const QXmlStreamAttributes given = xml_.attributes();
        for (const QXmlStreamAttribute& attribute : given) {
            const QStringView name = attribute.qualifiedName();
            if (name == handled || (!row.role.isEmpty() && name == QLatin1String(kRoleAttribute)))
                continue;
            const AttributeRow* known = nullptr;
            for (const AttributeRow& candidate : row.attributes)
                if (candidate.name == name)
                    known = &candidate;
            if (!known)
                refuse(QStringLiteral("у элемента %1 в строке %2 лишний атрибут %3")
                           .arg(quotedName(row.name))
                           .arg(line())
                           .arg(quotedName(name)));
            const QString value = attribute.value().toString();
            if (value.size() > kLongestText)
                refuse(QStringLiteral("атрибут %1 элемента %2 в строке %3 длиннее %4 знаков")
                           .arg(quotedName(name), quotedName(row.name))
                           .arg(line())
                           .arg(kLongestText));
            if (!documentCanHold(value))
                refuse(QStringLiteral("атрибут %1 элемента %2 в строке %3 содержит знак, "
                                      "которого в XML не бывает")
                           .arg(quotedName(name), quotedName(row.name))
                           .arg(line()));
            take(*known, value, known->field(work, index));
        }
    }

    void take(const AttributeRow& attribute, const QString& value, const WorkField& field)
    {
        switch (attribute.kind) {
        case ValueKind::text:
            *std::get<QString*>(field) = value;
            return;
        case ValueKind::sheet:
            *std::get<QString*>(field) = sheet(value, attribute.meaning);
            return;
        case ValueKind::number:
            *std::get<std::int32_t*>(field) = number(value, attribute.name);
            return;
        case ValueKind::flag:
            *std::get<bool*>(field) = flag(value, attribute.name);
            return;
        }
    }

    std::int32_t number(const QString& text, const QString& name)
    {
        bool ok = false;
        const int value = text.toInt(&ok);
        if (!ok || text != QString::number(value))
            refuse(QStringLiteral("атрибут %1 в строке %2 равен %3, а должен быть целым числом")
                       .arg(quotedName(name))
                       .arg(line())
                       .arg(quotedText(text)));
        return value;
    }

    bool flag(const QString& text, const QString& name)
    {
        if (text == QLatin1String("true"))
            return true;
        if (text == QLatin1String("false"))
            return false;
        refuse(QStringLiteral("атрибут %1 в строке %2 равен %3, а должен быть «true» или «false»")
                   .arg(quotedName(name))
                   .arg(line())
                   .arg(quotedText(text)));
    }

    // A path of a project's file (a sheet, the icon): empty, or relative to the project folder
    // and staying inside it. `meaning` names it in the refusal ("путь значка").
    QString sheet(const QString& text, const QString& meaning)
    {
        if (text.isEmpty())
            return {};
        const QString slashes = QString(text).replace(QLatin1Char('\\'), QLatin1Char('/'));
        const bool absolute = QDir::isAbsolutePath(slashes) || slashes.startsWith(u'/') ||
                              (slashes.size() > 1 && slashes[1] == u':');
        bool climbs = false;
        for (const QString& part : slashes.split(QLatin1Char('/')))
            climbs = climbs || part == QLatin1String("..");
        if (absolute || climbs)
            refuse(QStringLiteral("%1 %2 в строке %3 ведёт за пределы папки проекта")
                       .arg(meaning, quotedText(text))
                       .arg(line()));
        if (slashes.contains(QChar(0)))
            refuse(QStringLiteral("%1 в строке %2 содержит нулевой знак").arg(meaning).arg(line()));
        return QDir::toNativeSeparators(QDir::cleanPath(folder_ + QLatin1Char('/') + slashes));
    }

    // The children of the current element, up to its end: each of a row of the parent's, the
    // rows in the description's order, each row as often as it may stand.
    void children(const ElementRow& parent, ProjectWork& work)
    {
        int current = -1; // the row of the children read last
        int count = 0;    // how many of them
        for (;;) {
            const QXmlStreamReader::TokenType token = nextToken();
            if (token == QXmlStreamReader::EndElement)
                break;
            if (token != QXmlStreamReader::StartElement)
                refuse(QStringLiteral("файл обрывается в строке %1").arg(line()));
            const int row = childRow(parent);
            const ElementRow& child = parent.children[std::size_t(row)];
            if (row < current)
                refuse(QStringLiteral("в строке %1 элемент %2 стоит после %3, а в файле проекта "
                                      "он идёт раньше")
                           .arg(line())
                           .arg(elementTitle(child),
                                elementTitle(parent.children[std::size_t(current)])));
            if (row == current && count == child.occurs.most)
                refuseTooMany(child);
            if (row > current) {
                if (current >= 0)
                    checkCount(parent.children[std::size_t(current)], count);
                current = row;
                count = 0;
            }
            if (child.list)
                child.list->append(work);
            attributes(child, work, count);
            children(child, work);
            ++count;
        }
        if (current >= 0)
            checkCount(parent.children[std::size_t(current)], count);
    }

    // The row of the parent's children that the current element belongs to.
    int childRow(const ElementRow& parent)
    {
        const QStringView name = xml_.qualifiedName();
        QStringList roles;
        for (std::size_t row = 0; row < parent.children.size(); ++row) {
            const ElementRow& child = parent.children[row];
            if (child.name != name)
                continue;
            if (child.role.isEmpty())
                return int(row);
            roles << quotedName(child.role);
            const QXmlStreamAttributes given = xml_.attributes();
            if (!given.hasAttribute(QLatin1String(kRoleAttribute)))
                refuse(QStringLiteral("у элемента %1 в строке %2 нет атрибута %3")
                           .arg(quotedName(name))
                           .arg(line())
                           .arg(quotedName(QLatin1String(kRoleAttribute))));
            if (given.value(QLatin1String(kRoleAttribute)) == child.role)
                return int(row);
        }
        if (!roles.isEmpty())
            refuse(QStringLiteral("в строке %1 элемент %2 с ролью %3, а роли бывают только %4")
                       .arg(line())
                       .arg(quotedName(name),
                            quotedText(
                                xml_.attributes().value(QLatin1String(kRoleAttribute)).toString()),
                            roles.join(QStringLiteral(", "))));
        if (!describedElement(name))
            refuse(QStringLiteral("в строке %1 неизвестный элемент %2")
                       .arg(line())
                       .arg(quotedName(name)));
        refuse(QStringLiteral("в строке %1 элемент %2 внутри %3, а там его не бывает")
                   .arg(line())
                   .arg(quotedName(name), elementTitle(parent)));
    }

    [[noreturn]] void refuseTooMany(const ElementRow& row)
    {
        if (row.occurs.most == 1)
            refuse(QStringLiteral("в строке %1 второй элемент %2, а он бывает только один")
                       .arg(line())
                       .arg(elementTitle(row)));
        refuse(QStringLiteral("в строке %1 элементов %2 (%3) больше %4")
                   .arg(line())
                   .arg(quotedName(row.name), row.meaning)
                   .arg(row.occurs.most));
    }

    void checkCount(const ElementRow& row, int count)
    {
        if (row.occurs.allOrNone && count != row.occurs.most)
            refuse(QStringLiteral("элементов %1 (%2) %3, а должно быть %5 или ни одного (они "
                                  "кончаются в строке %4)")
                       .arg(quotedName(row.name), row.meaning)
                       .arg(count)
                       .arg(line())
                       .arg(row.occurs.most));
    }

    const QByteArray& bytes_;
    QXmlStreamReader xml_;
    QString folder_;
};

} // namespace

ProjectWork parseProjectDocument(const QByteArray& bytes, const QString& projectFolder)
{
    try {
        return Parser(bytes, projectFolder).read();
    } catch (const Refusal& refusal) {
        throw KitError(refusal.reason);
    }
}
