#include "support/offscreen_screen.h"

#include <QDir>
#include <QTemporaryFile>
#include <QtGlobal>

void useOffscreenScreen(QSize size)
{
    // The platform reads the file when the application starts; it stays until the process ends.
    static QTemporaryFile config(QDir::tempPath() + QStringLiteral("/kit_screen_XXXXXX.json"));
    if (!config.open())
        qFatal("cannot write the offscreen screen's configuration");
    config.write(QStringLiteral(R"({"screens": [{"name": "KitTestScreen", "x": 0, "y": 0, )"
                                R"("width": %1, "height": %2, "logicalDpi": 96, "dpr": 1}]})")
                     .arg(size.width())
                     .arg(size.height())
                     .toUtf8());
    config.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config.fileName()));
}
