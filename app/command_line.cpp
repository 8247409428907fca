#include "app/command_line.h"

#include "core/game_build/game_build.h"
#include "core/kit_error.h"
#include "core/level_code/level_from_document.h"
#include "core/map_editor/level_name.h"
#include "core/project_document/project_document.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

CommandLine parseCommandLine(const QStringList& arguments)
{
    CommandLine command;
    if (arguments.isEmpty())
        return command;
    const QString& first = arguments.front();
    if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        command.action = CommandLine::Action::help;
    } else if (first == QLatin1String("generate")) {
        if (arguments.size() == 2 && !arguments[1].isEmpty()) {
            command.action = CommandLine::Action::generate;
            command.mapPath = arguments[1];
        } else {
            command.action = CommandLine::Action::misuse;
            command.misuse =
                QStringLiteral("Команде generate нужна ровно одна карта: brelvant generate "
                               "КАРТА.tmx");
        }
    } else if (first == QLatin1String("build")) {
        command.action = CommandLine::Action::misuse;
        if (arguments.size() != 2 || arguments[1].isEmpty())
            command.misuse = QStringLiteral("Команде build нужна ровно одна папка проекта: "
                                            "brelvant build ПАПКА_ПРОЕКТА");
        else if (!QFileInfo(arguments[1]).isDir())
            command.misuse = QStringLiteral("Папки проекта %1 нет: brelvant build ПАПКА_ПРОЕКТА "
                                            "собирает игру папки, которая существует")
                                 .arg(QDir::toNativeSeparators(arguments[1]));
        else {
            command.action = CommandLine::Action::build;
            command.projectFolder = arguments[1];
        }
    } else if (!first.startsWith(QLatin1Char('-'))) {
        // Any other first word is the project folder; the toolkit's options start with "-".
        if (QFileInfo(first).isDir()) {
            command.action = CommandLine::Action::openProject;
            command.projectFolder = first;
        } else {
            command.action = CommandLine::Action::misuse;
            command.misuse = QStringLiteral("Папки проекта %1 нет: brelvant ПАПКА_ПРОЕКТА "
                                            "открывает набор с папкой, которая существует")
                                 .arg(QDir::toNativeSeparators(first));
        }
    }
    return command;
}

CommandLine parseCommandLine(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    CommandLine command = parseCommandLine(arguments);
    // A name the system's encoding cannot tell would name another file, or none.
    if (command.action == CommandLine::Action::generate &&
        QFile::encodeName(command.mapPath) != QByteArray(argv[2])) {
        command.action = CommandLine::Action::misuse;
        command.misuse = QStringLiteral("Имя файла карты «%1» записано не в кодировке системы "
                                        "(UTF-8); переименуйте файл")
                             .arg(command.mapPath);
    }
    return command;
}

QString commandLineHelp()
{
    return QStringLiteral(
               "Использование:\n"
               "  brelvant                     открыть набор: окно запуска и редакторы\n"
               "  brelvant ПАПКА_ПРОЕКТА       открыть набор с выбранной папкой проекта\n"
               "  brelvant generate КАРТА.tmx  записать классы уровня по карте, без окон\n"
               "  brelvant build ПАПКА_ПРОЕКТА собрать игру проекта в bin, без окон\n"
               "  brelvant --help              показать эту справку\n"
               "\n"
               "generate читает карту TMX и её лист тайлов с теми же проверками, что и «открыть "
               "карту…»\n"
               "в редакторе карт, и записывает ИМЯ.java и Ogимя.java (имя — название уровня из "
               "карты,\n"
               "по умолчанию %1: %1.java и Og%2.java) в папку src проекта так же, как\n"
               "«сгенерировать код». Проект — папка над папкой листа тайлов; копия листа в bmp не\n"
               "делается, экран не нужен. При успехе печатает пути двух файлов и завершается с "
               "кодом 0.\n"
               "При отказе или ошибке печатает причину в стандартный поток ошибок, не записывает\n"
               "ничего и завершается с кодом 1 (с кодом 2, если аргументы неверны).\n"
               "\n"
               "ПАПКА_ПРОЕКТА выбирается так же, как кнопкой «Настройки»: она становится рабочей\n"
               "папкой и папкой проекта, а её файл проекта project.brelvant, если он есть,\n"
               "загружается в редактор движка и склейку. Если такой папки нет, причина "
               "печатается\n"
               "в стандартный поток ошибок, окна не открываются, код завершения 2.\n"
               "\n"
               "build собирает игру так же, как «Сгенерировать» в редакторе движка, из работы,\n"
               "которую хранит файл проекта project.brelvant папки: пишет классы героя и игры в\n"
               "src, компилирует src программой ecj (пакет Debian ecj) и кладёт ИМЯ.jar и ИМЯ.jad\n"
               "в bin. При успехе печатает пути двух файлов и завершается с кодом 0; при отказе\n"
               "или ошибке печатает причину, оставляет bin как был и завершается с кодом 1.\n")
        .arg(QLatin1String(kDefaultLevelName), QString::fromLatin1(kDefaultLevelName).toLower());
}

namespace {

// build: the project's kept work into states of the command's own, then the game's build.
int runBuildFromProjectDocument(const QString& given, QTextStream& out, QTextStream& err)
{
    const QString folder = QDir::cleanPath(QFileInfo(given).absoluteFilePath());
    try {
        const std::optional<ProjectWork> work = readProjectDocument(folder);
        if (!work) {
            err << QStringLiteral("В папке проекта %1 нет файла проекта %2: сохраните проект "
                                  "кнопкой «сохранить проект» в редакторе движка или в склейке.\n")
                       .arg(QDir::toNativeSeparators(folder), QLatin1String(kProjectDocumentName));
            return 1;
        }
        EngineEditorState engine;
        engine.work = work->engine;
        LinkerState linker;
        linker.work = work->linker;
        return runBuildCommand(folder, engine, linker, out, err);
    } catch (const KitError& error) {
        err << withClosingPeriod(error.text()) << '\n';
        return 1;
    }
}

} // namespace

int runCommandLine(const CommandLine& command, QTextStream& out, QTextStream& err)
{
    switch (command.action) {
    case CommandLine::Action::help:
        out << commandLineHelp();
        return 0;
    case CommandLine::Action::misuse:
        err << withClosingPeriod(command.misuse) << '\n' << '\n' << commandLineHelp();
        return 2;
    case CommandLine::Action::generate:
        try {
            for (const QString& path : generateLevelFromMapDocument(command.mapPath))
                out << QDir::toNativeSeparators(path) << '\n';
            // The files are written; a run whose report is lost must still not pass for done.
            out.flush();
            if (out.status() != QTextStream::Ok) {
                err << "Файлы уровня записаны, но их список не выведен: стандартный вывод не "
                       "принимает текст.\n";
                return 1;
            }
            return 0;
        } catch (const KitError& error) {
            err << withClosingPeriod(error.text()) << '\n';
            return 1;
        }
    case CommandLine::Action::build:
        return runBuildFromProjectDocument(command.projectFolder, out, err);
    case CommandLine::Action::openWindows:
    case CommandLine::Action::openProject:
        break;
    }
    err << "brelvant: no command to run\n";
    return 2;
}

int runCommandLine(const CommandLine& command)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runCommandLine(command, out, err);
}
