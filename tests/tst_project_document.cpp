// The project document: the engine editor's and the linker's work in project.brelvant, its
// round trip, the documents of version 1, what a document may leave out, what reading refuses
// and what a failed save leaves.
#include "core/kit_error.h"
#include "core/project_document/project_document.h"
#include "support/file_size_limit.h"
#include "support/temp_project.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <limits>

namespace {

// Every field filled, every one with a value of its own: Cyrillic, blanks at the ends, the
// characters XML escapes, tabs and line breaks, the ends of the number range.
ProjectWork filledWork(const QString& folder)
{
    ProjectWork work;
    EngineEditorWork& engine = work.engine;
    engine.hero = {folder + QStringLiteral("/res/hero.png"), 4};
    engine.enemies = {folder + QStringLiteral("/res/враги/enemies.png"), -7};
    engine.cursor = {folder + QStringLiteral("/cursor.png"), std::numeric_limits<int>::max()};
    for (int i = 0; i < EngineEditorWork::kStoryboardBoxes; ++i) {
        engine.heroStoryboard[std::size_t(i)] = QString::number(i * 3) + QStringLiteral(",1");
        engine.enemyStoryboard[std::size_t(i)] = i % 5 == 0 ? QString() : QString::number(-i);
    }
    engine.heroStoryboard[5] = QStringLiteral("  кадр <1> & \"2\" 'три'  ");
    engine.enemyStoryboard[7] = QStringLiteral("a\tb\nc\rd");
    engine.cursorNumbers = {1, std::numeric_limits<int>::min(), 0};
    engine.keyCells = {QStringLiteral("влево"),
                       QString(),
                       QStringLiteral("вправо"),
                       QStringLiteral("4"),
                       QStringLiteral("вверх"),
                       QStringLiteral("2"),
                       QString(),
                       QStringLiteral("8"),
                       QStringLiteral("ентер"),
                       QStringLiteral("решетка")};
    engine.burstFire = true;
    engine.weaponValues = {30, 2, 75, -1};
    engine.codeFileName = QStringLiteral("Игра 1");
    engine.gameName = QStringLiteral("Игра, первая");
    engine.gameVendor = QStringLiteral(" Студия <А & Б> ");
    engine.gameVersion = QStringLiteral("1.2.3");
    engine.gameIcon = folder + QStringLiteral("/res/значок.png");
    engine.titlePicture = folder + QStringLiteral("/res/заставки/лес.png");
    engine.shrinkJar = true;

    LinkerWork& linker = work.linker;
    linker.stages = {QStringLiteral("Etap0"), QStringLiteral("Лес"), QStringLiteral("Etap0"),
                     QStringLiteral("пещера 2")};
    linker.firstStage = QStringLiteral("Лес");
    linker.transitions[0] = {QStringLiteral("Лес"), QStringLiteral("победа"),
                             QStringLiteral("пещера 2")};
    linker.transitions[3] = {QString(), QStringLiteral("поражение"), QString()};
    linker.transitions[13] = {QStringLiteral("Etap0"), QString(), QStringLiteral("Лес")};
    return work;
}

void putWork(const ProjectWork& work)
{
    engineEditorState().work = work.engine;
    linkerState().work = work.linker;
}

// The texts of both documents, to see where they part.
QString bothTexts(const ProjectWork& a, const ProjectWork& b, const QString& folder)
{
    return QString::fromUtf8(projectDocumentBytes(a, folder) + "\n---\n" +
                             projectDocumentBytes(b, folder));
}

// A document as the kit wrote it before version 2: filledWork("/p") in version 1, but for the
// game's name, maker, version, icon, title picture and shrinking, which came later.
QByteArray versionOneDocument()
{
    return readAll(QStringLiteral(KIT_TEST_DATA_DIR "/project_version1.brelvant"));
}

ProjectWork versionOneWork(const QString& folder)
{
    ProjectWork work = filledWork(folder);
    const EngineEditorWork design;
    work.engine.gameName = design.gameName;
    work.engine.gameVendor = design.gameVendor;
    work.engine.gameVersion = design.gameVersion;
    work.engine.gameIcon = design.gameIcon;
    work.engine.titlePicture = design.titlePicture;
    work.engine.shrinkJar = design.shrinkJar;
    return work;
}

// The same saved by this kit: version 2, and the later values at their defaults.
QByteArray asVersionTwo(QByteArray versionOne)
{
    return versionOne.replace("<brelvantProject version=\"1\">", "<brelvantProject version=\"2\">")
        .replace("<code file=\"Игра 1\"/>", "<code file=\"Игра 1\" name=\"\" vendor=\"\" "
                                            "version=\"\" icon=\"\" title=\"\" shrink=\"false\"/>");
}

// One element with `count` attributes, a0="" a1="" and on.
QByteArray manyAttributes(int count)
{
    QByteArray attributes;
    attributes.reserve(count * 10);
    for (int i = 0; i < count; ++i)
        attributes += " a" + QByteArray::number(i) + "=\"\"";
    return attributes;
}

} // namespace

Q_DECLARE_METATYPE(ProjectWork)

class ProjectDocumentTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { resetProjectWork(); }
    void cleanup() { resetProjectWork(); }

    void bytesRoundTrip()
    {
        const QString folder = QStringLiteral("/games/p1");
        const ProjectWork work = filledWork(folder);
        const QByteArray bytes = projectDocumentBytes(work, folder);
        QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<brelvantProject version=\"2\">"));
        QVERIFY(bytes.contains("sheet=\"res/hero.png\""));
        QVERIFY(bytes.contains("sheet=\"cursor.png\""));
        const ProjectWork read = parseProjectDocument(bytes, folder);
        QVERIFY2(read == work, qPrintable(bothTexts(work, read, folder)));
        QCOMPARE(projectDocumentBytes(read, folder), bytes);
        // The design's empty work too.
        QCOMPARE(parseProjectDocument(projectDocumentBytes({}, folder), folder), ProjectWork());
    }

    // A document of version 1, as the kit wrote it, opens with the same work and is saved as
    // version 2, each element and attribute as it was.
    void versionOneOpensAndIsSavedAsVersionTwo()
    {
        const QByteArray versionOne = versionOneDocument();
        QVERIFY(versionOne.contains("<brelvantProject version=\"1\">"));
        QVERIFY(parseProjectDocument(versionOne, QStringLiteral("/p")) ==
                versionOneWork(QStringLiteral("/p")));

        TempProject project;
        const QString path = project.path() + QStringLiteral("/project.brelvant");
        QVERIFY(writeAll(path, versionOne));
        QVERIFY(loadProjectDocument(project.path()));
        QVERIFY(currentProjectWork() == versionOneWork(project.path()));
        QVERIFY(!hasUnsavedProjectChanges());
        saveProjectDocument(project.path());
        QCOMPARE(readAll(path), asVersionTwo(versionOne));
    }

    // What a document leaves out keeps the fresh work's value: an element, an attribute, a
    // table's entries, the stage list.
    void absentPartsKeepTheirDefaults_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<ProjectWork>("work");
        const QByteArray start = "<?xml version=\"1.0\"?>\n<brelvantProject version=\"2\">";
        ProjectWork work;
        QTest::newRow("nothing but the root")
            << QByteArray("<brelvantProject version=\"2\"/>") << work;
        QTest::newRow("version 1, empty sections")
            << QByteArray("<brelvantProject version=\"1\"><engine/><linker/></brelvantProject>")
            << work;

        work = {};
        work.engine.hero.frameCount = 5;
        work.engine.cursorNumbers[1] = 7;
        QTest::newRow("sprites with some attributes")
            << start + "<engine><sprite role=\"hero\" frames=\"5\"/><sprite role=\"cursor\" "
                       "attack=\"7\"/></engine></brelvantProject>"
            << work;

        work = {};
        work.engine.weaponValues[3] = -2;
        work.engine.codeFileName = QStringLiteral("Игра");
        QTest::newRow("weapon and code, no sprites or keys")
            << start + "<engine><weapon enemyEffect=\"-2\"/><code file=\"Игра\"/></engine>"
                       "</brelvantProject>"
            << work;

        work = {};
        work.engine.gameName = QStringLiteral("Лес");
        work.engine.shrinkJar = true;
        QTest::newRow("the code's file and its game's values left out")
            << start + "<engine><code name=\"Лес\" shrink=\"true\"/></engine></brelvantProject>"
            << work;

        work = {};
        work.engine.titlePicture = QStringLiteral("/p/res/title.png");
        QTest::newRow("a title picture alone")
            << start + "<engine><code title=\"res/title.png\"/></engine></brelvantProject>" << work;

        work = {};
        work.linker.stages = {QStringLiteral("Лес"), QString()};
        QTest::newRow("stages, one without a name, no transitions")
            << start + "<linker><stage name=\"Лес\"/><stage/></linker></brelvantProject>" << work;

        work = {};
        work.engine.heroStoryboard[23] = QStringLiteral("9");
        QByteArray boxes;
        for (int i = 0; i < 23; ++i)
            boxes += "<box/>";
        QTest::newRow("the storyboard's boxes without their texts")
            << start + "<engine><sprite role=\"hero\">" + boxes +
                   "<box text=\"9\"/></sprite></engine></brelvantProject>"
            << work;
    }
    void absentPartsKeepTheirDefaults()
    {
        QFETCH(QByteArray, document);
        QFETCH(ProjectWork, work);
        const ProjectWork read = parseProjectDocument(document, QStringLiteral("/p"));
        QVERIFY2(read == work, qPrintable(bothTexts(work, read, QStringLiteral("/p"))));
    }

    // Through the states and the file: saved, read back into fresh states, saved again
    // unchanged: the same bytes.
    void saveLoadAndSaveAgain()
    {
        TempProject project;
        const ProjectWork work = filledWork(project.path());
        putWork(work);
        QVERIFY(hasUnsavedProjectChanges());
        saveProjectDocument(project.path());
        QVERIFY(!hasUnsavedProjectChanges());
        const QString path = project.path() + QStringLiteral("/project.brelvant");
        QCOMPARE(projectDocumentPath(project.path()), path);
        const QByteArray first = readAll(path);
        QVERIFY(!first.isEmpty());

        resetProjectWork();
        QVERIFY(!hasUnsavedProjectChanges());
        QVERIFY(loadProjectDocument(project.path()));
        QVERIFY(currentProjectWork() == work);
        QVERIFY(!hasUnsavedProjectChanges());
        saveProjectDocument(project.path());
        QCOMPARE(readAll(path), first);

        linkerState().work.stages.removeLast();
        QVERIFY(hasUnsavedProjectChanges());
        linkerState().work.stages << QStringLiteral("пещера 2");
        QVERIFY(!hasUnsavedProjectChanges());
    }

    // A folder without a document: the work in memory stays, unsaved for that folder.
    void folderWithoutDocumentKeepsTheWork()
    {
        TempProject project;
        const ProjectWork work = filledWork(project.path());
        putWork(work);
        QVERIFY(!loadProjectDocument(project.path()));
        QVERIFY(currentProjectWork() == work);
        QVERIFY(hasUnsavedProjectChanges());
        QCOMPARE(projectDocumentState().folder, project.path());
    }

    void titles()
    {
        const QString caption = QStringLiteral("Brelvant - Редактор игрового движка");
        QCOMPARE(projectWindowTitle(caption, QString()), caption);
        QCOMPARE(projectWindowTitle(caption, QStringLiteral("/games/p1")),
                 caption + QStringLiteral(" - p1"));
        engineEditorState().work.codeFileName = QStringLiteral("x");
        QCOMPARE(projectWindowTitle(caption, QStringLiteral("/games/p1")),
                 caption + QStringLiteral(" - p1*"));
        QCOMPARE(projectWindowTitle(caption, QString()),
                 caption + QStringLiteral(" - папка не выбрана*"));
    }

    // What reading refuses: damaged, truncated, of another version, hostile. Each refusal
    // names the file and the reason, and the work in memory stays as it was.
    void badDocumentsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QByteArray good =
            projectDocumentBytes(filledWork(QStringLiteral("/p")), QStringLiteral("/p"));
        const auto changed = [&](const QByteArray& from, const QByteArray& to) {
            QByteArray bytes = good;
            if (!bytes.contains(from))
                qFatal("no %s in the document", from.constData());
            return bytes.replace(bytes.indexOf(from), from.size(), to);
        };
        const auto row = [](const char* name, const QByteArray& bytes, const QByteArray& reason) {
            QTest::newRow(name) << bytes << QString::fromUtf8(reason);
        };
        row("empty", QByteArray(), "файл обрывается в строке 1");
        row("truncated", good.left(good.size() / 2), "файл обрывается");
        row("damaged", changed("<linker", "<linker <"), "ошибка XML в строке");
        row("binary", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
            "в строке 1 есть байты, которых нет в кодировке UTF-8");
        row("not a project", "<?xml version=\"1.0\"?><map version=\"1\"/>",
            "это не файл проекта: корневой элемент «map»");
        row("version 3", changed("version=\"2\">", "version=\"3\">"),
            "это файл проекта версии 3, а этот набор читает только версии 1 и 2; его записал "
            "набор новее");
        row("version 3 with parts this kit does not know",
            changed("version=\"2\">", "version=\"3\" colour=\"red\"><palette/>"),
            "это файл проекта версии 3");
        row("version 0", changed("version=\"2\">", "version=\"0\">"),
            "версия файла проекта «0», а набор читает только версии 1 и 2");
        row("a version that is no number", changed("version=\"2\">", "version=\"2.0\">"),
            "версия файла проекта «2.0»");
        row("no version", changed(" version=\"2\">", ">"),
            "у элемента «brelvantProject» в строке 2 нет атрибута «version»");
        row("a DTD", changed("<brelvantProject", "<!DOCTYPE brelvantProject>\n<brelvantProject"),
            "файл объявляет DTD");
        row("entities growing without end",
            changed(
                "<brelvantProject",
                "<!DOCTYPE p [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
                "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]>\n<brelvantProject")
                .replace("file=\"Игра 1\"", "file=\"&c;\""),
            "файл объявляет DTD");
        row("an external entity",
            changed("<brelvantProject",
                    "<!DOCTYPE p [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n<brelvantProject"),
            "файл объявляет DTD");
        row("an undeclared entity", changed("file=\"Игра 1\"", "file=\"&x;\""), "ошибка XML");
        row("a processing instruction", changed("<linker", "<?run me?><linker"),
            "инструкция обработки");
        row("text between elements", changed("<linker", "слово<linker"), "текст между элементами");
        row("something after the project", good + "<more/>", "ошибка XML");
        row("25 hero boxes", changed("<box ", "<box text=\"\"/><box "),
            "элементов «box» (раскадровка героя) больше 24");
        row("23 hero boxes", changed("<box text=\"0,1\"/>", ""),
            "элементов «box» (раскадровка героя) 23, а должно быть 24 или ни одного (они "
            "кончаются в строке 29)");
        row("11 keys", changed("<key ", "<key text=\"\"/><key "),
            "элементов «key» (таблица клавиш) больше 10");
        row("15 transitions",
            changed("</linker>", "<transition from=\"\" condition=\"\" to=\"\"/></linker>"),
            "элементов «transition» (таблица переходов) больше 14");
        row("13 transitions", changed("<transition from=\"Etap0\" condition=\"\" to=\"Лес\"/>", ""),
            "элементов «transition» (таблица переходов) 13, а должно быть 14 или ни одного");
        QByteArray manyStages;
        for (int i = 0; i < 1001; ++i)
            manyStages += "<stage name=\"s\"/>";
        row("1001 stages", changed("<stage ", manyStages + "<stage "),
            "элементов «stage» (список этапов) больше 1000");
        row("a stage after the transitions", changed("</linker>", "<stage name=\"x\"/></linker>"),
            "элемент «stage» стоит после «transition», а в файле проекта он идёт раньше");
        row("a second engine", changed("</engine>", "</engine><engine/>"),
            "второй элемент «engine», а он бывает только один");
        row("sprites in another order",
            changed("role=\"hero\"", "role=\"x\"")
                .replace("role=\"enemies\"", "role=\"hero\"")
                .replace("role=\"x\"", "role=\"enemies\""),
            "элемент «sprite» с ролью «hero» стоит после «sprite» с ролью «enemies»");
        row("a sprite of a role this kit does not know",
            changed("role=\"cursor\"", "role=\"boss\""),
            "элемент «sprite» с ролью «boss», а роли бывают только «hero», «enemies», «cursor»");
        row("a sprite without its role", changed(" role=\"cursor\"", ""),
            "у элемента «sprite» в строке 56 нет атрибута «role»");
        row("an unknown element", changed("<keys>", "<keys><door/>"),
            "в строке 57 неизвестный элемент «door»");
        row("an element in another's place", changed("<keys>", "<keys><stage name=\"x\"/>"),
            "элемент «stage» внутри «keys», а там его не бывает");
        row("an unknown attribute", changed("<keys>", "<keys open=\"1\">"),
            "у элемента «keys» в строке 57 лишний атрибут «open»");
        // Names are taken as written: a namespace is refused as any name the kit does not know.
        row("a namespace on the root",
            changed("version=\"2\">", "version=\"2\" xmlns=\"urn:brelvant\">"),
            "у элемента «brelvantProject» в строке 2 лишний атрибут «xmlns»");
        row("a namespace prefix declared", changed("<keys>", "<keys xmlns:k=\"urn:k\">"),
            "лишний атрибут «xmlns:k»");
        row("a prefixed element",
            changed("<keys>", "<k:keys xmlns:k=\"urn:k\">").replace("</keys>", "</k:keys>"),
            "неизвестный элемент «k:keys»");
        row("a prefixed attribute", changed("<keys>", "<keys k:open=\"1\">"),
            "лишний атрибут «k:open»");
        row("a path climbing out", changed("res/hero.png", "../hero.png"),
            "путь листа спрайта «../hero.png» в строке 4 ведёт за пределы папки проекта");
        row("a path climbing out midway", changed("res/hero.png", "res/../../x.png"),
            "ведёт за пределы папки проекта");
        row("a path climbing out with backslashes", changed("res/hero.png", "res\\..\\..\\x.png"),
            "ведёт за пределы папки проекта");
        row("an absolute path", changed("res/hero.png", "/etc/passwd"),
            "ведёт за пределы папки проекта");
        row("a drive path", changed("res/hero.png", "C:/x.png"), "ведёт за пределы папки проекта");
        row("an icon climbing out", changed("res/значок.png", "../значок.png"),
            "путь значка «../значок.png» в строке 70 ведёт за пределы папки проекта");
        row("a title picture climbing out", changed("res/заставки/лес.png", "../лес.png"),
            "путь заставки «../лес.png» в строке 70 ведёт за пределы папки проекта");
        row("a shrink that is no flag", changed("shrink=\"true\"", "shrink=\"1\""),
            "атрибут «shrink» в строке 70 равен «1», а должен быть «true» или «false»");
        row("a number that is no number", changed("frames=\"4\"", "frames=\"four\""),
            "атрибут «frames» в строке 4 равен «four», а должен быть целым числом");
        row("a number past 32 bits", changed("frames=\"4\"", "frames=\"99999999999\""),
            "должен быть целым числом");
        row("a number with a plus", changed("frames=\"4\"", "frames=\"+4\""),
            "должен быть целым числом");
        row("a flag that is no flag", changed("burstFire=\"true\"", "burstFire=\"yes\""),
            "атрибут «burstFire» в строке 69 равен «yes», а должен быть «true» или «false»");
        row("a text too long", changed("file=\"Игра 1\"", "file=\"" + QByteArray(4097, 'x') + "\""),
            "атрибут «file» элемента «code» в строке 70 длиннее 4096 знаков");
        row("a long text quoted shortened",
            changed("frames=\"4\"", "frames=\"" + QByteArray(4096, '7') + "\""),
            "атрибут «frames» в строке 4 равен «" + QByteArray(40, '7') +
                "…», а должен быть целым числом");

        // Bounds checked before the XML reader sees the markup, whose time grows with the
        // square of an element's attributes: these take it seconds and minutes.
        row("100,000 attributes on one element",
            changed("<keys>", "<keys" + manyAttributes(100000) + ">"),
            "у элемента в строке 57 больше 32 атрибутов, а в файле проекта таких элементов не "
            "бывает");
        row("attributes filling the 4 MB",
            changed("<keys>", "<keys" + manyAttributes(350000) + ">"),
            "у элемента в строке 57 больше 32 атрибутов");
        row("a start tag longer than 1 MB",
            changed("file=\"Игра 1\"", "file=\"" + QByteArray(1100000, 'x') + "\""),
            "тег элемента в строке 70 длиннее 1048576 байт");

        // Qt's reader tells line 1 for any bytes it cannot decode, in English.
        row("bytes that UTF-8 has not", changed("<box text=\"0,1\"/>", "<box text=\"0\xff,1\"/>"),
            "в строке 5 есть байты, которых нет в кодировке UTF-8");
        // A document in UTF-16: the markup's bounds are checked on the text, and a lone half of
        // a pair, which the decoding lets through, is refused as a character XML has not.
        const auto inUtf16 = [&](const QByteArray& document) {
            const QString text = QString::fromUtf8(document).replace(
                QStringLiteral("encoding=\"UTF-8\""), QStringLiteral("encoding=\"UTF-16\""));
            return "\xff\xfe" + QByteArray(reinterpret_cast<const char*>(text.utf16()),
                                           text.size() * qsizetype(sizeof(char16_t)));
        };
        row("100,000 attributes in UTF-16",
            inUtf16(changed("<keys>", "<keys" + manyAttributes(100000) + ">")),
            "у элемента в строке 57 больше 32 атрибутов");
        row("a lone half of a pair in UTF-16",
            inUtf16(changed("\"3,1\"", "\"3,1#\""))
                .replace(QByteArray("#\0", 2), QByteArray("\0\xdc", 2)),
            "атрибут «text» элемента «box» в строке 6 содержит знак, которого в XML не бывает");
    }
    void badDocumentsAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        TempProject project;
        const QString path = project.path() + QStringLiteral("/project.brelvant");
        QVERIFY(writeAll(path, bytes));
        const ProjectWork before = filledWork(project.path());
        putWork(before);
        projectDocumentState() = {QStringLiteral("/elsewhere"), std::nullopt};
        try {
            loadProjectDocument(project.path());
            QFAIL("the document was taken");
        } catch (const KitError& error) {
            const QString start = QStringLiteral("Файл проекта \"%1\" не открыт: ").arg(path);
            QVERIFY2(error.text().startsWith(start) && error.text().contains(reason),
                     qPrintable(error.text()));
        }
        QVERIFY(currentProjectWork() == before);
        QCOMPARE(projectDocumentState().folder, QStringLiteral("/elsewhere"));
    }

    void tooLargeOrNoFile_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("larger than 4 MB") << "large";
        QTest::newRow("a folder") << "folder";
    }
    void tooLargeOrNoFile()
    {
        QFETCH(QString, fault);
        TempProject project;
        const QString path = project.path() + QStringLiteral("/project.brelvant");
        if (fault == QLatin1String("large"))
            QVERIFY(writeAll(path, QByteArray(4 * 1024 * 1024 + 1, ' ')));
        else
            QVERIFY(QDir(project.path()).mkdir(QStringLiteral("project.brelvant")));
        try {
            readProjectDocument(project.path());
            QFAIL("the document was taken");
        } catch (const KitError& error) {
            QVERIFY2(error.text().contains(fault == QLatin1String("large")
                                               ? QStringLiteral("файл больше 4 МБ")
                                               : QStringLiteral("это папка, а не файл")),
                     qPrintable(error.text()));
        }
    }

    // A save that fails keeps the old document whole, and the work counts as unsaved.
    void failedSaveKeepsTheOldDocument_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("document without write bits") << "read-only";
        QTest::newRow("disk full part-way") << "file size limit";
    }
    void failedSaveKeepsTheOldDocument()
    {
        QFETCH(QString, fault);
        TempProject project;
        const QString path = project.path() + QStringLiteral("/project.brelvant");
        putWork(filledWork(project.path()));
        saveProjectDocument(project.path());
        const QByteArray old = readAll(path);
        // Enough to pass the file size limit below.
        engineEditorState().work.codeFileName = QString(3000, QLatin1Char('z'));
        if (fault == QLatin1String("read-only"))
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        try {
            const FileSizeLimit limit(fault == QLatin1String("file size limit") ? old.size() + 100
                                                                                : RLIM_INFINITY);
            saveProjectDocument(project.path());
            QFAIL("the document was saved");
        } catch (const KitError& error) {
            QVERIFY2(
                error.text().startsWith(QStringLiteral("Проект не сохранён в \"%1\": ").arg(path)),
                qPrintable(error.text()));
        }
        QCOMPARE(readAll(path), old);
        QVERIFY(hasUnsavedProjectChanges());
        QCOMPARE(QDir(project.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList(QStringLiteral("project.brelvant")));
    }

    void saveRefusals_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("no project folder")
            << "no folder"
            << "Папка проекта не выбрана. Сначала выберите её кнопкой «Настройки».";
        QTest::newRow("a sheet outside the project") << "outside"
                                                     << "лежит вне папки проекта";
        QTest::newRow("an icon outside the project") << "icon outside"
                                                     << "(путь значка) лежит вне папки проекта";
        QTest::newRow("a character XML cannot hold") << "control"
                                                     << "содержит знак";
        // What the reader would refuse is not saved: the document would not open again.
        QTest::newRow("a text longer than a document holds")
            << "long"
            << "Проект не сохранён: текст «" + QString(40, QLatin1Char('x')) +
                   "…» (название файла) длиннее 4096 знаков";
        QTest::newRow("more stages than a document holds")
            << "stages"
            << "Проект не сохранён: список этапов — 1001 строка, а файл проекта хранит не больше "
               "1000.";
    }
    void saveRefusals()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        TempProject project;
        QString folder = project.path();
        if (fault == QLatin1String("no folder"))
            folder.clear();
        if (fault == QLatin1String("outside"))
            engineEditorState().work.hero.sheet = QDir::tempPath() + QStringLiteral("/hero.png");
        if (fault == QLatin1String("icon outside"))
            engineEditorState().work.gameIcon = QDir::tempPath() + QStringLiteral("/icon.png");
        if (fault == QLatin1String("control"))
            linkerState().work.stages << QStringLiteral("a\x01");
        if (fault == QLatin1String("long"))
            engineEditorState().work.codeFileName = QString(4097, QLatin1Char('x'));
        if (fault == QLatin1String("stages"))
            for (int i = 0; i < 1001; ++i)
                linkerState().work.stages << QStringLiteral("Etap%1").arg(i);
        WorkingFolder inProject(project.path());
        try {
            saveProjectDocument(folder);
            QFAIL("the document was saved");
        } catch (const KitError& error) {
            QVERIFY2(error.text().contains(message), qPrintable(error.text()));
        }
        QCOMPARE(QDir(project.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
};

QTEST_GUILESS_MAIN(ProjectDocumentTest)
#include "tst_project_document.moc"
