#include "core/kit_error.h"
#include "core/project/file_errors.h"
#include "core/project/project_files.h"
#include "core/project/project_lock.h"
#include "support/file_size_limit.h"
#include "support/raised_errors.h"
#include "support/temp_project.h"
#include "support/unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives the code of the FileError the action raises, or 0 when it raises nothing. The two cannot
// be mixed up, since even an errno of 0 becomes an error with code 5. Other exceptions pass
// through and fail the test.
int codeOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const FileError& error) {
        return error.code();
    }
    return 0;
}

// The mode's permission bits, as ls shows them in octal.
unsigned modeOf(const QString& path)
{
    // Follows links, and gives 0 when the path cannot be examined, which looks the same as a file
    // without permission bits; compare it with a mode that is not 0. The mask cuts off the file
    // type.
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Lists folders and hidden names as well as files, sorted by name, so one comparison shows both
// what is missing and what was left behind.
QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Makes each link "name=target" (name within the folder; the target as written, relative ones
// kept relative), the folder of that name going first. False when one cannot be made.
bool makeLinks(const QString& folder, const QStringList& links)
{
    for (const QString& link : links) {
        const QString name = folder + "/" + link.section('=', 0, 0);
        QDir().rmdir(name);
        const QByteArray target = QFile::encodeName(link.section('=', 1));
        if (::symlink(target.constData(), QFile::encodeName(name).constData()) != 0)
            return false;
    }
    return true;
}

// The group replaced under the lock of the test's project, as every command of the kit does.
void replaceInProject(const TempProject& project, const std::vector<FileContents>& files)
{
    const ProjectLock lock(project.path(), QStringLiteral("Не записано"), kWindowLockWait);
    replaceFilesTogether(lock, files);
}

} // namespace

class ProjectFilesTest : public QObject
{
    Q_OBJECT

private slots:
    // The errors the table names get its codes and texts; any other failure is "I/O error N"
    // with the system's own number, also where that number equals a code of the table. The
    // cause follows in Russian as a sentence of its own.
    void errorTexts_data()
    {
        // The first column is what the system reports, the second the code the kit gives, the
        // third the full text. The numbers in the texts are Linux's own.
        QTest::addColumn<int>("errnoValue");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("missing folder")
            << ENOENT << 3 << "Invalid filename. Нет такого файла или папки";
        QTest::newRow("not a folder")
            << ENOTDIR << 3 << "Invalid filename. Часть пути не является папкой";
        QTest::newRow("too many files")
            << EMFILE << 4 << "Too many open files. Открыто слишком много файлов";
        QTest::newRow("too many files in the system")
            << ENFILE << 4 << "Too many open files. В системе открыто слишком много файлов";
        QTest::newRow("denied") << EACCES << 5 << "File access denied. Доступ запрещён (нет прав)";
        QTest::newRow("not permitted") << EPERM << 5 << "File access denied. Операция не разрешена";
        QTest::newRow("read-only file system")
            << EROFS << 5 << "File access denied. Файловая система только для чтения";
        QTest::newRow("a folder in the way")
            << EISDIR << 5 << "File access denied. Это папка, а не файл";
        QTest::newRow("disk full") << ENOSPC << 101 << "Disk full. На устройстве не осталось места";
        QTest::newRow("quota") << EDQUOT << 101 << "Disk full. Превышена дисковая квота";
        // No entry in the table, so the system's number 27 is kept as the code.
        QTest::newRow("too large") << EFBIG << EFBIG << "I/O error 27. Файл слишком велик";
        // The number is also the table's code for denied access, so the text must be chosen by
        // errno and not by the resulting code.
        QTest::newRow("input/output error, 5") << EIO << EIO << "I/O error 5. Ошибка ввода-вывода";
        QTest::newRow("interrupted, 4") << EINTR << EINTR << "I/O error 4. Вызов прерван";
        QTest::newRow("no such process, 3") << ESRCH << ESRCH << "I/O error 3. Нет такого процесса";
        QTest::newRow("network down, 100")
            << ENETDOWN << ENETDOWN << "I/O error 100. Сеть не работает";
        // The same clash with the code for a full disk: 101 here is the system's number and must
        // not read as "Disk full".
        QTest::newRow("network unreachable, 101")
            << ENETUNREACH << ENETUNREACH << "I/O error 101. Сеть недоступна";
        QTest::newRow("connected, 106")
            << EISCONN << EISCONN << "I/O error 106. Соединение уже установлено";
        // A failure that left errno at 0 is reported as an input/output error, so that it is never
        // shown as "error 0" or taken for success.
        QTest::newRow("failed without a number") << 0 << EIO << "I/O error 5. Ошибка ввода-вывода";
    }
    void errorTexts()
    {
        QFETCH(int, errnoValue);
        QFETCH(int, code);
        QFETCH(QString, text);
        // Text and code are both taken from one error, as a caller sees them.
        const FileError error = FileError::fromErrno(errnoValue);
        QCOMPARE(error.text(), text);
        QCOMPARE(error.code(), code);
    }

    // Windows reports a folder where a file is to be created as access denied.
    void outputPathThatIsAFolderIsAccessDenied()
    {
        TempProject project;
        QVERIFY(QDir(project.src()).mkdir("A.java"));
        const auto error = fileErrorOf([&] {
            replaceInProject(project, {{project.src() + "/A.java", "x"}});
        });
        QVERIFY(error);
        QCOMPARE(error->code(), 5);
        QCOMPARE(error->text(), QString("File access denied. Это папка, а не файл"));
        QVERIFY(QFileInfo(project.src() + "/A.java").isDir());
        QCOMPARE(entriesOf(project.src()), QStringList("A.java"));
    }

    void replacesBothFiles()
    {
        TempProject project;
        const QString a = project.src() + "/A.java", b = project.src() + "/B.java";
        QVERIFY(writeAll(a, "old a"));
        replaceInProject(project, {{a, "new a"}, {b, "new b"}});
        QCOMPARE(readAll(a), QByteArray("new a"));
        QCOMPARE(readAll(b), QByteArray("new b"));
    }

    void missingFolderWritesNothing()
    {
        TempProject project(false);
        const QString a = project.path() + "/src/A.java";
        QCOMPARE(codeOf([&] { replaceInProject(project, {{a, "x"}}); }), 3);
        QVERIFY(!QFile::exists(a));
    }

    void readOnlySecondFileKeepsBoth()
    {
        TempProject project;
        const QString a = project.src() + "/A.java", b = project.src() + "/B.java";
        QVERIFY(writeAll(a, "old a"));
        QVERIFY(writeAll(b, "old b"));
        QFile::setPermissions(b, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        QCOMPARE(codeOf([&] { replaceInProject(project, {{a, "new a"}, {b, "new b"}}); }), 5);
        QCOMPARE(readAll(a), QByteArray("old a"));
        QCOMPARE(readAll(b), QByteArray("old b"));
        QCOMPARE(QDir(project.src()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    void writeFailingPartWayKeepsBoth()
    {
        TempProject project;
        const QString a = project.src() + "/A.java", b = project.src() + "/B.java";
        QVERIFY(writeAll(a, "old a"));
        QVERIFY(writeAll(b, "old b"));
        int code = 0;
        {
            FileSizeLimit limit(4096);
            code = codeOf([&] {
                replaceInProject(project,
                                 {{a, QByteArray(100, 'a')}, {b, QByteArray(100000, 'b')}});
            });
        }
        QCOMPARE(code, 27);
        QCOMPARE(readAll(a), QByteArray("old a"));
        QCOMPARE(readAll(b), QByteArray("old b"));
        QCOMPARE(QDir(project.src()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    // Both files are written, then one cannot be put in place (a folder has taken its name):
    // the other keeps, or gets back, the version it had, whichever goes in place first.
    void failureWhilePuttingInPlaceKeepsTheOther_data()
    {
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<bool>("otherExisted");
        QTest::newRow("first file blocked") << "A.java" << true;
        QTest::newRow("first file blocked, second new") << "A.java" << false;
        QTest::newRow("second file blocked") << "B.java" << true;
        QTest::newRow("second file blocked, first new") << "B.java" << false;
    }
    void failureWhilePuttingInPlaceKeepsTheOther()
    {
        QFETCH(QString, blocked);
        QFETCH(bool, otherExisted);
        TempProject project;
        const QString other = blocked == "A.java" ? "B.java" : "A.java";
        const QString otherPath = project.src() + "/" + other;
        if (otherExisted)
            QVERIFY(writeAll(otherPath, "old"));

        const ProjectLock lock(project.path(), QStringLiteral("Не записано"), kWindowLockWait);
        FileGroupWriter writer(lock);
        writer.open(project.src() + "/A.java");
        writer.write("new a");
        writer.open(project.src() + "/B.java");
        writer.write("new b");
        QVERIFY(QDir(project.src()).mkdir(blocked));
        QVERIFY(codeOf([&] { writer.commit(); }) != 0);

        QStringList left = {blocked};
        if (otherExisted) {
            QCOMPARE(readAll(otherPath), QByteArray("old"));
            left << other;
        }
        left.sort();
        QCOMPARE(
            QDir(project.src()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            left);
    }

    // An earlier version is kept by setting it aside, never by reading it: a file its user may
    // write but not read is replaced, and comes back, bytes and mode, when its partner cannot go
    // in place. Nothing is left beside the two either way.
    void unreadableFileIsReplacedOrPutBack_data()
    {
        QTest::addColumn<bool>("partnerBlocked");
        QTest::newRow("both go in place") << false;
        QTest::newRow("partner blocked") << true;
    }
    void unreadableFileIsReplacedOrPutBack()
    {
        if (const std::optional<QString> failure = rerunAsNobody()) {
            QVERIFY2(failure->isEmpty(), qPrintable(*failure));
            return;
        }
        QFETCH(bool, partnerBlocked);
        TempProject project;
        const QString a = project.src() + "/A.java", b = project.src() + "/B.java";
        QVERIFY(writeAll(b, "old b"));
        QVERIFY(QFile::setPermissions(b, QFile::WriteOwner));
        QVERIFY(!QFile(b).open(QIODevice::ReadOnly)); // really unreadable for this user

        const ProjectLock lock(project.path(), QStringLiteral("Не записано"), kWindowLockWait);
        FileGroupWriter writer(lock);
        writer.open(a);
        writer.write("new a");
        writer.open(b);
        writer.write("new b");
        if (partnerBlocked)
            QVERIFY(QDir(project.src()).mkdir("A.java"));
        const auto error = fileErrorOf([&] { writer.commit(); });

        QCOMPARE(modeOf(b), 0200u);
        QVERIFY(QFile::setPermissions(b, QFile::ReadOwner | QFile::WriteOwner));
        if (partnerBlocked) {
            QVERIFY(error);
            QCOMPARE(error->code(), 5);
            QCOMPARE(readAll(b), QByteArray("old b"));
            QVERIFY(QFileInfo(a).isDir());
        } else {
            QVERIFY2(!error, error ? qPrintable(error->text()) : "");
            QCOMPARE(readAll(a), QByteArray("new a"));
            QCOMPARE(readAll(b), QByteArray("new b"));
        }
        QCOMPARE(entriesOf(project.src()), QStringList({"A.java", "B.java"}));
    }

    // A file that is a link is replaced through it, as the save writes the file it names: the
    // link stays, and its file gets the new bytes, or its old ones back when the partner cannot
    // go in place. Nothing is left beside either.
    void linkedFileIsReplacedThroughTheLink_data()
    {
        QTest::addColumn<bool>("partnerBlocked");
        QTest::newRow("both go in place") << false;
        QTest::newRow("partner blocked") << true;
    }
    void linkedFileIsReplacedThroughTheLink()
    {
        QFETCH(bool, partnerBlocked);
        TempProject project;
        const QString a = project.src() + "/A.java", b = project.src() + "/B.java";
        const QString linked = project.res() + "/B.java";
        QVERIFY(writeAll(linked, "old b"));
        QVERIFY(QFile::link(linked, b));

        const ProjectLock lock(project.path(), QStringLiteral("Не записано"), kWindowLockWait);
        FileGroupWriter writer(lock);
        writer.open(a);
        writer.write("new a");
        writer.open(b);
        writer.write("new b");
        if (partnerBlocked)
            QVERIFY(QDir(project.src()).mkdir("A.java"));
        const auto error = fileErrorOf([&] { writer.commit(); });

        QCOMPARE(bool(error), partnerBlocked);
        QCOMPARE(QFileInfo(b).symLinkTarget(), linked);
        QCOMPARE(readAll(linked), partnerBlocked ? QByteArray("old b") : QByteArray("new b"));
        QCOMPARE(entriesOf(project.src()), QStringList({"A.java", "B.java"}));
        QCOMPARE(entriesOf(project.res()), QStringList("B.java"));
    }

    // An output that is no regular file, or a link that leads out of the project, is refused
    // before anything is written, naming the output; what lies outside stays as it was.
    void outputsThatAreNoFilesOrLeaveTheProject_data()
    {
        QTest::addColumn<QString>("writer"); // "pair": the two generated files; "bmp"
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason"); // %1 the folder outside the project
        const QString outside = QStringLiteral("путь ведёт в \"%1/%2\", вне папки проекта");
        for (const char* writer : {"pair", "bmp"}) {
            const QString name = QLatin1String(writer);
            QTest::addRow("%s: a link to a file outside", writer)
                << name << "link out" << outside.arg(QStringLiteral("%1"), QStringLiteral("own"));
            QTest::addRow("%s: a link to nothing outside", writer)
                << name << "dangling out"
                << outside.arg(QStringLiteral("%1"), QStringLiteral("none"));
            QTest::addRow("%s: a named pipe", writer) << name << "pipe"
                                                      << "это именованный канал, а не обычный файл";
            QTest::addRow("%s: a loop of links", writer)
                << name << "loop"
                << "это ссылка, ведущая по кругу, а не обычный файл";
        }
        QTest::newRow("pair: a link to a device") << "pair"
                                                  << "device"
                                                  << "\"/dev/null\", вне папки проекта";
        // The output no link itself, but its folder one that leads out.
        QTest::newRow("pair: a new file in a folder linked out")
            << "pair"
            << "folder out" << outside.arg(QStringLiteral("%1"), QStringLiteral("B.java"));
    }
    void outputsThatAreNoFilesOrLeaveTheProject()
    {
        QFETCH(QString, writer);
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        TempProject project;
        QTemporaryDir elsewhere;
        const QString outside = QDir(elsewhere.path()).canonicalPath();
        QVERIFY(writeAll(outside + "/own", "the user's own"));
        const QString a = project.src() + "/A.java";
        const QString linkedFolder = project.src() + "/out";
        if (kind == "folder out")
            QVERIFY(QFile::link(outside, linkedFolder));
        const QString output = kind == "folder out" ? linkedFolder + "/B.java"
                               : writer == "pair"   ? project.src() + "/B.java"
                                                    : project.bmp() + "/qwer.bmp";
        const QByteArray name = QFile::encodeName(output);
        if (kind == "link out")
            QVERIFY(QFile::link(outside + "/own", output));
        else if (kind == "dangling out")
            QVERIFY(QFile::link(outside + "/none", output));
        else if (kind == "device")
            QVERIFY(QFile::link("/dev/null", output));
        else if (kind == "loop")
            QVERIFY(QFile::link(output, output));
        else if (kind == "pipe")
            QVERIFY(::mkfifo(name.constData(), 0600) == 0);
        const QStringList before = entriesOf(QFileInfo(output).path());

        try {
            if (writer == "pair")
                replaceInProject(project, {{a, "new a"}, {output, "new b"}});
            else
                writeBmp(QImage(4, 4, QImage::Format_RGB32), output);
            QFAIL("the output was written");
        } catch (const KitError& error) {
            QCOMPARE(error.text().left(error.text().indexOf(": ")),
                     QStringLiteral("Файл \"%1\" не записан").arg(output));
            QVERIFY2(error.text().contains(QString(reason).replace("%1", outside)),
                     qPrintable(error.text()));
        }
        QCOMPARE(entriesOf(QFileInfo(output).path()), before);
        QCOMPARE(entriesOf(outside), QStringList("own"));
        QCOMPARE(readAll(outside + "/own"), QByteArray("the user's own"));
    }

    // The BMP copy goes into its project's bmp folder, which may be a link that stays in the
    // project, also with the project itself reached through a link; a bmp folder that leads out
    // of it, to the bmp of another project beside it, is refused naming the folder and where it
    // leads, and nothing is written, neither there nor in the project.
    void bmpCopyGoesOnlyIntoAFolderOfItsProject_data()
    {
        // In the project; %1 is its path, %2 that of the project beside it, %3 the latter's name.
        QTest::addColumn<QStringList>("links");
        QTest::addColumn<bool>("throughProjectLink");
        QTest::addColumn<bool>("written");
        QTest::newRow("a folder of the project") << QStringList() << false << true;
        QTest::newRow("a link to a folder inside") << QStringList("bmp=%1/res") << false << true;
        QTest::newRow("a relative link inside") << QStringList("bmp=res") << false << true;
        QTest::newRow("a link to the bmp of the project beside")
            << QStringList("bmp=%2/bmp") << false << false;
        QTest::newRow("a relative link to the project beside")
            << QStringList("bmp=../%3/bmp") << false << false;
        QTest::newRow("a link to a link inside that leads out")
            << QStringList{"res/out=%2/bmp", "bmp=res/out"} << false << false;
        QTest::newRow("the project through a link, its own bmp") << QStringList() << true << true;
        QTest::newRow("the project through a link, bmp leading out")
            << QStringList("bmp=%2/bmp") << true << false;
    }
    void bmpCopyGoesOnlyIntoAFolderOfItsProject()
    {
        QFETCH(QStringList, links);
        QFETCH(bool, throughProjectLink);
        QFETCH(bool, written);
        TempProject project;
        TempProject beside;
        QTemporaryDir linkFolder;
        const QString projectPath = QDir(project.path()).canonicalPath();
        const QString besidePath = QDir(beside.path()).canonicalPath();
        for (QString& link : links)
            link.replace("%1", projectPath)
                .replace("%2", besidePath)
                .replace("%3", QFileInfo(besidePath).fileName());
        QVERIFY(makeLinks(projectPath, links));
        QVERIFY(writeAll(beside.bmp() + "/qwer.bmp", "the other project's copy"));
        QString named = projectPath;
        if (throughProjectLink) {
            named = linkFolder.path() + "/project";
            QVERIFY(QFile::link(projectPath, named));
        }
        const QString output = named + "/bmp/qwer.bmp";
        const QStringList resBefore = entriesOf(project.res());
        const QImage image = makeTestSheet(QSize(5, 3));

        QString refusal;
        try {
            writeBmp(image, output);
        } catch (const KitError& error) {
            refusal = error.text();
        }

        QCOMPARE(entriesOf(beside.bmp()), QStringList("qwer.bmp"));
        QCOMPARE(readAll(beside.bmp() + "/qwer.bmp"), QByteArray("the other project's copy"));
        if (written) {
            QCOMPARE(refusal, QString());
            QVERIFY(samePixels(readBmp(output), image));
            return;
        }
        QCOMPARE(refusal, QStringLiteral("Файл \"%1\" не записан: папка \"%2/bmp\" — путь ведёт в "
                                         "\"%3/bmp\", вне папки проекта \"%4\"; набор пишет только "
                                         "в свой проект.")
                              .arg(output, named, besidePath, projectPath));
        QCOMPARE(entriesOf(project.res()), resBefore);
    }

    // A group's commit that died leaves the project's journal, new versions and earlier versions
    // beside their files; the next lock puts the earlier group back whole whichever step the
    // commit reached, or keeps the new one once the journal is marked committed, and removes
    // everything of the writer's own. Files: name=bytes in src ("A.new" is A's new version,
    // "A.old" its earlier version set aside; "=@A" a second link to A).
    void recoveryFinishesTheGroupADeadCommitLeft_data()
    {
        QTest::addColumn<QByteArray>("journal");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QStringList>("expected");
        const QByteArray both = "1\tsrc/A.java\n1\tsrc/B.java\n";
        const QStringList old = {"A=old a", "B=old b"};
        QTest::newRow("A's new version part-written")
            << QByteArray("1\tsrc/A.java\n") << QStringList{"A=old a", "B=old b", "A.new=ne"}
            << old;
        QTest::newRow("the next entry cut off by the kill")
            << QByteArray("1\tsrc/A.java\n1\tsrc/B.j")
            << QStringList{"A=old a", "B=old b", "A.new=new a"} << old;
        QTest::newRow("both written, none moved")
            << both << QStringList{"A=old a", "B=old b", "A.new=new a", "B.new=new b"} << old;
        QTest::newRow("A set aside")
            << both << QStringList{"A.old=old a", "B=old b", "A.new=new a", "B.new=new b"} << old;
        QTest::newRow("A kept aside as a second link")
            << both << QStringList{"A=old a", "A.old=@A", "B=old b", "A.new=new a", "B.new=new b"}
            << old;
        QTest::newRow("both set aside, A in place")
            << both << QStringList{"A=new a", "A.old=old a", "B.old=old b", "B.new=new b"} << old;
        QTest::newRow("both in place, the mark not yet written")
            << both << QStringList{"A=new a", "B=new b", "A.old=old a", "B.old=old b"} << old;
        QTest::newRow("the mark cut off by the kill")
            << both + "commit" << QStringList{"A=new a", "B=new b", "A.old=old a", "B.old=old b"}
            << old;
        QTest::newRow("B new to the group, in place")
            << QByteArray("1\tsrc/A.java\n0\tsrc/B.java\n")
            << QStringList{"A=new a", "A.old=old a", "B=new b"} << QStringList{"A=old a"};
        QTest::newRow("committed, both earlier versions still aside")
            << both + "committed\n"
            << QStringList{"A=new a", "B=new b", "A.old=old a", "B.old=old b"}
            << QStringList{"A=new a", "B=new b"};
        QTest::newRow("committed, one earlier version removed")
            << both + "committed\n"
            << QStringList{"A=new a", "B=new b", "B.old=old b"}
            << QStringList{"A=new a", "B=new b"};
        QTest::newRow("a name escaped in the journal")
            << QByteArray("0\tsrc/A%20B.java\n") << QStringList{"A B=new", "A=old a"}
            << QStringList{"A=old a"};
    }
    void recoveryFinishesTheGroupADeadCommitLeft()
    {
        QFETCH(QByteArray, journal);
        QFETCH(QStringList, left);
        QFETCH(QStringList, expected);
        TempProject project;
        // "A.new" is ".A.java.brelvant-new", "A.old" ".A.java.brelvant-old", "A" "A.java".
        const auto fileName = [](const QString& name) {
            const QString base = name.section('.', 0, 0) + ".java";
            const QString version = name.section('.', 1);
            return version.isEmpty() ? base : "." + base + ".brelvant-" + version;
        };
        const auto contentsOfSrc = [&] {
            QStringList contents;
            for (const QString& name : entriesOf(project.src()))
                contents << name + "=" + QString::fromLatin1(readAll(project.src() + "/" + name));
            return contents;
        };
        QVERIFY(writeAll(project.folder(".brelvant.journal"), journal));
        for (const QString& file : left) {
            const QString path = project.src() + "/" + fileName(file.section('=', 0, 0));
            const QString bytes = file.section('=', 1);
            if (bytes.startsWith('@'))
                QCOMPARE(::link(QFile::encodeName(project.src() + "/" + fileName(bytes.mid(1))),
                                QFile::encodeName(path)),
                         0);
            else
                QVERIFY(writeAll(path, bytes.toLatin1()));
        }

        {
            const ProjectLock lock(project.path(), "Не записано", kWindowLockWait);
        }

        QStringList wanted;
        for (const QString& file : expected)
            wanted << fileName(file.section('=', 0, 0)) + "=" + file.section('=', 1);
        QCOMPARE(contentsOfSrc(), wanted);
        QCOMPARE(entriesOf(project.path()), QStringList({"bmp", "res", "src"}));
    }

    // A folder made for a group goes again with a group that is not written, in the same run or
    // after a kill, and stays with a committed one.
    void aFolderMadeForTheGroupGoesWithIt_data()
    {
        QTest::addColumn<QString>("end"); // "dropped", "killed" or "killed after the mark"
        QTest::newRow("the writer dropped") << "dropped";
        QTest::newRow("killed before the mark") << "killed";
        QTest::newRow("killed after the mark") << "killed after the mark";
    }
    void aFolderMadeForTheGroupGoesWithIt()
    {
        QFETCH(QString, end);
        TempProject project;
        const QString bin = project.folder("bin");
        if (end == "dropped") {
            const ProjectLock lock(project.path(), "Не записано", kWindowLockWait);
            FileGroupWriter writer(lock);
            writer.makeFolder(bin);
            writer.open(bin + "/Game.jar");
            writer.write("jar");
            QVERIFY(QFileInfo(bin).isDir());
        } else {
            QVERIFY(QDir(project.path()).mkdir("bin"));
            QVERIFY(writeAll(bin + "/Game.jar", "jar"));
            QVERIFY(writeAll(project.folder(".brelvant.journal"),
                             end == "killed" ? "d\tbin\n0\tbin/Game.jar\n"
                                             : "d\tbin\n0\tbin/Game.jar\ncommitted\n"));
            const ProjectLock lock(project.path(), "Не записано", kWindowLockWait);
        }
        const bool kept = end == "killed after the mark";
        QCOMPARE(QFileInfo::exists(bin), kept);
        if (kept)
            QCOMPARE(entriesOf(bin), QStringList("Game.jar"));
        QCOMPARE(entriesOf(project.path()), kept ? QStringList({"bin", "bmp", "res", "src"})
                                                 : QStringList({"bmp", "res", "src"}));
    }

    // A journal is outside input like any file of the project: an entry that names a file outside
    // the project folder, also through a link, is passed over, and that file stays as it was.
    void recoveryTouchesNothingOutsideTheProject()
    {
        TempProject project;
        QTemporaryDir elsewhere;
        const QString outside = QDir(elsewhere.path()).canonicalPath();
        QVERIFY(writeAll(outside + "/own", "the user's own"));
        QVERIFY(writeAll(outside + "/.own.brelvant-old", "the user's other"));
        QVERIFY(QFile::link(outside, project.folder("linked")));
        const QString climbing = QDir(project.path()).relativeFilePath(outside + "/own");
        QVERIFY(writeAll(project.folder(".brelvant.journal"),
                         "0\t" + QFile::encodeName(outside) + "/own\n0\t" +
                             QFile::encodeName(climbing) + "\n0\tlinked/own\n1\tlinked/own\n"));

        {
            const ProjectLock lock(project.path(), "Не записано", kWindowLockWait);
        }

        QCOMPARE(entriesOf(outside), QStringList({".own.brelvant-old", "own"}));
        QCOMPARE(readAll(outside + "/own"), QByteArray("the user's own"));
        QCOMPARE(entriesOf(project.path()), QStringList({"bmp", "linked", "res", "src"}));
    }

    // A commit leaves nothing beside the files (the project folder holds only the lock while it
    // is held), also where a stale earlier version of a file stood in the way.
    void journaledCommitLeavesOnlyTheFiles()
    {
        TempProject project;
        const QString a = project.src() + "/A.java", b = project.src() + "/B.java";
        QVERIFY(writeAll(a, "old a"));
        QVERIFY(writeAll(project.src() + "/.A.java.brelvant-old", "stale"));
        const ProjectLock lock(project.path(), QStringLiteral("Не записано"), kWindowLockWait);
        FileGroupWriter writer(lock);
        writer.open(a);
        writer.write("new a");
        writer.open(b);
        writer.write("new b");
        writer.commit();
        QCOMPARE(readAll(a), QByteArray("new a"));
        QCOMPARE(readAll(b), QByteArray("new b"));
        QCOMPARE(entriesOf(project.src()), QStringList({"A.java", "B.java"}));
        QCOMPARE(entriesOf(project.path()), QStringList({".brelvant.lock", "bmp", "res", "src"}));
    }

    void pngReadFailuresNameTheFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        // Empty content means that no file is made at all; the row with the folder relies on its
        // name instead.
        QTest::newRow("missing") << "gone.png" << QByteArray();
        QTest::newRow("not png") << "text.png" << QByteArray("hello, not a picture");
        QTest::newRow("folder") << "folder.png" << QByteArray();
    }
    void pngReadFailuresNameTheFile()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        TempProject project;
        const QString path = project.res() + "/" + name;
        if (name == "folder.png")
            QDir().mkdir(path);
        else if (!content.isEmpty())
            QVERIFY(writeAll(path, content));
        try {
            readPng(path);
            QFAIL("no error");
        } catch (const KitError& error) {
            // Only the path is checked, since the rest of the message differs with the cause.
            QVERIFY2(error.text().contains(path), qPrintable(error.text()));
        }
    }

    // A valid picture larger than the image reader may allocate is called too large, also where
    // the reader makes 8 bytes of each pixel (16 bits per channel), not damaged.
    void pngOverTheReadersLimitIsTooLarge_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("side");
        // 600 × 600 × 4 = 1440000 bytes, above the 1048576 of the limit set below.
        QTest::newRow("8 bits per channel") << int(QImage::Format_ARGB32) << 600;
        // 400 × 400 × 8 = 1280000 bytes is above the limit, while at 4 bytes a pixel it would be
        // 640000 and seem to fit. A check that assumes 4 bytes would then report the picture as
        // damaged.
        QTest::newRow("16 bits per channel") << int(QImage::Format_RGBA64) << 400;
    }
    void pngOverTheReadersLimitIsTooLarge()
    {
        QFETCH(int, format);
        QFETCH(int, side);
        TempProject project;
        const QString path = project.res() + QStringLiteral("/large.png");
        QImage image(side, side, QImage::Format(format));
        image.fill(Qt::darkGreen);
        // The picture is made and saved before the limit is lowered, so only the reading meets it.
        QVERIFY(image.save(path, "PNG"));
        const int limit = QImageReader::allocationLimit();
        QImageReader::setAllocationLimit(1); // megabytes
        // The limit holds for the whole process, so it has to go back even when a failed check
        // leaves the function early; otherwise later tests would read under it.
        const auto restore = qScopeGuard([&] { QImageReader::setAllocationLimit(limit); });
        try {
            readPng(path);
            QFAIL("no error");
        } catch (const KitError& error) {
            // The sign %2 stands twice and one arg call fills both, which gives "600 × 600" in the
            // first row.
            QCOMPARE(error.text(), QStringLiteral("Не удалось прочитать файл \"%1\": изображение "
                                                  "%2 × %2 слишком велико")
                                       .arg(path)
                                       .arg(side));
        }
    }

    void truncatedPngIsRefused()
    {
        TempProject project;
        const QString path = project.writePng("sheet.png", QSize(64, 64));
        QByteArray bytes = readAll(path);
        // The first half keeps the signature and the header, so the file still looks like a PNG
        // and the fault shows only while the pixels are read. A partly filled picture must not be
        // handed out as a sheet.
        QVERIFY(writeAll(path, bytes.left(bytes.size() / 2)));
        QVERIFY_THROWS_EXCEPTION(KitError, readPng(path));
    }

    void bmpCopyKeepsPixels()
    {
        TempProject project;
        // The sheet goes through readPng first, so the comparison is between what the kit read and
        // what it wrote.
        const QImage sheet = readPng(project.writePng("sheet.png", QSize(40, 30)));
        writeBmp(sheet, project.bmp() + "/qwer.bmp");
        QVERIFY(samePixels(readBmp(project.bmp() + "/qwer.bmp"), sheet));
    }

    // A copy path relative to the working folder, as a sheet in the file system's root gives
    // it, is named in full.
    void cannotCreateNamesTheFullPath()
    {
        // Again a project without subfolders, so bmp is missing.
        TempProject project(false);
        QString message, full;
        {
            // The block bounds the stay in the project folder, so the working folder is back
            // before the results are compared.
            WorkingFolder inProject(project.path());
            QVERIFY(inProject.entered());
            // Built from the working folder as the system reports it, which can differ from the
            // project's path when a link lies on the way.
            full = QDir::currentPath() + "/bmp/qwer.bmp";
            try {
                writeBmp(makeTestSheet(QSize(4, 4)), "bmp/qwer.bmp");
            } catch (const KitError& error) {
                message = error.text();
            }
        }
        // If writing raised nothing, the message would still be empty and this comparison would
        // fail, so no separate check is needed in the try block.
        QCOMPARE(message, QString("Не удалось создать файл \"%1\": папка \"%2\" не существует")
                              .arg(QDir::toNativeSeparators(full),
                                   QDir::toNativeSeparators(QFileInfo(full).path())));
        // The missing bmp folder must not be created by the attempt.
        QCOMPARE(entriesOf(project.path()), QStringList());
    }

    void bmpCopyWithoutFolder()
    {
        TempProject project(false);
        // With a full path the message repeats it as given, and names the folder that is missing
        // and not only the file.
        const QString path = project.path() + "/bmp/qwer.bmp";
        try {
            writeBmp(makeTestSheet(QSize(4, 4)), path);
            QFAIL("no error");
        } catch (const KitError& error) {
            QCOMPARE(error.text(),
                     QString("Не удалось создать файл \"%1\": папка \"%2/bmp\" не существует")
                         .arg(path, project.path()));
        }
    }
};

// Reading and writing images needs no window system, so these tests run without a display too.
QTEST_GUILESS_MAIN(ProjectFilesTest)
#include "tst_project_files.moc"
