#pragma once

#include "core/project_document/project_document.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

// The one description of the project document: its elements in the order they stand, each
// with its attributes, the kind of each value, how many of the element stand in its parent, and
// the field of ProjectWork each value is kept in. The reader and the writer both follow it and
// name no element or attribute of their own.
//
// What a document leaves out keeps the value a fresh ProjectWork holds (the windows' design),
// so a new value of the engine is a field in the work and one row here: documents saved before
// it still open, with the field at its default.

// The kinds of value an attribute holds, and how the document writes them.
enum class ValueKind {
    text,   // a box's or a cell's text as typed, at most kLongestText characters
    sheet,  // a project file's path (a sprite sheet, the icon), relative to the project
            // folder with "/" between names
    number, // a 32-bit whole number, as a number text
    flag,   // "true" or "false"
};

// Whether a text's characters are all ones that XML holds (no control character but tab, line
// feed and carriage return, no lone half of a UTF-16 pair). The writer refuses any other text,
// and so does the reader, which may get one from a file in UTF-16.
bool documentCanHold(const QString& text);

// The field of the work that an attribute's value is kept in: a text (text and sheet), a
// number or a flag.
using WorkField = std::variant<QString*, std::int32_t*, bool*>;

// `index` is the element's place among the elements of its row in their parent, 0 for an
// element that stands once.
using FieldOfWork = std::function<WorkField(ProjectWork& work, int index)>;

struct AttributeRow
{
    QString name;
    ValueKind kind = ValueKind::text;
    QString meaning; // what the author calls the value, for the writer's refusals
    FieldOfWork field;
};

// How many elements of a row stand in their parent: at most `most`; with `allOrNone`, either
// none or exactly `most` (the entries of a table of the work, which has that many).
struct Occurrence
{
    int most = 1;
    bool allOrNone = false;
};

// A row whose elements are the entries of a list of the work (the stages): how many the work
// holds, for the writer, and a new entry at the list's end, for each element the reader meets.
struct ListOfWork
{
    std::function<int(const ProjectWork&)> size;
    std::function<void(ProjectWork&)> append;
};

struct ElementRow
{
    QString name;
    // When set, the row's elements carry role="<role>", which tells them from the other rows of
    // the same name.
    QString role;
    QString meaning; // what the author calls it, for the refusals of counts
    Occurrence occurs;
    std::vector<AttributeRow> attributes;
    std::vector<ElementRow> children;
    std::optional<ListOfWork> list;
};

// The attribute that tells an element's row among rows of one name.
inline constexpr char kRoleAttribute[] = "role";

// The root element, "brelvantProject", with the document's sections as its children. Its one
// attribute, "version", is no value of the work: the reader and the writer handle it first.
const ElementRow& projectDocumentRoot();
inline constexpr char kVersionAttribute[] = "version";

// Whether any row of the description, at any depth, has elements of that name.
bool describedElement(QStringView name);
