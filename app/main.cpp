#include "app/command_line.h"
#include "app/startup.h"

#include <QApplication>
#include <QCoreApplication>

int main(int argc, char* argv[])
{
    const CommandLine command = parseCommandLine(argc, argv);
    if (command.action == CommandLine::Action::openWindows ||
        command.action == CommandLine::Action::openProject) {
        QApplication application(argc, argv);
        return runKit(command.projectFolder);
    }
    // Commands need no display: no GUI application is made for them.
    QCoreApplication application(argc, argv);
    return runCommandLine(command);
}
