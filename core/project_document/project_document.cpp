#include "core/project_document/project_document.h"

#include "core/kit_error.h"
#include "core/project/file_errors.h"
#include "core/project/paths.h"
#include "core/project/project_files.h"
#include "core/system_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cerrno>
#include <functional>
#include <initializer_list>

namespace {

const QString kRoot = QStringLiteral("brelvantProject");
const QString kRoleHero = QStringLiteral("hero");
const QString kRoleEnemies = QStringLiteral("enemies");
const QString kRoleCursor = QStringLiteral("cursor");
const char* const kWeaponNames[EngineEditorWork::kWeaponValues] = {"magazine", "effect",
                                                                   "enemyRate", "enemyEffect"};
const char* const kCursorNames[3] = {"normal", "attack", "action"};

QString fileQuoted(const QString& path)
{
    return QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(path));
}

QString quoted(const QString& text)
{
    return QStringLiteral("«%1»").arg(text.size() > 40 ? text.left(40) + QStringLiteral("…")
                                                       : text);
}

// Whether XML 1.0 can hold the character (the writer escapes tab, line feed and carriage
// return in attributes, so they come back as they were).
bool xmlCanHold(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// The characters of the text, refusing lone surrogates as XML would.
bool xmlCanHold(const QString& text)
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

class Writer
{
public:
    Writer(QByteArray* bytes, QString folder) : xml_(bytes), folder_(std::move(folder))
    {
        xml_.setAutoFormatting(true);
        xml_.setAutoFormattingIndent(1);
    }

    QXmlStreamWriter& xml() { return xml_; }

    void text(const char* name, const QString& value, const QString& where)
    {
        if (!xmlCanHold(value))
            throw KitError(QStringLiteral("Проект не сохранён: текст %1 (%2) содержит знак, "
                                          "который файл проекта не хранит. Уберите его.")
                               .arg(quoted(value), where));
        xml_.writeAttribute(QLatin1String(name), value);
    }

    void number(const char* name, std::int32_t value)
    {
        xml_.writeAttribute(QLatin1String(name), QString::number(value));
    }

    // The sheet's path relative to the project folder, "/" between names.
    void sheet(const QString& path)
    {
        if (path.isEmpty()) {
            xml_.writeAttribute(QStringLiteral("sheet"), QString());
            return;
        }
        const QString relative = QDir(folder_).relativeFilePath(QDir::fromNativeSeparators(path));
        if (QDir::isAbsolutePath(relative) || relative == QLatin1String("..") ||
            relative.startsWith(QLatin1String("../")))
            throw KitError(QStringLiteral("Проект не сохранён: лист спрайта %1 лежит вне папки "
                                          "проекта %2, а проект хранит только свои файлы. "
                                          "Загрузите лист из папки res проекта.")
                               .arg(fileQuoted(path), fileQuoted(folder_)));
        text("sheet", relative, QStringLiteral("путь листа спрайта"));
    }

private:
    QXmlStreamWriter xml_;
    QString folder_;
};

void writeSprite(Writer& out, const QString& role, const SpriteWork& sprite)
{
    out.xml().writeStartElement(QStringLiteral("sprite"));
    out.xml().writeAttribute(QStringLiteral("role"), role);
    out.sheet(sprite.sheet);
    out.number("frames", sprite.frameCount);
}

void writeBoxes(Writer& out, const std::array<QString, EngineEditorWork::kStoryboardBoxes>& boxes)
{
    for (const QString& box : boxes) {
        out.xml().writeEmptyElement(QStringLiteral("box"));
        out.text("text", box, QStringLiteral("раскадровка"));
    }
}

// A reason to refuse the document.
struct Refusal
{
    QString reason;
};

[[noreturn]] void refuse(const QString& reason)
{
    throw Refusal{reason};
}

class Parser
{
public:
    Parser(const QByteArray& bytes, QString folder) : xml_(bytes), folder_(std::move(folder))
    {
        // No entity is ever expanded: a DTD, where one could be declared, is refused.
    }

    ProjectWork read()
    {
        ProjectWork work;
        // The prolog: the XML declaration, comments and blanks; a DTD is refused.
        for (;;) {
            const QXmlStreamReader::TokenType token = nextToken();
            if (token == QXmlStreamReader::StartElement)
                break;
            if (token == QXmlStreamReader::EndDocument || token == QXmlStreamReader::Invalid)
                refuse(QStringLiteral("в файле нет проекта"));
        }
        if (xml_.name() != kRoot)
            refuse(QStringLiteral("это не файл проекта: корневой элемент %1, а должен быть %2")
                       .arg(quoted(xml_.name().toString()), quoted(kRoot)));
        const auto version = attributes({"version"});
        if (version[0] != QString::number(kProjectDocumentVersion))
            refuse(QStringLiteral("версия файла проекта %1, а набор читает только версию %2")
                       .arg(quoted(version[0]))
                       .arg(kProjectDocumentVersion));

        element("engine");
        attributes({});
        readEngine(work.engine);
        element("linker");
        readLinker(work.linker);
        end(); // the root
        // After the root: comments and blanks only.
        for (;;) {
            const QXmlStreamReader::TokenType token = nextToken();
            if (token == QXmlStreamReader::EndDocument)
                break;
            refuse(QStringLiteral("после проекта в файле есть ещё что-то"));
        }
        return work;
    }

private:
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
                refuse(QStringLiteral("текст между элементами в строке %1").arg(xml_.lineNumber()));
            case QXmlStreamReader::DTD:
                refuse(QStringLiteral("файл объявляет DTD (строка %1), а файл проекта его не "
                                      "содержит")
                           .arg(xml_.lineNumber()));
            case QXmlStreamReader::EntityReference:
                refuse(QStringLiteral("ссылка на сущность в строке %1").arg(xml_.lineNumber()));
            case QXmlStreamReader::ProcessingInstruction:
                refuse(QStringLiteral("инструкция обработки в строке %1").arg(xml_.lineNumber()));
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
            refuse(QStringLiteral("файл обрывается в строке %1").arg(xml_.lineNumber()));
        refuse(QStringLiteral("ошибка XML в строке %1: %2")
                   .arg(xml_.lineNumber())
                   .arg(xmlErrorText(xml_)));
    }

    // The next child of the current element, when it is the one named; false at the current
    // element's end. Any other element is refused.
    bool nextElement(const char* name)
    {
        const QXmlStreamReader::TokenType token = nextToken();
        if (token == QXmlStreamReader::EndElement)
            return false;
        if (token != QXmlStreamReader::StartElement)
            refuse(QStringLiteral("файл обрывается в строке %1").arg(xml_.lineNumber()));
        if (xml_.name() != QLatin1String(name))
            refuse(QStringLiteral("в строке %1 элемент %2, а ожидался %3")
                       .arg(xml_.lineNumber())
                       .arg(quoted(xml_.name().toString()), quoted(QLatin1String(name))));
        return true;
    }

    void element(const char* name)
    {
        if (!nextElement(name))
            refuse(QStringLiteral("в строке %1 нет элемента %2")
                       .arg(xml_.lineNumber())
                       .arg(quoted(QLatin1String(name))));
    }

    // The current element ends here, without further children.
    void end()
    {
        const QXmlStreamReader::TokenType token = nextToken();
        if (token == QXmlStreamReader::StartElement)
            refuse(QStringLiteral("лишний элемент %1 в строке %2")
                       .arg(quoted(xml_.name().toString()))
                       .arg(xml_.lineNumber()));
        if (token != QXmlStreamReader::EndElement)
            refuse(QStringLiteral("файл обрывается в строке %1").arg(xml_.lineNumber()));
    }

    // The current element's attributes: exactly the ones named, in any order, values as
    // written, each at most kLongestText long.
    QStringList attributes(std::initializer_list<const char*> names)
    {
        const QXmlStreamAttributes given = xml_.attributes();
        const QString where = quoted(xml_.name().toString());
        for (const QXmlStreamAttribute& attribute : given) {
            bool known = false;
            for (const char* name : names)
                known = known || attribute.qualifiedName() == QLatin1String(name);
            if (!known)
                refuse(QStringLiteral("у элемента %1 в строке %2 лишний атрибут %3")
                           .arg(where)
                           .arg(xml_.lineNumber())
                           .arg(quoted(attribute.qualifiedName().toString())));
        }
        QStringList values;
        for (const char* name : names) {
            if (!given.hasAttribute(QLatin1String(name)))
                refuse(QStringLiteral("у элемента %1 в строке %2 нет атрибута %3")
                           .arg(where)
                           .arg(xml_.lineNumber())
                           .arg(quoted(QLatin1String(name))));
            const QString value = given.value(QLatin1String(name)).toString();
            if (value.size() > kLongestText)
                refuse(QStringLiteral("атрибут %1 элемента %2 в строке %3 длиннее %4 знаков")
                           .arg(quoted(QLatin1String(name)), where)
                           .arg(xml_.lineNumber())
                           .arg(kLongestText));
            values << value;
        }
        return values;
    }

    std::int32_t number(const QString& text, const char* name)
    {
        bool ok = false;
        const int value = text.toInt(&ok);
        if (!ok || text != QString::number(value))
            refuse(QStringLiteral("атрибут %1 в строке %2 равен %3, а должен быть целым числом")
                       .arg(quoted(QLatin1String(name)))
                       .arg(xml_.lineNumber())
                       .arg(quoted(text)));
        return value;
    }

    bool flag(const QString& text, const char* name)
    {
        if (text == QLatin1String("true"))
            return true;
        if (text == QLatin1String("false"))
            return false;
        refuse(QStringLiteral("атрибут %1 в строке %2 равен %3, а должен быть true или false")
                   .arg(quoted(QLatin1String(name)))
                   .arg(xml_.lineNumber())
                   .arg(quoted(text)));
    }

    // A sheet path: empty, or relative to the project folder and staying inside it.
    QString sheet(const QString& text)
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
            refuse(QStringLiteral("путь листа спрайта %1 в строке %2 ведёт за пределы папки "
                                  "проекта")
                       .arg(quoted(text))
                       .arg(xml_.lineNumber()));
        if (slashes.contains(QChar(0)))
            refuse(QStringLiteral("путь листа спрайта в строке %1 содержит нулевой знак")
                       .arg(xml_.lineNumber()));
        return QDir::toNativeSeparators(QDir::cleanPath(folder_ + QLatin1Char('/') + slashes));
    }

    void readSprite(const QString& role, SpriteWork& sprite, QStringList* cursorNumbers = nullptr)
    {
        element("sprite");
        const QStringList values =
            cursorNumbers ? attributes({"role", "sheet", "frames", "normal", "attack", "action"})
                          : attributes({"role", "sheet", "frames"});
        if (values[0] != role)
            refuse(QStringLiteral("в строке %1 спрайт %2, а ожидался %3")
                       .arg(xml_.lineNumber())
                       .arg(quoted(values[0]), quoted(role)));
        sprite.sheet = sheet(values[1]);
        sprite.frameCount = number(values[2], "frames");
        if (cursorNumbers)
            *cursorNumbers = values.mid(3);
    }

    void readBoxes(std::array<QString, EngineEditorWork::kStoryboardBoxes>& boxes)
    {
        readCounted("box", boxes.size(), [&](int i) { boxes[i] = attributes({"text"})[0]; });
    }

    // Exactly `count` children named `name`, then the parent's end.
    void readCounted(const char* name, std::size_t count, const std::function<void(int)>& each)
    {
        for (std::size_t i = 0; i < count; ++i) {
            if (!nextElement(name))
                refuse(QStringLiteral("элементов %1 %2, а должно быть %3")
                           .arg(quoted(QLatin1String(name)))
                           .arg(i)
                           .arg(count));
            each(int(i));
            end();
        }
        if (nextElement(name))
            refuse(QStringLiteral("элементов %1 больше %2")
                       .arg(quoted(QLatin1String(name)))
                       .arg(count));
    }

    void readEngine(EngineEditorWork& engine)
    {
        readSprite(kRoleHero, engine.hero);
        readBoxes(engine.heroStoryboard);
        readSprite(kRoleEnemies, engine.enemies);
        readBoxes(engine.enemyStoryboard);
        QStringList cursor;
        readSprite(kRoleCursor, engine.cursor, &cursor);
        for (int i = 0; i < 3; ++i)
            engine.cursorNumbers[std::size_t(i)] = number(cursor[i], kCursorNames[i]);
        end();

        element("keys");
        attributes({});
        readCounted("key", engine.keyCells.size(),
                    [&](int i) { engine.keyCells[std::size_t(i)] = attributes({"text"})[0]; });

        element("weapon");
        const QStringList weapon = attributes(
            {"burstFire", kWeaponNames[0], kWeaponNames[1], kWeaponNames[2], kWeaponNames[3]});
        engine.burstFire = flag(weapon[0], "burstFire");
        for (int i = 0; i < EngineEditorWork::kWeaponValues; ++i)
            engine.weaponValues[std::size_t(i)] = number(weapon[i + 1], kWeaponNames[i]);
        end();

        element("code");
        engine.codeFileName = attributes({"file"})[0];
        end();
        end(); // engine
    }

    // The stages in order, then the transitions.
    void readLinker(LinkerWork& linker)
    {
        linker.firstStage = attributes({"first"})[0];
        int transitions = 0;
        for (;;) {
            const QXmlStreamReader::TokenType token = nextToken();
            if (token == QXmlStreamReader::EndElement)
                break;
            if (token != QXmlStreamReader::StartElement)
                refuse(QStringLiteral("файл обрывается в строке %1").arg(xml_.lineNumber()));
            if (xml_.name() == QLatin1String("stage") && transitions == 0) {
                if (linker.stages.size() >= kMostStages)
                    refuse(QStringLiteral("этапов больше %1").arg(kMostStages));
                linker.stages << attributes({"name"})[0];
            } else if (xml_.name() == QLatin1String("transition")) {
                if (transitions >= LinkerWork::kTransitionRows)
                    refuse(QStringLiteral("переходов больше %1").arg(LinkerWork::kTransitionRows));
                const QStringList cells = attributes({"from", "condition", "to"});
                for (int cell = 0; cell < LinkerWork::kTransitionCells; ++cell)
                    linker.transitions[std::size_t(transitions)][std::size_t(cell)] = cells[cell];
                ++transitions;
            } else {
                refuse(QStringLiteral("в строке %1 лишний элемент %2")
                           .arg(xml_.lineNumber())
                           .arg(quoted(xml_.name().toString())));
            }
            end();
        }
        if (transitions != LinkerWork::kTransitionRows)
            refuse(QStringLiteral("переходов %1, а должно быть %2")
                       .arg(transitions)
                       .arg(LinkerWork::kTransitionRows));
    }

    QXmlStreamReader xml_;
    QString folder_;
};

} // namespace

QString projectDocumentPath(const QString& projectFolder)
{
    requireProjectFolder(projectFolder);
    return QDir(projectFolder).filePath(QLatin1String(kProjectDocumentName));
}

QByteArray projectDocumentBytes(const ProjectWork& work, const QString& projectFolder)
{
    QByteArray bytes;
    Writer out(&bytes, projectFolder);
    QXmlStreamWriter& xml = out.xml();
    xml.writeStartDocument();
    xml.writeStartElement(kRoot);
    xml.writeAttribute(QStringLiteral("version"), QString::number(kProjectDocumentVersion));

    const EngineEditorWork& engine = work.engine;
    xml.writeStartElement(QStringLiteral("engine"));
    writeSprite(out, kRoleHero, engine.hero);
    writeBoxes(out, engine.heroStoryboard);
    xml.writeEndElement();
    writeSprite(out, kRoleEnemies, engine.enemies);
    writeBoxes(out, engine.enemyStoryboard);
    xml.writeEndElement();
    writeSprite(out, kRoleCursor, engine.cursor);
    for (int i = 0; i < 3; ++i)
        out.number(kCursorNames[i], engine.cursorNumbers[std::size_t(i)]);
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("keys"));
    for (const QString& key : engine.keyCells) {
        xml.writeEmptyElement(QStringLiteral("key"));
        out.text("text", key, QStringLiteral("таблица клавиш"));
    }
    xml.writeEndElement();
    xml.writeEmptyElement(QStringLiteral("weapon"));
    xml.writeAttribute(QStringLiteral("burstFire"),
                       engine.burstFire ? QStringLiteral("true") : QStringLiteral("false"));
    for (int i = 0; i < EngineEditorWork::kWeaponValues; ++i)
        out.number(kWeaponNames[i], engine.weaponValues[std::size_t(i)]);
    xml.writeEmptyElement(QStringLiteral("code"));
    out.text("file", engine.codeFileName, QStringLiteral("название файла"));
    xml.writeEndElement(); // engine

    const LinkerWork& linker = work.linker;
    xml.writeStartElement(QStringLiteral("linker"));
    out.text("first", linker.firstStage, QStringLiteral("первый этап"));
    if (linker.stages.size() > kMostStages)
        throw KitError(QStringLiteral("Проект не сохранён: этапов %1, а файл проекта хранит не "
                                      "больше %2.")
                           .arg(linker.stages.size())
                           .arg(kMostStages));
    for (const QString& stage : linker.stages) {
        xml.writeEmptyElement(QStringLiteral("stage"));
        out.text("name", stage, QStringLiteral("список этапов"));
    }
    for (const auto& row : linker.transitions) {
        xml.writeEmptyElement(QStringLiteral("transition"));
        out.text("from", row[0], QStringLiteral("таблица переходов"));
        out.text("condition", row[1], QStringLiteral("таблица переходов"));
        out.text("to", row[2], QStringLiteral("таблица переходов"));
    }
    xml.writeEndElement(); // linker
    xml.writeEndElement(); // root
    xml.writeEndDocument();
    return bytes;
}

ProjectWork parseProjectDocument(const QByteArray& bytes, const QString& projectFolder)
{
    try {
        return Parser(bytes, projectFolder).read();
    } catch (const Refusal& refusal) {
        throw KitError(refusal.reason);
    }
}

std::optional<ProjectWork> readProjectDocument(const QString& projectFolder)
{
    const QString path = projectDocumentPath(projectFolder);
    const auto refused = [&](const QString& reason) {
        return KitError(
            QStringLiteral("Файл проекта %1 не открыт: %2.").arg(fileQuoted(path), reason));
    };
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return std::nullopt;
    if (info.isDir())
        throw refused(QStringLiteral("это папка, а не файл"));
    if (!info.isFile())
        throw refused(QStringLiteral("это не обычный файл"));
    if (info.size() > kLargestProjectDocument)
        throw refused(QStringLiteral("файл больше %1 МБ").arg(kLargestProjectDocument >> 20));
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        throw refused(QStringLiteral("файл не читается: %1")
                          .arg(systemErrorDescription(failureErrno(errno))));
    // At most one byte past the limit: a file that grows while it is read stops there.
    const QByteArray bytes = file.read(kLargestProjectDocument + 1);
    if (file.error() != QFile::NoError)
        throw refused(QStringLiteral("файл не читается: %1").arg(fileErrorText(file)));
    if (bytes.size() > kLargestProjectDocument)
        throw refused(QStringLiteral("файл больше %1 МБ").arg(kLargestProjectDocument >> 20));
    try {
        return parseProjectDocument(bytes, projectFolder);
    } catch (const KitError& error) {
        throw refused(error.text());
    }
}

ProjectWork currentProjectWork()
{
    return {engineEditorState().work, linkerState().work};
}

ProjectDocumentState& projectDocumentState()
{
    static ProjectDocumentState state;
    return state;
}

void saveProjectDocument(const QString& projectFolder)
{
    requireProjectFolder(projectFolder);
    const QString path = projectDocumentPath(projectFolder);
    ProjectWork work = currentProjectWork();
    const QByteArray bytes = projectDocumentBytes(work, projectFolder);
    try {
        const ProjectLock lock(projectFolder,
                               QStringLiteral("Проект не сохранён в %1").arg(fileQuoted(path)),
                               kWindowLockWait);
        replaceFilesTogether(lock, {{path, bytes}});
    } catch (const FileError& error) {
        QString reason = error.text();
        if (!reason.endsWith(QLatin1Char('.')))
            reason += QLatin1Char('.');
        throw KitError(QStringLiteral("Проект не сохранён в %1: %2").arg(fileQuoted(path), reason));
    }
    projectDocumentState() = {projectFolder, std::move(work)};
}

bool loadProjectDocument(const QString& projectFolder)
{
    std::optional<ProjectWork> read = readProjectDocument(projectFolder);
    const bool found = read.has_value();
    putProjectWork(projectFolder, std::move(read));
    return found;
}

void putProjectWork(const QString& projectFolder, std::optional<ProjectWork> read)
{
    if (!read) {
        projectDocumentState() = {projectFolder, std::nullopt};
        return;
    }
    engineEditorState().work = read->engine;
    linkerState().work = read->linker;
    projectDocumentState() = {projectFolder, std::move(read)};
}

bool hasUnsavedProjectChanges()
{
    const ProjectDocumentState& document = projectDocumentState();
    return currentProjectWork() != (document.saved ? *document.saved : ProjectWork());
}

QString projectWindowTitle(const QString& caption, const QString& projectFolder)
{
    const bool unsaved = hasUnsavedProjectChanges();
    if (projectFolder.isEmpty() && !unsaved)
        return caption;
    const QString name = projectFolder.isEmpty() ? QStringLiteral("папка не выбрана")
                         : QFileInfo(projectFolder).fileName().isEmpty()
                             ? QDir::toNativeSeparators(projectFolder)
                             : QFileInfo(projectFolder).fileName();
    return caption + QStringLiteral(" - ") + name + (unsaved ? QStringLiteral("*") : QString());
}

void resetProjectWork()
{
    engineEditorState().work = EngineEditorWork();
    linkerState().work = LinkerWork();
    linkerState().sourceEntries.clear();
    projectDocumentState() = ProjectDocumentState();
}
