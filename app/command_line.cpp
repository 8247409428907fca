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

namespace {

// The GUI toolkit's own options, which the program hands on to it: those that take a value
// (also written "-name=value"), and those that stand alone. Qt takes them with one dash or two.
const QStringList kToolkitOptionsWithValue = {QStringLiteral("platform"),
                                              QStringLiteral("platformpluginpath"),
                                              QStringLiteral("platformtheme"),
                                              QStringLiteral("plugin"),
                                              QStringLiteral("qwindowgeometry"),
                                              QStringLiteral("qwindowtitle"),
                                              QStringLiteral("qwindowicon"),
                                              QStringLiteral("style"),
                                              QStringLiteral("stylesheet"),
                                              QStringLiteral("session"),
                                              QStringLiteral("display"),
                                              QStringLiteral("geometry"),
                                              QStringLiteral("title"),
                                              QStringLiteral("name"),
                                              QStringLiteral("visual"),
                                              QStringLiteral("ncols"),
                                              QStringLiteral("cmap"),
                                              QStringLiteral("qmljsdebugger")};
const QStringList kToolkitFlags = {QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                                   QStringLiteral("nograb"), QStringLiteral("dograb"),
                                   QStringLiteral("sync")};

// The option's name without its dashes and value, or empty for a word that is no option.
QString optionName(const QString& argument)
{
    if (!argument.startsWith(QLatin1Char('-')))
        return {};
    QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    return name.left(name.indexOf(QLatin1Char('=')));
}

// What is wrong with the toolkit's options from `from` on: empty when each is one of its own
// and those that take a value have one.
QString toolkitOptionsProblem(const QStringList& arguments, qsizetype from)
{
    for (qsizetype i = from; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const QString name = optionName(argument);
        if (name.isEmpty())
            return QStringLiteral("Лишний аргумент «%1»").arg(argument);
        if (kToolkitFlags.contains(name))
            continue;
        if (!kToolkitOptionsWithValue.contains(name))
            return QStringLiteral("Неизвестный параметр «%1»").arg(argument);
        if (argument.contains(QLatin1Char('=')))
            continue;
        if (++i >= arguments.size())
            return QStringLiteral("Параметру «%1» нужно значение").arg(argument);
    }
    return {};
}

CommandLine misuseOf(const QString& text)
{
    CommandLine command;
    command.action = CommandLine::Action::misuse;
    command.misuse = text;
    return command;
}

bool isHelpOption(const QString& argument)
{
    return argument == QLatin1String("--help") || argument == QLatin1String("-h");
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments)
{
    CommandLine command;
    if (arguments.isEmpty())
        return command;
    const QString& first = arguments.front();
    if (isHelpOption(first) || first == QLatin1String("--version")) {
        if (arguments.size() > 1)
            return misuseOf(QStringLiteral("После «%1» аргументов не бывает").arg(first));
        command.action =
            isHelpOption(first) ? CommandLine::Action::help : CommandLine::Action::version;
    } else if (first == QLatin1String("generate")) {
        if (arguments.size() == 2 && isHelpOption(arguments[1])) {
            command.action = CommandLine::Action::generateHelp;
        } else if (arguments.size() == 2 && !arguments[1].isEmpty()) {
            command.action = CommandLine::Action::generate;
            command.mapPath = arguments[1];
        } else {
            return misuseOf(QStringLiteral("Команде generate нужна ровно одна карта: brelvant "
                                           "generate КАРТА.tmx"));
        }
    } else if (first == QLatin1String("build")) {
        if (arguments.size() == 2 && isHelpOption(arguments[1]))
            command.action = CommandLine::Action::buildHelp;
        else if (arguments.size() != 2 || arguments[1].isEmpty())
            return misuseOf(QStringLiteral("Команде build нужна ровно одна папка проекта: "
                                           "brelvant build ПАПКА_ПРОЕКТА"));
        else if (!QFileInfo(arguments[1]).isDir())
            return misuseOf(QStringLiteral("Папки проекта %1 нет: brelvant build ПАПКА_ПРОЕКТА "
                                           "собирает игру папки, которая существует")
                                .arg(QDir::toNativeSeparators(arguments[1])));
        else {
            command.action = CommandLine::Action::build;
            command.projectFolder = arguments[1];
        }
    } else if (!first.startsWith(QLatin1Char('-'))) {
        // Any other first word is the project folder; the toolkit's options may follow it.
        if (!QFileInfo(first).isDir())
            return misuseOf(QStringLiteral("Папки проекта %1 нет: brelvant ПАПКА_ПРОЕКТА "
                                           "открывает набор с папкой, которая существует")
                                .arg(QDir::toNativeSeparators(first)));
        command.action = CommandLine::Action::openProject;
        command.projectFolder = first;
    }
    // The windows take the toolkit's options and nothing else.
    if (command.action == CommandLine::Action::openWindows ||
        command.action == CommandLine::Action::openProject) {
        const QString problem =
            toolkitOptionsProblem(arguments, command.action == CommandLine::Action::openProject);
        if (!problem.isEmpty())
            return misuseOf(problem);
    }
    return command;
}

QString toolkitPlatformAsked(const QStringList& arguments)
{
    QString platform;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (optionName(arguments[i]) != QLatin1String("platform"))
            continue;
        const qsizetype equals = arguments[i].indexOf(QLatin1Char('='));
        if (equals >= 0)
            platform = arguments[i].mid(equals + 1);
        else if (i + 1 < arguments.size())
            platform = arguments[++i];
    }
    return platform;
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

namespace {

QString usageLines()
{
    return QStringLiteral(
        "Использование:\n"
        "  brelvant                     открыть набор: окно запуска и редакторы\n"
        "  brelvant ПАПКА_ПРОЕКТА       открыть набор с выбранной папкой проекта\n"
        "  brelvant generate КАРТА.tmx  записать классы уровня по карте, без окон\n"
        "  brelvant build ПАПКА_ПРОЕКТА собрать игру проекта в bin, без окон\n"
        "  brelvant --help              показать эту справку (generate --help, build --help —\n"
        "                               справку одной команды)\n"
        "  brelvant --version           показать версию программы\n"
        "\n"
        "После ПАПКИ_ПРОЕКТА (или без неё) окна принимают параметры Qt, например\n"
        "-platform ИМЯ, -style ИМЯ, -reverse. Без экрана (нет DISPLAY, WAYLAND_DISPLAY и\n"
        "QT_QPA_PLATFORM) окна не открываются: причина печатается, код завершения 1.\n");
}

QString generateDetails()
{
    return QStringLiteral(
               "generate читает карту TMX и её лист тайлов с теми же проверками, что и «открыть "
               "карту…»\n"
               "в редакторе карт, и записывает ИМЯ.java и Ogимя.java (имя — название уровня из "
               "карты,\n"
               "по умолчанию %1: %1.java и Og%2.java) в папку src проекта так же, как\n"
               "«сгенерировать код». Проект — папка над папкой листа тайлов; копия листа в bmp не\n"
               "делается, экран не нужен. При успехе печатает пути двух файлов и завершается с "
               "кодом 0.\n"
               "При отказе или ошибке печатает причину в стандартный поток ошибок, не записывает\n"
               "ничего и завершается с кодом 1 (с кодом 2, если аргументы неверны).\n")
        .arg(QLatin1String(kDefaultLevelName), QString::fromLatin1(kDefaultLevelName).toLower());
}

QString projectFolderDetails()
{
    return QStringLiteral(
        "ПАПКА_ПРОЕКТА выбирается так же, как кнопкой «Настройки»: она становится рабочей\n"
        "папкой и папкой проекта, а её файл проекта project.brelvant, если он есть,\n"
        "загружается в редактор движка и склейку. Если такой папки нет, причина печатается\n"
        "в стандартный поток ошибок, окна не открываются, код завершения 2.\n");
}

QString buildDetails()
{
    return QStringLiteral(
        "build собирает игру так же, как «Сгенерировать» в редакторе движка, из работы,\n"
        "которую хранит файл проекта project.brelvant папки: пишет классы героя и игры в\n"
        "src, компилирует src программой ecj (пакет Debian ecj) и кладёт ИМЯ.jar и ИМЯ.jad\n"
        "в bin. При успехе печатает пути двух файлов и завершается с кодом 0; при отказе\n"
        "или ошибке печатает причину, оставляет src и bin как были и завершается с\n"
        "кодом 1. Пока в проект пишет другая команда набора, ждёт её до 10 секунд.\n");
}

} // namespace

QString commandLineHelp()
{
    return usageLines() + u'\n' + generateDetails() + u'\n' + projectFolderDetails() + u'\n' +
           buildDetails();
}

QString generateHelp()
{
    return QStringLiteral("Использование: brelvant generate КАРТА.tmx\n\n") + generateDetails();
}

QString buildHelp()
{
    return QStringLiteral("Использование: brelvant build ПАПКА_ПРОЕКТА\n\n") + buildDetails();
}

QString versionLine()
{
    return QStringLiteral("brelvant %1\n").arg(QLatin1String(KIT_VERSION));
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
    case CommandLine::Action::generateHelp:
        out << generateHelp();
        return 0;
    case CommandLine::Action::buildHelp:
        out << buildHelp();
        return 0;
    case CommandLine::Action::version:
        out << versionLine();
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
    err << "brelvant: команды для выполнения нет\n";
    return 2;
}

int runCommandLine(const CommandLine& command)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runCommandLine(command, out, err);
}
