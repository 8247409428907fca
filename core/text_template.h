#pragma once

#include <QAnyStringView>
#include <QString>
#include <map>
#include <memory>
#include <vector>

// A text the kit writes, kept as a template with named places and filled by name:
// - "${name}" takes the value of that name. A value of several lines at a placeholder that
//   stands alone on its line is a block: each of its lines takes that line's indentation, an
//   empty value leaves no line at all.
// - A line holding only "${#name}" (indentation allowed) opens the section "name", a line
//   holding only "${/name}" closes it; the lines between are written once for each of the
//   section's items, in order, with the item's values. A section may stand in several places
//   and inside another; a placeholder takes the value of its own item first, then that of the
//   items around it, then the template's.
// Filling refuses, with a KitError naming the template and the placeholder, a value or a
// section the template has no place for, a placeholder or a section without a value, and any
// "${" left in the text it made.

// The values a template is filled with, or those of one item of a section.
class TemplateValues
{
public:
    TemplateValues& set(QAnyStringView name, const QString& text);
    TemplateValues& set(QAnyStringView name, int number);
    // The section's items; none writes it no times.
    TemplateValues& setSection(QAnyStringView name, std::vector<TemplateValues> items);
    // The section written once with the item's values, or no times.
    TemplateValues& setSectionIf(QAnyStringView name, bool present, TemplateValues item = {});

    const std::map<QString, QString>& texts() const { return texts_; }
    const std::map<QString, std::vector<TemplateValues>>& sections() const { return sections_; }

private:
    std::map<QString, QString> texts_;
    std::map<QString, std::vector<TemplateValues>> sections_;
};

class TextTemplate
{
public:
    // The template of the text; its name (a file name) is the one its refusals give. Raises a
    // KitError naming the line for a section not closed or closed out of turn, a section mark
    // that does not stand alone on its line, and a "${" that makes no placeholder.
    TextTemplate(const QString& name, const QString& text);

    // The template kept in the file (a resource of the program), named by its file name;
    // refused as above, or when the file cannot be read.
    static TextTemplate fromFile(const QString& path);

    const QString& name() const { return name_; }

    QString fill(const TemplateValues& values) const;

    struct Parsed; // the template as read, known only where it is read and filled

private:
    QString name_;
    std::shared_ptr<const Parsed> parsed_; // immutable, so copies share it
};
