// The built program on a real X display: it starts with the launcher alone on screen, ends
// cleanly when the launcher is closed, and leaves nothing in the user's home folder.
#include "support/game_fixture.h"
#include "support/temp_project.h"
#include "support/x_display.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

std::optional<unsigned long> waitForWindow(XClient& client, const QString& title, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (const auto window = client.findViewableWindow(title))
            return window;
        QThread::msleep(100);
    }
    return std::nullopt;
}

bool waitForWindowGone(XClient& client, const QString& title, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (client.findViewableWindow(title) && !deadline.hasExpired())
        QThread::msleep(100);
    return !client.findViewableWindow(title);
}

int colourCount(const QImage& image, const QRect& area)
{
    QSet<QRgb> colours;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

// Starts the built program on the display with the arguments and a home folder of the run's
// own, with no other place for a user's configuration, cache or data.
void startProgram(QProcess& program, const XvfbServer& server, const QTemporaryDir& home,
                  const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    for (const char* userFolder :
         {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        environment.remove(QString::fromLatin1(userFolder));
    // As a session without one may start it: Qt's notice of it is not the author's business.
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), server.display());
    // In a sanitizer build: the X keyboard library hands strndup a counted buffer with no
    // closing zero, which the strict string check reports although strndup reads no
    // further than the count.
    const QString sanitizerOptions = environment.value(QStringLiteral("ASAN_OPTIONS"));
    if (!sanitizerOptions.isEmpty())
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           QString(sanitizerOptions)
                               .replace(QStringLiteral("strict_string_checks=1"),
                                        QStringLiteral("strict_string_checks=0")));
    program.setProcessEnvironment(environment);
    // Standard error is kept for the test to read: the program writes nothing there.
    program.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    program.start(QStringLiteral(KIT_PROGRAM_PATH), arguments);
}

} // namespace

class ProgramDisplayTest : public QObject
{
    Q_OBJECT

private slots:
    void startsWithTheLauncherAndEndsWhenItCloses()
    {
        XvfbServer server;
        QVERIFY2(server.start(), "no virtual X display could be started");
        XClient client(server.display());
        QVERIFY(client.isOpen());

        // A home folder of the run's own: the program keeps nothing there.
        QTemporaryDir home;
        QVERIFY(home.isValid());

        QProcess program;
        startProgram(program, server, home, {});
        QVERIFY(program.waitForStarted(10000));

        const auto launcher = waitForWindow(client, QStringLiteral("Form4"), 30000);
        QVERIFY2(launcher, "the launcher never showed");
        // Drawn: the tool bar and the field hold more than a background colour. A busy machine
        // may show the window some time before the program has painted it.
        const QRect drawnArea(18, 147, 612, 186);
        QImage screen;
        const QDeadlineTimer painted(30000);
        do {
            QThread::msleep(100);
            screen = client.grabScreen();
        } while (colourCount(screen, drawnArea) <= 2 && !painted.hasExpired());
        QVERIFY(screen.save(QStringLiteral(KIT_BINARY_DIR "/launcher_screenshot.png")));
        QVERIFY(colourCount(screen, drawnArea) > 2);

        for (const QString& hidden :
             {QStringLiteral("Brelvant - Создание нового проекта"),
              QStringLiteral("Brelvant - Редактор карт"), QStringLiteral("DROX - Склейка проекта"),
              QStringLiteral("Brelvant - Редактор игрового движка"), QStringLiteral("Form6")})
            QVERIFY2(!client.findViewableWindow(hidden), qPrintable(hidden));

        client.requestClose(*launcher);
        QVERIFY2(program.waitForFinished(30000), "the program went on after its launcher closed");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(QString::fromLocal8Bit(program.readAllStandardError()), QString());
        const QStringList written =
            QDir(home.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        QCOMPARE(written, QStringList());
    }

    // "brelvant PROJECT_DIR" chooses the folder at the start, as «Настройки» would: its project
    // document is read, and a damaged one is refused with the error box before anything else.
    // So does the path of the project document, as the desktop opens it.
    void projectFolderOnTheCommandLineIsReadAtTheStart_data()
    {
        QTest::addColumn<bool>("document");
        QTest::newRow("the project folder") << false;
        QTest::newRow("its project document") << true;
    }
    void projectFolderOnTheCommandLineIsReadAtTheStart()
    {
        QFETCH(bool, document);
        XvfbServer server;
        QVERIFY2(server.start(), "no virtual X display could be started");
        XClient client(server.display());
        QVERIFY(client.isOpen());
        QTemporaryDir home, project;
        QVERIFY(home.isValid() && project.isValid());
        const QString damaged = project.filePath(QStringLiteral("project.brelvant"));
        QVERIFY(
            writeAll(damaged, "<?xml version=\"1.0\"?><brelvantProject version=\"1\"><engine>"));

        QProcess program;
        startProgram(program, server, home, {document ? damaged : project.path()});
        QVERIFY(program.waitForStarted(10000));
        const auto errorBox = waitForWindow(client, QStringLiteral("brelvant"), 30000);
        QVERIFY2(errorBox, "the damaged project document was not refused at the start");
        client.requestClose(*errorBox);
        // The launcher takes a close only once the modal box is gone.
        const QDeadlineTimer boxGone(30000);
        while (client.findViewableWindow(QStringLiteral("brelvant")) && !boxGone.hasExpired())
            QThread::msleep(100);
        QVERIFY2(!client.findViewableWindow(QStringLiteral("brelvant")), "the error box stayed");
        const auto launcher = waitForWindow(client, QStringLiteral("Form4"), 30000);
        QVERIFY2(launcher, "the launcher never showed");
        client.requestClose(*launcher);
        QVERIFY2(program.waitForFinished(30000), "the program went on after its launcher closed");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    // "brelvant MAP.tmx", as the desktop opens a map: the map editor shows with that document
    // open (its title names it), in front of the launcher; the program ends with the launcher.
    // A map that cannot be opened shows its error in front of the map editor.
    void aMapOnTheCommandLineOpensInTheMapEditor_data()
    {
        QTest::addColumn<bool>("damaged");
        QTest::newRow("a map") << false;
        QTest::newRow("a damaged map") << true;
    }
    void aMapOnTheCommandLineOpensInTheMapEditor()
    {
        QFETCH(bool, damaged);
        XvfbServer server;
        QVERIFY2(server.start(), "no virtual X display could be started");
        XClient client(server.display());
        QVERIFY(client.isOpen());
        QTemporaryDir home;
        TempProject project;
        QVERIFY(home.isValid() && project.isValid());
        project.writePng(QStringLiteral("tiles.png"), QSize(32, 16));
        const QString map = project.folder(QStringLiteral("level1.tmx"));
        QVERIFY(writeAll(map, damaged
                                  ? QByteArray("<?xml version=\"1.0\"?><map")
                                  : tmxText(QString(), QStringLiteral("res/tiles.png")).toUtf8()));

        QProcess program;
        startProgram(program, server, home, {map});
        QVERIFY(program.waitForStarted(10000));
        const QString editor = damaged ? QStringLiteral("Brelvant - Редактор карт")
                                       : QStringLiteral("Brelvant - Редактор карт - level1.tmx");
        const auto mapEditor = waitForWindow(client, editor, 30000);
        QVERIFY2(mapEditor, qPrintable(QStringLiteral("no window «%1»").arg(editor)));
        if (damaged) {
            const auto errorBox = waitForWindow(client, QStringLiteral("brelvant"), 30000);
            QVERIFY2(errorBox, "the damaged map was not refused");
            client.requestClose(*errorBox);
            QVERIFY(waitForWindowGone(client, QStringLiteral("brelvant"), 30000));
        }
        client.requestClose(*mapEditor);
        QVERIFY(waitForWindowGone(client, editor, 30000));
        const auto launcher = waitForWindow(client, QStringLiteral("Form4"), 30000);
        QVERIFY2(launcher, "the launcher never showed");
        client.requestClose(*launcher);
        QVERIFY2(program.waitForFinished(30000), "the program went on after its launcher closed");
        QCOMPARE(program.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(ProgramDisplayTest)
#include "tst_program_display.moc"
