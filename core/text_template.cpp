#include "core/text_template.h"

#include "core/kit_error.h"
#include "core/number_text.h"
#include "core/system_text.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <set>

TemplateValues& TemplateValues::set(QAnyStringView name, const QString& text)
{
    texts_[name.toString()] = text;
    return *this;
}

TemplateValues& TemplateValues::set(QAnyStringView name, int number)
{
    return set(name, numberText(number));
}

TemplateValues& TemplateValues::setSection(QAnyStringView name, std::vector<TemplateValues> items)
{
    sections_[name.toString()] = std::move(items);
    return *this;
}

TemplateValues& TemplateValues::setSectionIf(QAnyStringView name, bool present, TemplateValues item)
{
    std::vector<TemplateValues> items;
    if (present)
        items.push_back(std::move(item));
    return setSection(name, std::move(items));
}

namespace {

// A line of a template: text with placeholders, a placeholder alone on its line (a block), or
// a section of lines.
struct TemplateLine
{
    enum class Kind { text, block, section };
    struct Part
    {
        QString text; // literal text, or the placeholder's name
        bool isName = false;
    };

    Kind kind = Kind::text;
    int number = 0;                  // in the template, from 1
    std::vector<Part> parts;         // text: the line without its end
    QString name;                    // block, section
    QString indentation;             // block
    bool ends = true;                // text, block: the line has its line end
    std::vector<TemplateLine> lines; // section
};

// What a part of the template knows: the placeholders in it and in the sections within it
// (which may take its values), and its sections, each a part of its own. A section standing in
// several places knows what all of them hold.
struct TemplateScope
{
    std::set<QString> names;
    std::map<QString, TemplateScope> sections;
};

} // namespace

struct TextTemplate::Parsed
{
    std::vector<TemplateLine> lines;
    TemplateScope scope;
};

namespace {

QString placeholder(const QString& name)
{
    return QStringLiteral("«${%1}»").arg(name);
}

QString sectionMark(const QString& name)
{
    return QStringLiteral("«${#%1}»").arg(name);
}

// What stands at a "${" of the text, to name it: up to its "}", else up to the line's end, 40
// characters at most.
QString markAt(const QString& text, qsizetype at)
{
    constexpr qsizetype longest = 40;
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), at);
    const qsizetype close = text.indexOf(QLatin1Char('}'), at);
    qsizetype end = lineEnd < 0 ? text.size() : lineEnd;
    if (close >= 0 && close < end)
        end = close + 1;
    return QStringLiteral("«%1»").arg(text.mid(at, std::min(end - at, longest)));
}

// "${name}", "${#name}" or "${/name}" from the start of the text, the mark in group 1.
const QRegularExpression& markPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\$\\{([#/]?)([A-Za-z_][A-Za-z0-9_]*)\\}"));
    return pattern;
}

[[noreturn]] void refuseAtLine(const QString& templateName, int line, const QString& what)
{
    throw KitError(QStringLiteral("Шаблон «%1», строка %2: %3")
                       .arg(templateName, QString::number(line), what));
}

class Parser
{
public:
    Parser(const QString& templateName, std::shared_ptr<TextTemplate::Parsed> parsed)
        : name_(templateName), parsed_(std::move(parsed))
    {
        open_.push_back({&parsed_->lines, &parsed_->scope, {}, 0});
    }

    void parse(const QString& text)
    {
        QStringList lines = text.split(QLatin1Char('\n'));
        const bool lastEnds = lines.last().isEmpty();
        if (lastEnds)
            lines.removeLast();
        for (qsizetype i = 0; i < lines.size(); ++i)
            parseLine(lines[i], int(i) + 1, i + 1 < lines.size() || lastEnds);
        if (open_.size() > 1)
            refuse(open_.back().line,
                   QStringLiteral("раздел %1 не закрыт: нет строки «${/%2}»")
                       .arg(sectionMark(open_.back().section), open_.back().section));
    }

private:
    struct Open
    {
        std::vector<TemplateLine>* lines;
        TemplateScope* scope;
        QString section;
        int line;
    };

    [[noreturn]] void refuse(int line, const QString& what) const
    {
        refuseAtLine(name_, line, what);
    }

    void parseLine(const QString& text, int number, bool ends)
    {
        qsizetype start = 0;
        while (start < text.size() &&
               (text[start] == QLatin1Char(' ') || text[start] == QLatin1Char('\t')))
            ++start;
        const QString indentation = text.left(start);
        const QString rest = text.mid(start);
        const QRegularExpressionMatch alone = markPattern().match(rest);
        if (alone.hasMatch() && alone.capturedLength() == rest.size()) {
            const QString mark = alone.captured(1);
            const QString name = alone.captured(2);
            if (mark == QLatin1String("#"))
                return openSection(name, number);
            if (mark == QLatin1String("/"))
                return closeSection(name, number);
            note(name);
            TemplateLine line{TemplateLine::Kind::block, number, {}, name, indentation, ends, {}};
            open_.back().lines->push_back(std::move(line));
            return;
        }
        TemplateLine line{TemplateLine::Kind::text, number, {}, {}, {}, ends, {}};
        qsizetype done = 0;
        for (qsizetype at = text.indexOf(QStringLiteral("${")); at >= 0;
             at = text.indexOf(QStringLiteral("${"), done)) {
            const QRegularExpressionMatch match = markPattern().match(text.mid(at));
            if (!match.hasMatch())
                refuse(number, QStringLiteral("%1 — не подстановка: её имя — латинские буквы, "
                                              "цифры и «_», в «${…}»")
                                   .arg(markAt(text, at)));
            if (!match.captured(1).isEmpty())
                refuse(number, QStringLiteral("метка раздела «%1» должна стоять в строке одна")
                                   .arg(match.captured(0)));
            if (at > done)
                line.parts.push_back({text.mid(done, at - done), false});
            line.parts.push_back({match.captured(2), true});
            note(match.captured(2));
            done = at + match.capturedLength();
        }
        if (done < text.size())
            line.parts.push_back({text.mid(done), false});
        open_.back().lines->push_back(std::move(line));
    }

    // A placeholder may take the values of its own part of the template and of those around it.
    void note(const QString& name)
    {
        for (const Open& open : open_)
            open.scope->names.insert(name);
    }

    void openSection(const QString& name, int number)
    {
        std::vector<TemplateLine>& lines = *open_.back().lines;
        lines.push_back({TemplateLine::Kind::section, number, {}, name, {}, true, {}});
        TemplateScope* scope = &open_.back().scope->sections[name];
        open_.push_back({&lines.back().lines, scope, name, number});
    }

    void closeSection(const QString& name, int number)
    {
        if (open_.size() == 1)
            refuse(number,
                   QStringLiteral("«${/%1}» закрывает раздел, который не открыт").arg(name));
        if (open_.back().section != name)
            refuse(number, QStringLiteral("«${/%1}» закрывает не тот раздел: открыт %2 (строка %3)")
                               .arg(name, sectionMark(open_.back().section))
                               .arg(open_.back().line));
        open_.pop_back();
    }

    const QString& name_;
    std::shared_ptr<TextTemplate::Parsed> parsed_;
    // The sections open at the line, the template itself first. A section's lines are not
    // moved while it is open: only its last line, the section, takes lines.
    std::vector<Open> open_;
};

// Refuses a value or a section that the part of the template has no place for.
void requireKnown(const QString& templateName, const TemplateValues& values,
                  const TemplateScope& scope, const QString& section)
{
    const QString where =
        section.isEmpty()
            ? QStringLiteral("шаблоне «%1»").arg(templateName)
            : QStringLiteral("разделе %1 шаблона «%2»").arg(sectionMark(section), templateName);
    for (const auto& [name, text] : values.texts())
        if (!scope.names.count(name))
            throw KitError(QStringLiteral("В %1 нет места для %2").arg(where, placeholder(name)));
    for (const auto& [name, items] : values.sections()) {
        const auto found = scope.sections.find(name);
        if (found == scope.sections.end())
            throw KitError(QStringLiteral("В %1 нет раздела %2").arg(where, sectionMark(name)));
        for (const TemplateValues& item : items)
            requireKnown(templateName, item, found->second, name);
    }
}

class Filler
{
public:
    Filler(const QString& templateName, const TemplateValues& values)
        : name_(templateName), chain_{&values}
    {}

    void write(const std::vector<TemplateLine>& lines)
    {
        for (const TemplateLine& line : lines) {
            switch (line.kind) {
            case TemplateLine::Kind::text:
                for (const TemplateLine::Part& part : line.parts)
                    out_ += part.isName ? valueOf(part.text, line.number) : part.text;
                if (line.ends)
                    out_ += QLatin1Char('\n');
                break;
            case TemplateLine::Kind::block:
                writeBlock(line);
                break;
            case TemplateLine::Kind::section:
                writeSection(line);
                break;
            }
        }
    }

    QString text() const { return out_; }

private:
    [[noreturn]] void refuse(int line, const QString& what) const
    {
        refuseAtLine(name_, line, what);
    }

    // The value of the innermost item that gives one.
    const QString& valueOf(const QString& name, int line) const
    {
        for (auto values = chain_.rbegin(); values != chain_.rend(); ++values) {
            const auto found = (*values)->texts().find(name);
            if (found != (*values)->texts().end())
                return found->second;
        }
        refuse(line, QStringLiteral("нет значения для %1").arg(placeholder(name)));
    }

    void writeBlock(const TemplateLine& line)
    {
        const QString& value = valueOf(line.name, line.number);
        if (value.isEmpty())
            return;
        QStringList lines = value.split(QLatin1Char('\n'));
        if (lines.last().isEmpty())
            lines.removeLast();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (!lines[i].isEmpty())
                out_ += line.indentation + lines[i];
            if (i + 1 < lines.size() || line.ends)
                out_ += QLatin1Char('\n');
        }
    }

    void writeSection(const TemplateLine& line)
    {
        const auto& sections = chain_.back()->sections();
        const auto found = sections.find(line.name);
        if (found == sections.end())
            refuse(line.number,
                   QStringLiteral("не заданы повторы раздела %1").arg(sectionMark(line.name)));
        for (const TemplateValues& item : found->second) {
            chain_.push_back(&item);
            write(line.lines);
            chain_.pop_back();
        }
    }

    const QString& name_;
    QString out_;
    std::vector<const TemplateValues*> chain_; // the template's values, then the items within
};

} // namespace

TextTemplate::TextTemplate(const QString& name, const QString& text) : name_(name)
{
    auto parsed = std::make_shared<Parsed>();
    Parser(name_, parsed).parse(text);
    parsed_ = std::move(parsed);
}

TextTemplate TextTemplate::fromFile(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw KitError(QStringLiteral("Шаблон «%1» не прочитан: %2")
                           .arg(name, systemTextInRussian(file.errorString())));
    return TextTemplate(name, QString::fromUtf8(file.readAll()));
}

QString TextTemplate::fill(const TemplateValues& values) const
{
    requireKnown(name_, values, parsed_->scope, {});
    Filler filler(name_, values);
    filler.write(parsed_->lines);
    const QString text = filler.text();
    const qsizetype left = text.indexOf(QStringLiteral("${"));
    if (left >= 0)
        throw KitError(QStringLiteral("В тексте по шаблону «%1» осталась подстановка %2")
                           .arg(name_, markAt(text, left)));
    return text;
}
