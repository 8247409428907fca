// The texts of the system and of the libraries reach the author in Russian, with the cause:
// the translation itself, and each cause produced for real through the kit's own commands.
#include "core/kit_error.h"
#include "core/level_code/level_code_generator.h"
#include "core/level_code/level_from_document.h"
#include "core/map_editor/map_editor_state.h"
#include "core/project/project_files.h"
#include "core/project_document/project_document.h"
#include "core/quoted_text.h"
#include "core/system_text.h"
#include "support/file_size_limit.h"
#include "support/raised_errors.h"
#include "support/temp_project.h"
#include "support/unprivileged.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>
#include <cerrno>
#include <cstring>
#include <functional>

namespace {

// What is left of a message for the author once the quoted names (paths, files) and the level
// generator's fixed texts, which stay as the system wrote them, are taken out.
QString withoutNamesAndFixedTexts(QString text)
{
    static const QRegularExpression quoted(QStringLiteral("\"[^\"]*\"|«[^»]*»"));
    static const QRegularExpression fixed(QStringLiteral(
        "Invalid filename|File access denied|Disk full|Too many open files|I/O error \\d+"));
    return text.remove(quoted).remove(fixed);
}

// Two Latin words in a row: a sentence in English.
bool hasLatinSentence(const QString& text)
{
    static const QRegularExpression sentence(QStringLiteral("[A-Za-z]+[ ,:]+[A-Za-z]+"));
    return sentence.match(withoutNamesAndFixedTexts(text)).hasMatch();
}

QString systemText(int errnoValue)
{
    return QString::fromLocal8Bit(std::strerror(errnoValue));
}

// A small map over res/tiles.png, as the kit writes one.
const QByteArray kMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" width="2" height="1" tilewidth="16" tileheight="16" infinite="0">
 <tileset firstgid="1" name="tiles" tilewidth="16" tileheight="16">
  <image source="res/tiles.png" width="80" height="80"/>
 </tileset>
 <layer id="1" name="карта" width="2" height="1"><data encoding="csv">1,2</data></layer>
</map>
)";

MapEditorState smallMapState(const TempProject& project)
{
    MapEditorState state;
    state.tileSheet = makeTestSheet(QSize(32, 32));
    state.tileWidth = state.tileHeight = 16;
    state.projectRoot = project.path() + QStringLiteral("/");
    return state;
}

} // namespace

class SystemTextTest : public QObject
{
    Q_OBJECT

private slots:
    // The system's descriptions, also after the name of the failed call, and Qt's own texts
    // come in Russian; an unknown text stays as it is.
    void libraryTextsInRussian_data()
    {
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("russian");
        QTest::newRow("no such file") << systemText(ENOENT) << "нет такого файла или папки";
        QTest::newRow("permission denied") << systemText(EACCES) << "доступ запрещён (нет прав)";
        QTest::newRow("read-only file system")
            << systemText(EROFS) << "файловая система только для чтения";
        QTest::newRow("no space left") << systemText(ENOSPC) << "на устройстве не осталось места";
        QTest::newRow("with a closing period")
            << systemText(ENOTDIR) + QStringLiteral(".") << "часть пути не является папкой";
        QTest::newRow("after the call's name")
            << QStringLiteral("execve: ") + systemText(ENOENT) << "нет такого файла или папки";
        QTest::newRow("Qt's own") << "Unknown error"
                                  << "неизвестная ошибка";
        QTest::newRow("unknown, kept") << "Something odd happened."
                                       << "Something odd happened";
    }
    void libraryTextsInRussian()
    {
        QFETCH(QString, english);
        QFETCH(QString, russian);
        QCOMPARE(systemTextInRussian(english), russian);
    }

    // The XML reader's errors, as it raises them on real documents.
    void xmlReaderErrorsInRussian_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("russian");
        QTest::newRow("premature end")
            << QByteArray("<map><layer>") << "документ обрывается раньше конца";
        QTest::newRow("tag mismatch")
            << QByteArray("<map><layer></map>") << "открывающий и закрывающий теги не совпадают";
        QTest::newRow("attribute twice")
            << QByteArray("<map a=\"1\" a=\"2\"/>") << "атрибут «a» задан дважды";
        QTest::newRow("extra content")
            << QByteArray("<map/><map/>") << "после конца документа есть лишний текст";
        QTest::newRow("entity not declared")
            << QByteArray("<map>&nowhere;</map>") << "сущность «nowhere» не объявлена";
        QTest::newRow("bytes not of the encoding")
            << QByteArray("<map>\xff</map>") << "в тексте есть байты не в кодировке документа";
    }
    void xmlReaderErrorsInRussian()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, russian);
        QXmlStreamReader reader(document);
        while (!reader.atEnd())
            reader.readNext();
        QVERIFY(reader.hasError());
        QCOMPARE(xmlErrorText(reader), russian);
        // The kit's own messages raised on the reader stay as they are.
        reader.raiseError(QStringLiteral("свой текст"));
        QCOMPARE(xmlErrorText(reader), QStringLiteral("свой текст"));
    }

    // An author's text in a message: whole up to 40 characters, beyond that shortened with "…",
    // never cutting a character of two UTF-16 units in half.
    void quotedTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("quoted");
        const QString forty(40, QLatin1Char('x'));
        const QString pair = QStringLiteral("\U0001F600");
        QTest::newRow("empty") << QString() << "«»";
        QTest::newRow("short") << QStringLiteral("Лес") << "«Лес»";
        QTest::newRow("40 characters") << forty << "«" + forty + "»";
        QTest::newRow("41 characters") << forty + "y"
                                       << "«" + forty + "…»";
        QTest::newRow("4096 characters") << QString(4096, QChar(0x0416)) // Ж
                                         << "«" + QString(40, QChar(0x0416)) + "…»";
        QTest::newRow("a pair across the cut") << QString(39, QLatin1Char('x')) + pair + "z"
                                               << "«" + QString(39, QLatin1Char('x')) + "…»";
        QTest::newRow("a pair before the cut") << QString(38, QLatin1Char('x')) + pair + "z"
                                               << "«" + QString(38, QLatin1Char('x')) + pair + "…»";
    }
    void quotedTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, quoted);
        QCOMPARE(quotedText(text), quoted);
    }

    // Each cause made for real through the kit's commands: the message tells it in Russian
    // (after the generator's fixed text where it has one), with no sentence in English and no
    // double period, also as the error box shows it with its closing period.
    void everyCauseIsToldInRussian_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<bool>("unprivileged"); // root is refused nothing
        QTest::addColumn<QString>("told");
        QTest::newRow("no src folder")
            << "no src" << false << "Invalid filename. Папка \"PROJECT/src\" не существует";
        QTest::newRow("a read-only src folder")
            << "read-only src" << true << "File access denied. Доступ запрещён (нет прав)";
        QTest::newRow("a read-only level class")
            << "read-only level" << false
            << "File access denied. Файл \"PROJECT/src/Etap0.java\" помечен только для чтения";
        QTest::newRow("a full file size")
            << "too large" << false << "I/O error 27. Файл слишком велик";
        QTest::newRow("no bmp folder for the copy")
            << "no bmp" << false
            << "Не удалось создать файл \"PROJECT/bmp/qwer.bmp\": папка \"PROJECT/bmp\" не "
               "существует";
        QTest::newRow("a missing map") << "missing map" << false << "файл не найден";
        QTest::newRow("an unreadable map")
            << "unreadable map" << true << "не читается: доступ запрещён (нет прав)";
        QTest::newRow("a truncated map")
            << "truncated map" << false
            << "файл повреждён, ошибка XML: документ обрывается раньше конца";
        QTest::newRow("a map with mismatched tags")
            << "mismatched map" << false
            << "ошибка XML: открывающий и закрывающий теги не совпадают";
        QTest::newRow("a truncated project document")
            << "truncated project" << false << "файл обрывается в строке";
        QTest::newRow("a project document with mismatched tags")
            << "mismatched project" << false
            << "ошибка XML в строке 1: открывающий и закрывающий теги не совпадают";
        QTest::newRow("an unreadable project document")
            << "unreadable project" << true << "файл не читается: доступ запрещён (нет прав)";
        QTest::newRow("a project document with bytes not of its encoding")
            << "undecodable project" << false
            << "в строке 3 есть байты, которых нет в кодировке UTF-8";
        QTest::newRow("a project document of a newer version")
            << "newer project" << false
            << "это файл проекта версии 3, а этот набор читает только версии 1 и 2";
    }
    void everyCauseIsToldInRussian()
    {
        QFETCH(QString, cause);
        QFETCH(bool, unprivileged);
        QFETCH(QString, told);
        if (unprivileged) {
            if (const std::optional<QString> failure = rerunAsNobody()) {
                QVERIFY2(failure->isEmpty(), qPrintable(*failure));
                return;
            }
        }
        TempProject project(cause != QLatin1String("no src") && cause != QLatin1String("no bmp"));
        QVERIFY(project.isValid());
        const QString map = project.path() + QStringLiteral("/level.tmx");
        const QString document = project.path() + QStringLiteral("/project.brelvant");
        std::function<void()> action = [&] {
            MapEditorState state = smallMapState(project);
            generateLevelCode(QStringLiteral("Etap0"), 2, 1, state);
        };
        if (cause == QLatin1String("read-only src")) {
            QVERIFY(QFile::setPermissions(project.src(), QFile::ReadOwner | QFile::ExeOwner));
        } else if (cause == QLatin1String("read-only level")) {
            QVERIFY(writeAll(project.src() + QStringLiteral("/Etap0.java"), "// the author's"));
            QVERIFY(QFile::setPermissions(project.src() + QStringLiteral("/Etap0.java"),
                                          QFile::ReadOwner));
        } else if (cause == QLatin1String("too large")) {
            action = [&] {
                MapEditorState state = smallMapState(project);
                const FileSizeLimit limit(64);
                generateLevelCode(QStringLiteral("Etap0"), 2, 1, state);
            };
        } else if (cause == QLatin1String("no bmp")) {
            action = [&] {
                writeBmp(makeTestSheet(QSize(4, 4)),
                         project.path() + QStringLiteral("/bmp/qwer.bmp"));
            };
        } else if (cause.endsWith(QLatin1String(" map"))) {
            project.writePng(QStringLiteral("tiles.png"), QSize(80, 80));
            QByteArray bytes = kMap;
            if (cause == QLatin1String("truncated map"))
                bytes.truncate(bytes.indexOf("<layer"));
            if (cause == QLatin1String("mismatched map"))
                bytes.replace("</layer>", "</tileset>");
            if (cause != QLatin1String("missing map"))
                QVERIFY(writeAll(map, bytes));
            if (cause == QLatin1String("unreadable map"))
                QVERIFY(QFile::setPermissions(map, QFile::WriteOwner));
            action = [&] { generateLevelFromMapDocument(map); };
        } else if (cause.endsWith(QLatin1String(" project"))) {
            QByteArray bytes = "<brelvantProject version=\"1\"><engine></engine></brelvantProject>";
            if (cause == QLatin1String("truncated project"))
                bytes.truncate(bytes.indexOf("</engine>"));
            if (cause == QLatin1String("mismatched project"))
                bytes.replace("</engine>", "</linker>");
            if (cause == QLatin1String("undecodable project"))
                bytes = "<?xml version=\"1.0\"?>\n<brelvantProject version=\"2\">\n"
                        "<linker first=\"\xd0\xbb\xd0\">\n</linker>\n</brelvantProject>\n";
            if (cause == QLatin1String("newer project"))
                bytes.replace("version=\"1\"", "version=\"3\"");
            QVERIFY(writeAll(document, bytes));
            if (cause == QLatin1String("unreadable project"))
                QVERIFY(QFile::setPermissions(document, QFile::WriteOwner));
            action = [&] { readProjectDocument(project.path()); };
        }

        const QString message = errorTextOf(action);
        QVERIFY2(message.contains(QString(told).replace(QStringLiteral("PROJECT"), project.path())),
                 qPrintable(message));
        QVERIFY2(!hasLatinSentence(message), qPrintable(message));
        QVERIFY2(message.contains(QRegularExpression(QStringLiteral("[А-Яа-яЁё]"))),
                 qPrintable(message));
        QVERIFY2(!withClosingPeriod(message).contains(QStringLiteral("..")), qPrintable(message));
        QVERIFY(!QFile::exists(project.src() + QStringLiteral("/Ogetap0.java")));
    }
};

QTEST_GUILESS_MAIN(SystemTextTest)
#include "tst_system_text.moc"
