#include "core/project/file_errors.h"
#include "core/project/project_files.h"
#include "support/file_size_limit.h"
#include "support/temp_project.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

int codeOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const FileError& error) {
        return error.code();
    }
    return 0;
}

} // namespace

class ProjectFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void errorTexts_data()
    {
        QTest::addColumn<int>("errnoValue");
        QTest::addColumn<QString>("text");
        QTest::newRow("missing folder") << ENOENT << "Invalid filename";
        QTest::newRow("not a folder") << ENOTDIR << "Invalid filename";
        QTest::newRow("denied") << EACCES << "File access denied";
        QTest::newRow("read-only file system") << EROFS << "File access denied";
        QTest::newRow("too many files") << EMFILE << "Too many open files";
        QTest::newRow("disk full") << ENOSPC << "Disk full";
        QTest::newRow("quota") << EDQUOT << "Disk full";
        QTest::newRow("too large") << EFBIG << "I/O error 27";
    }
    void errorTexts()
    {
        QFETCH(int, errnoValue);
        QFETCH(QString, text);
        QCOMPARE(fileErrorText(fileErrorCode(errnoValue)), text);
    }

    void replacesBothFiles()
    {
        TempProject project;
        const QString a = project.src() + "/A.java", b = project.src() + "/B.java";
        QVERIFY(writeAll(a, "old a"));
        replaceFilesTogether({{a, "new a"}, {b, "new b"}});
        QCOMPARE(readAll(a), QByteArray("new a"));
        QCOMPARE(readAll(b), QByteArray("new b"));
    }

    void missingFolderWritesNothing()
    {
        TempProject project(false);
        const QString a = project.path() + "/src/A.java";
        QCOMPARE(codeOf([&] { replaceFilesTogether({{a, "x"}}); }), 3);
        QVERIFY(!QFile::exists(a));
    }

    void readOnlySecondFileKeepsBoth()
    {
        TempProject project;
        const QString a = project.src() + "/A.java", b = project.src() + "/B.java";
        QVERIFY(writeAll(a, "old a"));
        QVERIFY(writeAll(b, "old b"));
        QFile::setPermissions(b, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        QCOMPARE(codeOf([&] { replaceFilesTogether({{a, "new a"}, {b, "new b"}}); }), 5);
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
                replaceFilesTogether({{a, QByteArray(100, 'a')}, {b, QByteArray(100000, 'b')}});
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

        FileGroupWriter writer;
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

    void pngReadFailuresNameTheFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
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
            QVERIFY2(error.text().contains(path), qPrintable(error.text()));
        }
    }

    void truncatedPngIsRefused()
    {
        TempProject project;
        const QString path = project.writePng("sheet.png", QSize(64, 64));
        QByteArray bytes = readAll(path);
        QVERIFY(writeAll(path, bytes.left(bytes.size() / 2)));
        QVERIFY_THROWS_EXCEPTION(KitError, readPng(path));
    }

    void bmpCopyKeepsPixels()
    {
        TempProject project;
        const QImage sheet = readPng(project.writePng("sheet.png", QSize(40, 30)));
        writeBmp(sheet, project.bmp() + "/qwer.bmp");
        QVERIFY(samePixels(readBmp(project.bmp() + "/qwer.bmp"), sheet));
    }

    void bmpCopyWithoutFolder()
    {
        TempProject project(false);
        const QString path = project.path() + "/bmp/qwer.bmp";
        try {
            writeBmp(makeTestSheet(QSize(4, 4)), path);
            QFAIL("no error");
        } catch (const KitError& error) {
            QCOMPARE(error.text(),
                     QString("Cannot create file \"%1\". No such file or directory").arg(path));
        }
    }
};

QTEST_GUILESS_MAIN(ProjectFilesTest)
#include "tst_project_files.moc"
