#include "support/midlet_jar.h"

#include "core/game_build/compiler.h"
#include "core/game_build/jar_writer.h"
#include "core/game_build/midp_api.h"
#include "core/kit_error.h"
#include "support/temp_project.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>

namespace {

QString compile(const QStringList& sources, const QString& bootClassPath, const QString& into)
{
    QProcess ecj;
    ecj.setProcessChannelMode(QProcess::MergedChannels);
    ecj.start(ecjProgram(),
              QStringList{"-source", "1.3", "-target", "cldc1.1", "-nowarn", "-encoding", "UTF-8",
                          "-bootclasspath", bootClassPath, "-d", into} +
                  sources);
    if (!ecj.waitForFinished(120000) || ecj.exitCode() != 0)
        return "ecj: " + QString::fromUtf8(ecj.readAll());
    return {};
}

QStringList written(const QString& folder, const QMap<QString, QByteArray>& files)
{
    QStringList paths;
    for (auto it = files.begin(); it != files.end(); ++it) {
        const QString path = folder + '/' + it.key();
        QDir().mkpath(QFileInfo(path).path());
        writeAll(path, it.value());
        paths << path;
    }
    return paths;
}

} // namespace

QString buildMidletJar(const ProbeMidletJar& suite, const QString& folder, QString* failure)
{
    try {
        const MidpApiClasses api;
        QString bootClassPath = api.folder();
        if (!suite.extraApi.isEmpty()) {
            const QString extra = folder + "/extra_api";
            QDir().mkpath(extra);
            *failure = compile(written(folder + "/extra_src", suite.extraApi), api.folder(), extra);
            if (!failure->isEmpty())
                return {};
            // Before the kit's classes, so that a class of its own may stand for one with more in
            // it.
            bootClassPath = extra + ':' + bootClassPath;
        }
        const QString classes = folder + "/classes";
        QDir().mkpath(classes);
        *failure = compile(written(folder + "/src", suite.sources), bootClassPath, classes);
        if (!failure->isEmpty())
            return {};
        std::vector<JarEntry> entries{
            {"META-INF/MANIFEST.MF",
             QStringLiteral("Manifest-Version: 1.0\r\nMIDlet-1: Test, , %1\r\nMIDlet-Name: "
                            "Test\r\nMIDlet-Vendor: Brelvant tests\r\nMIDlet-Version: 1.0\r\n"
                            "MicroEdition-Configuration: CLDC-1.1\r\nMicroEdition-Profile: "
                            "MIDP-2.0\r\n\r\n")
                 .arg(suite.midletClass)
                 .toUtf8()}};
        QDirIterator it(classes, {"*.class"}, QDir::Files, QDirIterator::Subdirectories);
        QStringList names;
        while (it.hasNext())
            names << QDir(classes).relativeFilePath(it.next());
        names.sort();
        for (const QString& name : names)
            entries.push_back({name, readAll(classes + '/' + name)});
        for (auto r = suite.resources.begin(); r != suite.resources.end(); ++r)
            entries.push_back({r.key(), r.value()});
        const QString jar = folder + "/suite.jar";
        if (!writeAll(jar, jarBytes(entries))) {
            *failure = "the JAR is not written";
            return {};
        }
        return jar;
    } catch (const KitError& error) {
        *failure = error.text();
        return {};
    }
}

QByteArray midletShowing(const QString& canvas, bool fullScreen)
{
    return QStringLiteral(
               "import javax.microedition.lcdui.*;\n"
               "import javax.microedition.midlet.*;\n"
               "public class T extends MIDlet {\n"
               "    %1 canvas;\n"
               "    protected void startApp() {\n"
               "        if (canvas != null) return;\n"
               "        canvas = new %1();\n"
               "        canvas.setFullScreenMode(%2);\n"
               "        canvas.midlet = this;\n"
               "        Display.getDisplay(this).setCurrent(canvas);\n"
               "        if (canvas instanceof Runnable) new Thread((Runnable) canvas).start();\n"
               "    }\n"
               "    protected void pauseApp() {}\n"
               "    protected void destroyApp(boolean unconditional) {}\n"
               "}\n")
        .arg(canvas, fullScreen ? "true" : "false")
        .toUtf8();
}
