#include "core/project_document/project_document_schema.h"

#include "core/project_document/project_document_limits.h"

#include <array>

namespace {

QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// Where a value lives in the work.

template <typename Field> FieldOfWork engineField(Field EngineEditorWork::*field)
{
    return [field](ProjectWork& work, int) { return WorkField(&(work.engine.*field)); };
}

// The entry of a table of the engine's work at the element's place among its like.
template <typename Entry, std::size_t N>
FieldOfWork engineEntry(std::array<Entry, N> EngineEditorWork::*table)
{
    return [table](ProjectWork& work, int index) {
        return WorkField(&(work.engine.*table)[std::size_t(index)]);
    };
}

// One entry of a table of the engine's work, whatever the element's place.
template <typename Entry, std::size_t N>
FieldOfWork engineEntryAt(std::array<Entry, N> EngineEditorWork::*table, std::size_t entry)
{
    return
        [table, entry](ProjectWork& work, int) { return WorkField(&(work.engine.*table)[entry]); };
}

template <typename Field>
FieldOfWork spriteField(SpriteWork EngineEditorWork::*sprite, Field SpriteWork::*field)
{
    return [sprite, field](ProjectWork& work, int) {
        return WorkField(&(work.engine.*sprite.*field));
    };
}

template <typename Field> FieldOfWork linkerField(Field LinkerWork::*field)
{
    return [field](ProjectWork& work, int) { return WorkField(&(work.linker.*field)); };
}

// The cell of the transition table in the element's row and the column.
FieldOfWork transitionCell(std::size_t column)
{
    return [column](ProjectWork& work, int index) {
        return WorkField(&work.linker.transitions[std::size_t(index)][column]);
    };
}

// The kinds of attribute.

AttributeRow text(const char* name, const char* meaning, FieldOfWork field)
{
    return {utf8(name), ValueKind::text, utf8(meaning), std::move(field)};
}

AttributeRow sheet(const char* name, FieldOfWork field, const char* meaning = "путь листа спрайта")
{
    return {utf8(name), ValueKind::sheet, utf8(meaning), std::move(field)};
}

AttributeRow number(const char* name, FieldOfWork field)
{
    return {utf8(name), ValueKind::number, QString(), std::move(field)};
}

AttributeRow flag(const char* name, FieldOfWork field)
{
    return {utf8(name), ValueKind::flag, QString(), std::move(field)};
}

// The kinds of element.

ElementRow element(const char* name, std::vector<AttributeRow> attributes,
                   std::vector<ElementRow> children = {})
{
    ElementRow row;
    row.name = utf8(name);
    row.meaning = row.name;
    row.attributes = std::move(attributes);
    row.children = std::move(children);
    return row;
}

// The entries of a table of the work, one element each: either all of them or none.
ElementRow tableEntries(const char* name, const char* meaning, int entries,
                        std::vector<AttributeRow> attributes)
{
    ElementRow row = element(name, std::move(attributes));
    row.meaning = utf8(meaning);
    row.occurs = {entries, true};
    return row;
}

// The entries of a list of the work, one element each in the list's order, up to `most`.
ElementRow listEntries(const char* name, const char* meaning, int most, ListOfWork list,
                       std::vector<AttributeRow> attributes)
{
    ElementRow row = element(name, std::move(attributes));
    row.meaning = utf8(meaning);
    row.occurs = {most, false};
    row.list = std::move(list);
    return row;
}

ElementRow sprite(const char* role, SpriteWork EngineEditorWork::*work)
{
    ElementRow row =
        element("sprite", {sheet("sheet", spriteField(work, &SpriteWork::sheet)),
                           number("frames", spriteField(work, &SpriteWork::frameCount))});
    row.role = utf8(role);
    return row;
}

ElementRow
storyboard(const char* meaning,
           std::array<QString, EngineEditorWork::kStoryboardBoxes> EngineEditorWork::*boxes)
{
    return tableEntries("box", meaning, EngineEditorWork::kStoryboardBoxes,
                        {text("text", "раскадровка", engineEntry(boxes))});
}

ElementRow engineSection()
{
    using Work = EngineEditorWork;
    ElementRow hero = sprite("hero", &Work::hero);
    hero.children = {storyboard("раскадровка героя", &Work::heroStoryboard)};
    ElementRow enemies = sprite("enemies", &Work::enemies);
    enemies.children = {storyboard("раскадровка врагов", &Work::enemyStoryboard)};
    ElementRow cursor = sprite("cursor", &Work::cursor);
    cursor.attributes.push_back(number("normal", engineEntryAt(&Work::cursorNumbers, 0)));
    cursor.attributes.push_back(number("attack", engineEntryAt(&Work::cursorNumbers, 1)));
    cursor.attributes.push_back(number("action", engineEntryAt(&Work::cursorNumbers, 2)));
    const ElementRow keys =
        element("keys", {},
                {tableEntries("key", "таблица клавиш", Work::kKeyCells,
                              {text("text", "таблица клавиш", engineEntry(&Work::keyCells))})});
    const ElementRow weapon =
        element("weapon", {flag("burstFire", engineField(&Work::burstFire)),
                           number("magazine", engineEntryAt(&Work::weaponValues, 0)),
                           number("effect", engineEntryAt(&Work::weaponValues, 1)),
                           number("enemyRate", engineEntryAt(&Work::weaponValues, 2)),
                           number("enemyEffect", engineEntryAt(&Work::weaponValues, 3))});
    const ElementRow code =
        element("code", {text("file", "название файла", engineField(&Work::codeFileName)),
                         text("name", "название игры", engineField(&Work::gameName)),
                         text("vendor", "разработчик", engineField(&Work::gameVendor)),
                         text("version", "версия", engineField(&Work::gameVersion)),
                         sheet("icon", engineField(&Work::gameIcon), "путь значка"),
                         sheet("title", engineField(&Work::titlePicture), "путь заставки"),
                         flag("shrink", engineField(&Work::shrinkJar))});
    return element("engine", {}, {hero, enemies, cursor, keys, weapon, code});
}

ElementRow linkerSection()
{
    const ListOfWork stages{[](const ProjectWork& work) { return int(work.linker.stages.size()); },
                            [](ProjectWork& work) { work.linker.stages.append(QString()); }};
    const ElementRow stage =
        listEntries("stage", "список этапов", kMostStages, stages,
                    {text("name", "список этапов", [](ProjectWork& work, int index) {
                        return WorkField(&work.linker.stages[index]);
                    })});
    std::vector<AttributeRow> cells;
    for (const char* cell : {"from", "condition", "to"})
        cells.push_back(text(cell, "таблица переходов", transitionCell(cells.size())));
    const ElementRow transition =
        tableEntries("transition", "таблица переходов", LinkerWork::kTransitionRows, cells);
    return element("linker", {text("first", "первый этап", linkerField(&LinkerWork::firstStage))},
                   {stage, transition});
}

ElementRow describeDocument()
{
    return element("brelvantProject", {}, {engineSection(), linkerSection()});
}

bool describedBelow(const ElementRow& row, QStringView name)
{
    for (const ElementRow& child : row.children)
        if (child.name == name || describedBelow(child, name))
            return true;
    return false;
}

// Whether XML 1.0 can hold the character (the writer escapes tab, line feed and carriage
// return in attributes, so they come back as they were).
bool xmlCanHold(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

} // namespace

bool documentCanHold(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate() || !xmlCanHold(char32_t(c.unicode())))
            return false;
    }
    return true;
}

const ElementRow& projectDocumentRoot()
{
    static const ElementRow root = describeDocument();
    return root;
}

bool describedElement(QStringView name)
{
    const ElementRow& root = projectDocumentRoot();
    return root.name == name || describedBelow(root, name);
}
