// The Debian package as CPack makes it from the build (what `make package` makes): its files,
// its declared dependencies, and what Debian's own checkers say of it (lintian,
// desktop-file-validate, man). The package is made once, into a folder of the test's own, and
// unpacked there.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run
{
    int status = -1;
    QString out;
    QString err;
};

Run run(const QString& program, const QStringList& arguments, const QStringList& settings = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& setting : settings)
        environment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run done;
    if (!process.waitForStarted(10000) || !process.waitForFinished(300000))
        return done;
    done.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    done.out = QString::fromUtf8(process.readAllStandardOutput());
    done.err = QString::fromUtf8(process.readAllStandardError());
    return done;
}

// The names of a Depends field, each alternative list as written ("a | b"), versions left out.
QStringList dependencyNames(const QString& field)
{
    QStringList names;
    for (const QString& dependency : field.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QStringList alternatives;
        for (const QString& alternative : dependency.split(QLatin1Char('|')))
            alternatives << alternative.trimmed().section(QLatin1Char(' '), 0, 0);
        names << alternatives.join(QStringLiteral(" | "));
    }
    return names;
}

// The keys of a desktop entry's "Desktop Entry" group with their values as written.
QMap<QString, QString> desktopEntryKeys(const QString& path)
{
    QFile file(path);
    QMap<QString, QString> keys;
    if (!file.open(QIODevice::ReadOnly))
        return keys;
    bool inGroup = false;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.startsWith(u'['))
            inGroup = line == QLatin1String("[Desktop Entry]");
        else if (inGroup && line.contains(u'='))
            keys.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
    }
    return keys;
}

} // namespace

class PackageTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir work;
    QString package;
    QString root;

    QString installed(const QString& path) const { return root + u'/' + path; }

    QString field(const QString& name) const
    {
        return run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), package, name}).out.trimmed();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(work.isValid());
        const Run made =
            run(QStringLiteral(KIT_CPACK_COMMAND),
                {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                 QStringLiteral(KIT_BINARY_DIR "/CPackConfig.cmake"), QStringLiteral("-B"),
                 work.filePath(QStringLiteral("out"))});
        QVERIFY2(made.status == 0, qPrintable(made.out + made.err));
        const QStringList packages =
            QDir(work.filePath(QStringLiteral("out"))).entryList({QStringLiteral("*.deb")});
        QCOMPARE(packages.size(), 1);
        package = work.filePath(QStringLiteral("out/") + packages.front());
        root = work.filePath(QStringLiteral("root"));
        const Run unpacked = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), package, root});
        QVERIFY2(unpacked.status == 0, qPrintable(unpacked.err));
    }

    // Every file the package installs, and nothing else.
    void installsTheKitsFilesAndNothingElse()
    {
        QStringList files;
        QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(root).relativeFilePath(it.next());
        files.sort();
        QCOMPARE(files, (QStringList{
                            QStringLiteral("usr/bin/brelvant"),
                            QStringLiteral("usr/share/applications/brelvant.desktop"),
                            QStringLiteral("usr/share/doc/brelvant/changelog.gz"),
                            QStringLiteral("usr/share/doc/brelvant/copyright"),
                            QStringLiteral("usr/share/icons/hicolor/128x128/apps/brelvant.png"),
                            QStringLiteral("usr/share/icons/hicolor/48x48/apps/brelvant.png"),
                            QStringLiteral("usr/share/icons/hicolor/scalable/apps/brelvant.svg"),
                            QStringLiteral("usr/share/man/man1/brelvant.1.gz"),
                            QStringLiteral("usr/share/mime/packages/brelvant.xml"),
                        }));
    }

    // The program installed is the kit, and runs as it is.
    void theInstalledProgramRuns()
    {
        QVERIFY(QFileInfo(installed(QStringLiteral("usr/bin/brelvant"))).isExecutable());
        const Run version =
            run(installed(QStringLiteral("usr/bin/brelvant")), {QStringLiteral("--version")});
        QCOMPARE(version.status, 0);
        QCOMPARE(version.out, QStringLiteral("brelvant " KIT_VERSION "\n"));
    }

    // The icon in the hicolor theme at each size its folder names, drawn, not blank.
    void iconsHaveTheirFoldersSizes_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("48 pixels") << 48;
        QTest::newRow("128 pixels") << 128;
    }
    void iconsHaveTheirFoldersSizes()
    {
        QFETCH(int, size);
        const QImage icon(
            installed(QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/brelvant.png").arg(size)));
        QCOMPARE(icon.size(), QSize(size, size));
        QVERIFY(icon.hasAlphaChannel());
        QCOMPARE(qAlpha(icon.pixel(0, 0)), 0); // the corners are transparent
        QCOMPARE(qAlpha(icon.pixel(size / 2, size / 2)), 255);
        QFile scalable(
            installed(QStringLiteral("usr/share/icons/hicolor/scalable/apps/brelvant.svg")));
        QVERIFY(scalable.open(QIODevice::ReadOnly));
        QVERIFY(scalable.readAll().contains("<svg xmlns=\"http://www.w3.org/2000/svg\""));
    }

    // What the package needs: the libraries the program links, as dpkg-shlibdeps finds them, and
    // what it runs or loads.
    void declaresItsDependencies_data()
    {
        QTest::addColumn<QString>("dependency");
        for (const char* name :
             {"libqt6core6", "libqt6gui6", "libqt6widgets6", "zlib1g", "libzstd1", "libc6", "ecj",
              "default-jre-headless | java-runtime-headless", "fonts-wine"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void declaresItsDependencies()
    {
        QFETCH(QString, dependency);
        const QString depends = field(QStringLiteral("Depends"));
        QVERIFY2(dependencyNames(depends).contains(dependency), qPrintable(depends));
    }

    // What the kit offers when it is there: Qt's own texts in Russian, and ProGuard for «сжать
    // JAR» (the build refuses to shrink without it, and builds the plain JAR all the same).
    void recommendsWhatItOffers_data()
    {
        QTest::addColumn<QString>("recommendation");
        for (const char* name : {"qt6-translations-l10n", "proguard-cli"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void recommendsWhatItOffers()
    {
        QFETCH(QString, recommendation);
        const QString recommends = field(QStringLiteral("Recommends"));
        QVERIFY2(dependencyNames(recommends).contains(recommendation), qPrintable(recommends));
    }

    void namesItselfAsDebianAsks()
    {
        QCOMPARE(field(QStringLiteral("Package")), QStringLiteral("brelvant"));
        QCOMPARE(field(QStringLiteral("Version")), QStringLiteral(KIT_VERSION));
        QCOMPARE(
            field(QStringLiteral("Architecture")),
            run(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")}).out.trimmed());
        QCOMPARE(field(QStringLiteral("Section")), QStringLiteral("devel"));
        QVERIFY(!field(QStringLiteral("Maintainer")).isEmpty());
    }

    // Debian's checker of packages finds no error and no warning.
    void lintianFindsNoFault()
    {
        const Run checked =
            run(QStringLiteral("lintian"), {QStringLiteral("--no-tag-display-limit"), package});
        QVERIFY2(checked.status == 0 || checked.status == 1, qPrintable(checked.err));
        const QStringList faults =
            checked.out.split(u'\n').filter(QRegularExpression(QStringLiteral("^[EW]: ")));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QCOMPARE(checked.status, 0);
    }

    // The desktop entry passes desktop-file-validate (a hint is no fault) and starts the kit
    // with a document the desktop opens, under a Russian name, among development and games.
    void desktopEntryValidates()
    {
        const QString entry = installed(QStringLiteral("usr/share/applications/brelvant.desktop"));
        const Run validated = run(QStringLiteral("desktop-file-validate"), {entry});
        QCOMPARE(validated.status, 0);
        const QStringList faults =
            (validated.out + validated.err)
                .split(u'\n')
                .filter(QRegularExpression(QStringLiteral(": (error|warning): ")));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));

        const QMap<QString, QString> desktop = desktopEntryKeys(entry);
        QCOMPARE(desktop.value(QStringLiteral("Exec")), QStringLiteral("brelvant %f"));
        QCOMPARE(desktop.value(QStringLiteral("Icon")), QStringLiteral("brelvant"));
        for (const char* key : {"Name", "Name[ru]", "Comment", "Comment[ru]"})
            QVERIFY2(desktop.value(QLatin1String(key))
                         .contains(QRegularExpression(QStringLiteral("[а-яА-Я]{4}"))),
                     key);
        const QStringList categories =
            desktop.value(QStringLiteral("Categories")).split(u';', Qt::SkipEmptyParts);
        QVERIFY(categories.contains(QStringLiteral("Development")));
        QVERIFY(categories.contains(QStringLiteral("Game")));
        const QStringList types =
            desktop.value(QStringLiteral("MimeType")).split(u';', Qt::SkipEmptyParts);
        QCOMPARE(types, (QStringList{QStringLiteral("application/x-brelvant-project"),
                                     QStringLiteral("application/x-tiled-tmx")}));
    }

    // Once the desktop's MIME database takes the package's file types, a project document is
    // known by its name and a map by its suffix; another file named .brelvant is not a project.
    void fileTypesNameTheKitsDocuments_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("type");
        QTest::newRow("the project document") << "game1/project.brelvant"
                                              << "application/x-brelvant-project";
        QTest::newRow("a map") << "game1/level1.tmx"
                               << "application/x-tiled-tmx";
        QTest::newRow("a map in capitals") << "game1/LEVEL2.TMX"
                                           << "application/x-tiled-tmx";
        QTest::newRow("another .brelvant") << "game1/copy.brelvant"
                                           << "application/octet-stream";
    }
    void fileTypesNameTheKitsDocuments()
    {
        QFETCH(QString, file);
        QFETCH(QString, type);
        static const bool databaseMade = [this] {
            const QString mime = installed(QStringLiteral("usr/share/mime"));
            if (run(QStringLiteral("update-mime-database"), {mime}).status != 0)
                return false;
            // Before the program's MIME database is first used, which reads these folders.
            qputenv("XDG_DATA_DIRS", QFile::encodeName(installed(QStringLiteral("usr/share")) +
                                                       QStringLiteral(":/usr/share")));
            return true;
        }();
        QVERIFY(databaseMade);
        QCOMPARE(QMimeDatabase().mimeTypeForFile(file, QMimeDatabase::MatchExtension).name(), type);
    }

    // man renders the manual page without a warning, in Russian, with every command in it.
    void manualPageRenders()
    {
        const Run shown = run(QStringLiteral("man"),
                              {QStringLiteral("--warnings"), QStringLiteral("-E"),
                               QStringLiteral("UTF-8"), QStringLiteral("-l"),
                               installed(QStringLiteral("usr/share/man/man1/brelvant.1.gz"))},
                              {QStringLiteral("MANPAGER=cat"), QStringLiteral("PAGER=cat"),
                               QStringLiteral("MANWIDTH=80"), QStringLiteral("LC_ALL=C.UTF-8")});
        QCOMPARE(shown.status, 0);
        QCOMPARE(shown.err, QString());
        for (const char* text : {"ИМЯ", "brelvant - конструктор игр", "СИНТАКСИС", "КОМАНДЫ",
                                 "new ПАПКА_ПРОЕКТА", "generate КАРТА.tmx", "build ПАПКА_ПРОЕКТА",
                                 "play ИГРА.jar --size ШxВ --shots ПАПКА ШАГ...", "КОД ЗАВЕРШЕНИЯ",
                                 "project.brelvant"})
            QVERIFY2(shown.out.simplified().contains(QString::fromUtf8(text)), text);
    }
};

QTEST_GUILESS_MAIN(PackageTest)
#include "tst_package.moc"
