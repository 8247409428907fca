// The writer of the project document: the work, element by element as the description lists
// them, every value written, also where it is the default.
#include "core/kit_error.h"
#include "core/project_document/project_document.h"
#include "core/project_document/project_document_schema.h"
#include "core/quoted_text.h"
#include "core/russian_plural.h"

#include <QDir>
#include <QXmlStreamWriter>

namespace {

QString fileQuoted(const QString& path)
{
    return QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(path));
}

class Writer
{
public:
    Writer(QByteArray* bytes, QString folder) : xml_(bytes), folder_(std::move(folder))
    {
        xml_.setAutoFormatting(true);
        xml_.setAutoFormattingIndent(1);
    }

    void document(const ProjectWork& work)
    {
        // The fields are reached through the description's accessors, which take the work to
        // fill: they are given a copy.
        ProjectWork fields = work;
        const ElementRow& root = projectDocumentRoot();
        xml_.writeStartDocument();
        xml_.writeStartElement(root.name);
        xml_.writeAttribute(QLatin1String(kVersionAttribute),
                            QString::number(kProjectDocumentVersion));
        content(root, fields, 0);
        xml_.writeEndElement();
        xml_.writeEndDocument();
    }

private:
    void element(const ElementRow& row, ProjectWork& fields, int index)
    {
        xml_.writeStartElement(row.name);
        if (!row.role.isEmpty())
            xml_.writeAttribute(QLatin1String(kRoleAttribute), row.role);
        content(row, fields, index);
        xml_.writeEndElement();
    }

    // The element's attributes and children.
    void content(const ElementRow& row, ProjectWork& fields, int index)
    {
        for (const AttributeRow& attribute : row.attributes)
            value(attribute, attribute.field(fields, index));
        for (const ElementRow& child : row.children) {
            const int count = child.list ? child.list->size(fields) : child.occurs.most;
            if (count > child.occurs.most)
                throw KitError(
                    QStringLiteral("Проект не сохранён: %1 — %2, а файл проекта "
                                   "хранит не больше %3.")
                        .arg(child.meaning,
                             countedNoun(count, {QStringLiteral("строка"), QStringLiteral("строки"),
                                                 QStringLiteral("строк")}))
                        .arg(child.occurs.most));
            for (int i = 0; i < count; ++i)
                element(child, fields, i);
        }
    }

    void value(const AttributeRow& attribute, const WorkField& field)
    {
        switch (attribute.kind) {
        case ValueKind::text:
            text(attribute, *std::get<QString*>(field));
            return;
        case ValueKind::sheet:
            text(attribute, relativeSheet(attribute, *std::get<QString*>(field)));
            return;
        case ValueKind::number:
            xml_.writeAttribute(attribute.name, QString::number(*std::get<std::int32_t*>(field)));
            return;
        case ValueKind::flag:
            xml_.writeAttribute(attribute.name, *std::get<bool*>(field) ? QStringLiteral("true")
                                                                        : QStringLiteral("false"));
            return;
        }
    }

    // A text as the reader takes it back: characters XML holds, kLongestText at most.
    void text(const AttributeRow& attribute, const QString& value)
    {
        if (!documentCanHold(value))
            throw KitError(QStringLiteral("Проект не сохранён: текст %1 (%2) содержит знак, "
                                          "который файл проекта не хранит. Уберите его.")
                               .arg(quotedText(value), attribute.meaning));
        if (value.size() > kLongestText)
            throw KitError(QStringLiteral("Проект не сохранён: текст %1 (%2) длиннее %3 знаков, "
                                          "а файл проекта хранит тексты не длиннее. Сократите его.")
                               .arg(quotedText(value), attribute.meaning)
                               .arg(kLongestText));
        xml_.writeAttribute(attribute.name, value);
    }

    // The path of a project's file (a sheet, the icon) relative to the project folder, "/"
    // between names.
    QString relativeSheet(const AttributeRow& attribute, const QString& path) const
    {
        if (path.isEmpty())
            return {};
        const QString relative = QDir(folder_).relativeFilePath(QDir::fromNativeSeparators(path));
        if (QDir::isAbsolutePath(relative) || relative == QLatin1String("..") ||
            relative.startsWith(QLatin1String("../")))
            throw KitError(QStringLiteral("Проект не сохранён: файл %1 (%2) лежит вне папки "
                                          "проекта %3, а проект хранит только свои файлы. "
                                          "Выберите его из папки res проекта.")
                               .arg(fileQuoted(path), attribute.meaning, fileQuoted(folder_)));
        return relative;
    }

    QXmlStreamWriter xml_;
    QString folder_;
};

} // namespace

QByteArray projectDocumentBytes(const ProjectWork& work, const QString& projectFolder)
{
    QByteArray bytes;
    Writer(&bytes, projectFolder).document(work);
    return bytes;
}
