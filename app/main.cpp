#include "app/command_line.h"
#include "app/display_check.h"
#include "app/startup.h"
#include "app/toolkit_messages.h"

#include <QApplication>
#include <QCoreApplication>
#include <QProcessEnvironment>
#include <cstdio>
#include <memory>

int main(int argc, char* argv[])
{
    quietenToolkitMessages();
    const CommandLine command = parseCommandLine(argc, argv);
    if (command.action == CommandLine::Action::openWindows ||
        command.action == CommandLine::Action::openProject ||
        command.action == CommandLine::Action::openMap) {
        // Without a display the toolkit would abort with its own English message.
        QStringList arguments;
        for (int i = 1; i < argc; ++i)
            arguments.append(QString::fromLocal8Bit(argv[i]));
        const QString problem = displayProblem(arguments, QProcessEnvironment::systemEnvironment());
        if (!problem.isEmpty()) {
            std::fprintf(stderr, "%s.\n", problem.toLocal8Bit().constData());
            return 1;
        }
        std::unique_ptr<QApplication> application;
        {
            const PlatformStartGuard guard;
            application = std::make_unique<QApplication>(argc, argv);
        }
        return runKit(command.projectFolder,
                      command.action == CommandLine::Action::openMap ? command.mapPath : QString());
    }
    // Commands need no display: no GUI application is made for them.
    QCoreApplication application(argc, argv);
    return runCommandLine(command);
}
