/*
 * Starts the test program again under the user nobody, limited to the test function and data row
 * now running, and turns the outcome into a text. The caller must tell no value (go on with the
 * check) from an empty text (the check passed in the other process).
 */
#include "support/unprivileged.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <unistd.h>

std::optional<QString> rerunAsNobody()
{
    if (geteuid() != 0)
        return std::nullopt;

    const QString runuser = QStandardPaths::findExecutable(QStringLiteral("runuser"));
    if (runuser.isEmpty())
        return QStringLiteral("runuser not found on PATH: it comes with util-linux");
    // Qt Test selects a single row by "function:row"; without a data tag the function's name
    // stands alone.
    QString test = QString::fromLatin1(QTest::currentTestFunction());
    if (const char* row = QTest::currentDataTag(); row && *row)
        test += QLatin1Char(':') + QString::fromUtf8(row);

    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The user's own temporary folders: a TMPDIR of root's would not be writable.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("TMPDIR"));
    process.setProcessEnvironment(environment);
    process.start(runuser, {QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"),
                            QCoreApplication::applicationFilePath(), test});
    // A runuser that could not be started ends up here too, with errorString() telling why.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return QStringLiteral("the run as nobody did not finish: %1").arg(process.errorString());
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("the run as nobody failed (exit code %1):\n%2")
            .arg(process.exitCode())
            .arg(QString::fromLocal8Bit(process.readAll()).left(6000));
    return QString();
}
