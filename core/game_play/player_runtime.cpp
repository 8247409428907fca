#include "core/game_play/player_runtime.h"

#include "core/kit_error.h"
#include "core/system_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>

QString javaProgram()
{
    const QString home =
        QProcessEnvironment::systemEnvironment().value(QStringLiteral("JAVA_HOME"));
    if (!home.isEmpty()) {
        const QString java = QDir(home).filePath(QStringLiteral("bin/java"));
        if (QFileInfo(java).isExecutable())
            return java;
    }
    const QString found = QStandardPaths::findExecutable(QStringLiteral("java"));
    if (found.isEmpty())
        throw KitError(QStringLiteral("Не найдена Java: плеер игр работает на ней, установите "
                                      "пакет Debian «%1» (apt-get install %1)")
                           .arg(QLatin1String(kJavaPackage)));
    return found;
}

QString playerJarPath()
{
    static QMutex mutex;
    static std::unique_ptr<QTemporaryDir> folder;
    const QMutexLocker locker(&mutex);
    if (folder)
        return folder->filePath(QStringLiteral("player.jar"));
    auto made = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                QStringLiteral("/brelvant-player-XXXXXX"));
    if (!made->isValid())
        throw KitError(QStringLiteral("Плеер игр не записан во временную папку: %1")
                           .arg(systemTextInRussian(made->errorString())));
    const QString path = made->filePath(QStringLiteral("player.jar"));
    QFile resource(QStringLiteral(":/player/player.jar"));
    QFile out(path);
    if (!resource.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly) ||
        out.write(resource.readAll()) != resource.size() || !out.flush())
        throw KitError(QStringLiteral("Плеер игр не записан в %1: %2")
                           .arg(QDir::toNativeSeparators(path), fileErrorText(out)));
    out.close();
    folder = std::move(made);
    return path;
}

QStringList playerJavaArguments(bool scripted)
{
    QStringList arguments{QStringLiteral("-Xmx256m"), QStringLiteral("-XX:+UseSerialGC"),
                          QStringLiteral("-Djava.awt.headless=true"),
                          QStringLiteral("-Dfile.encoding=UTF-8")};
    if (scripted)
        arguments << QStringLiteral("-Duser.timezone=GMT");
    return arguments << QStringLiteral("-jar") << playerJarPath();
}
