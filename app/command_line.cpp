#include "app/command_line.h"

#include "core/game_build/game_build.h"
#include "core/game_play/play_script.h"
#include "core/kit_error.h"
#include "core/level_code/level_from_document.h"
#include "core/map_editor/level_name.h"
#include "core/project/new_project.h"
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

bool opensWindows(const CommandLine& command)
{
    return command.action == CommandLine::Action::openWindows ||
           command.action == CommandLine::Action::openProject ||
           command.action == CommandLine::Action::openMap;
}

bool isHelpOption(const QString& argument)
{
    return argument == QLatin1String("--help") || argument == QLatin1String("-h");
}

// "play": the scripted form, or the window form with one project folder or JAR.
CommandLine parsePlay(const QStringList& arguments)
{
    CommandLine command;
    const QStringList words = arguments.mid(1);
    if (words.size() == 1 && isHelpOption(words[0])) {
        command.action = CommandLine::Action::playHelp;
        return command;
    }
    const QString usage = QStringLiteral(": brelvant play ИГРА.jar --size ШxВ --shots ПАПКА ШАГ…");
    if (words.size() == 1 && !words[0].startsWith(QLatin1Char('-'))) {
        if (!QFileInfo::exists(words[0]))
            return misuseOf(QStringLiteral("Папки проекта или игры %1 нет")
                                .arg(QDir::toNativeSeparators(words[0])));
        command.action = CommandLine::Action::playWindow;
        command.playTarget = words[0];
        return command;
    }
    PlayScript& play = command.play;
    QString size;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words[i];
        QString* value = nullptr;
        if (word == QLatin1String("--size"))
            value = &size;
        else if (word == QLatin1String("--shots"))
            value = &play.shotsFolder;
        else if (word == QLatin1String("--jad"))
            value = &play.jad;
        else if (word == QLatin1String("--records"))
            value = &play.records;
        if (value) {
            if (!value->isEmpty())
                return misuseOf(QStringLiteral("Параметр «%1» дан дважды").arg(word));
            if (++i >= words.size() || words[i].isEmpty())
                return misuseOf(QStringLiteral("Параметру «%1» нужно значение").arg(word) + usage);
            *value = words[i];
            continue;
        }
        if (word.startsWith(QLatin1Char('-')))
            return misuseOf(QStringLiteral("Неизвестный параметр «%1»").arg(word) + usage);
        if (play.jar.isEmpty()) {
            play.jar = word;
            continue;
        }
        QString problem;
        const std::optional<PlayStep> step = parsePlayStep(word, &problem);
        if (!step)
            return misuseOf(problem);
        if (step->kind == PlayStep::Kind::shot)
            for (const PlayStep& earlier : play.steps)
                if (earlier.kind == PlayStep::Kind::shot && earlier.name == step->name)
                    return misuseOf(QStringLiteral("Снимок «%1» назван дважды").arg(step->name));
        play.steps.push_back(*step);
    }
    if (play.jar.isEmpty() || size.isEmpty() || play.shotsFolder.isEmpty() || play.steps.empty())
        return misuseOf(QStringLiteral("Команде play нужны игра, размер экрана, папка снимков и "
                                       "шаги") +
                        usage);
    QString problem;
    const std::optional<QSize> screen = parsePlayScreenSize(size, &problem);
    if (!screen)
        return misuseOf(problem);
    play.screen = *screen;
    command.action = CommandLine::Action::play;
    return command;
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
        QStringList rest = arguments.mid(1);
        command.shrink = rest.removeAll(QStringLiteral("--shrink")) > 0;
        if (rest.size() == 1 && isHelpOption(rest[0]) && !command.shrink)
            command.action = CommandLine::Action::buildHelp;
        else if (rest.size() != 1 || rest[0].isEmpty())
            return misuseOf(QStringLiteral("Команде build нужна ровно одна папка проекта: "
                                           "brelvant build [--shrink] ПАПКА_ПРОЕКТА"));
        else if (!QFileInfo(rest[0]).isDir())
            return misuseOf(QStringLiteral("Папки проекта %1 нет: brelvant build ПАПКА_ПРОЕКТА "
                                           "собирает игру папки, которая существует")
                                .arg(QDir::toNativeSeparators(rest[0])));
        else {
            command.action = CommandLine::Action::build;
            command.projectFolder = rest[0];
        }
    } else if (first == QLatin1String("new")) {
        if (arguments.size() == 2 && isHelpOption(arguments[1]))
            command.action = CommandLine::Action::newHelp;
        else if (arguments.size() != 2 || arguments[1].isEmpty())
            return misuseOf(QStringLiteral("Команде new нужна ровно одна папка проекта: "
                                           "brelvant new ПАПКА_ПРОЕКТА"));
        else if (arguments[1].startsWith(QLatin1Char('-')))
            return misuseOf(QStringLiteral("Неизвестный параметр «%1»: brelvant new "
                                           "ПАПКА_ПРОЕКТА (имя папки с «-» в начале пишите как "
                                           "./%1)")
                                .arg(arguments[1]));
        else if (const QString problem = newProjectMisuse(arguments[1]); !problem.isEmpty())
            return misuseOf(problem);
        else {
            command.action = CommandLine::Action::newProject;
            command.projectFolder = arguments[1];
        }
    } else if (first == QLatin1String("play")) {
        return parsePlay(arguments);
    } else if (!first.startsWith(QLatin1Char('-'))) {
        // Any other first word is what the windows open: a project folder, its project
        // document or a map; the toolkit's options may follow it.
        const QFileInfo given(first);
        if (given.isDir()) {
            command.action = CommandLine::Action::openProject;
            command.projectFolder = first;
        } else if (given.isFile() && given.fileName() == QLatin1String(kProjectDocumentName)) {
            command.action = CommandLine::Action::openProject;
            command.projectFolder = given.absolutePath();
        } else if (first.endsWith(QLatin1String(".tmx"), Qt::CaseInsensitive)) {
            if (!given.isFile())
                return misuseOf(QStringLiteral("Файла карты %1 нет: brelvant КАРТА.tmx открывает "
                                               "в редакторе карт карту, которая существует")
                                    .arg(QDir::toNativeSeparators(first)));
            command.action = CommandLine::Action::openMap;
            command.mapPath = given.absoluteFilePath(); // before the working folder moves
        } else if (given.exists()) {
            return misuseOf(
                QStringLiteral("%1 не папка проекта, не файл проекта %2 и не карта "
                               ".tmx: brelvant открывает только их")
                    .arg(QDir::toNativeSeparators(first), QLatin1String(kProjectDocumentName)));
        } else {
            return misuseOf(QStringLiteral("Папки проекта %1 нет: brelvant ПАПКА_ПРОЕКТА "
                                           "открывает набор с папкой, которая существует")
                                .arg(QDir::toNativeSeparators(first)));
        }
    }
    // The windows take the toolkit's options and nothing else.
    if (opensWindows(command)) {
        const QString problem = toolkitOptionsProblem(
            arguments, command.action == CommandLine::Action::openWindows ? 0 : 1);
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
        "  brelvant ПАПКА_ПРОЕКТА       открыть набор с выбранной папкой проекта (или с папкой\n"
        "                               файла проекта: brelvant ПАПКА_ПРОЕКТА/project.brelvant)\n"
        "  brelvant КАРТА.tmx           открыть набор с картой в редакторе карт\n"
        "  brelvant new ПАПКА_ПРОЕКТА   создать папку проекта с папками res, bmp и src\n"
        "  brelvant generate КАРТА.tmx  записать классы уровня по карте, без окон\n"
        "  brelvant build ПАПКА_ПРОЕКТА собрать игру проекта в bin, без окон (--shrink:\n"
        "                               сжать JAR программой ProGuard)\n"
        "  brelvant play ИГРА.jar --size ШxВ --shots ПАПКА ШАГ…\n"
        "                               сыграть игру по шагам, без окон, со снимками экрана\n"
        "  brelvant --help              показать эту справку (generate --help, build --help,\n"
        "                               new --help, play --help — справку одной команды)\n"
        "  brelvant --version           показать версию программы\n"
        "\n"
        "После ПАПКИ_ПРОЕКТА или КАРТЫ (или без них) окна принимают параметры Qt, например\n"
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
               "кодом 0;\n"
               "точка входа вне карты не мешает записи, но о ней печатается предупреждение в\n"
               "стандартный поток ошибок (сборка игры такой уровень не примет).\n"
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
        "в стандартный поток ошибок, окна не открываются, код завершения 2. Путь к файлу\n"
        "проекта project.brelvant выбирает его папку так же.\n"
        "КАРТА.tmx открывается в редакторе карт так же, как кнопкой «открыть карту…»; если\n"
        "карту открыть нельзя, причина показывается в окне редактора. Если файла карты нет,\n"
        "окна не открываются, код завершения 2.\n");
}

QString buildDetails()
{
    return QStringLiteral(
        "build собирает игру так же, как «Сгенерировать» в редакторе движка, из работы,\n"
        "которую хранит файл проекта project.brelvant папки: пишет классы героя и игры в\n"
        "src, компилирует src программой ecj (пакет Debian ecj) и кладёт ИМЯ.jar и ИМЯ.jad\n"
        "в bin. При успехе печатает пути двух файлов, затем размер JAR, его классов и\n"
        "рисунков, память каждого уровня и предупреждения о телефонах, которые игру не\n"
        "возьмут, и завершается с кодом 0; при отказе или ошибке печатает причину,\n"
        "оставляет src и bin как были и завершается с кодом 1. Пока в проект пишет другая\n"
        "команда набора, ждёт её до 10 секунд. С --shrink (или с галочкой «сжать JAR» в\n"
        "проекте) классы сжимаются программой ProGuard (пакет Debian proguard-cli); без неё\n"
        "сборка отказывает с кодом 1.\n");
}

QString newDetails()
{
    return QStringLiteral(
        "new создаёт папку проекта с тремя папками: res (рисунки PNG автора), bmp (копии,\n"
        "которые делает набор) и src (исходные тексты игры), и печатает, что делать дальше.\n"
        "Папка над ней должна быть; уже существующая папка берётся, только если она пуста.\n"
        "Если папка не пуста или это файл, причина печатается, ничего не создаётся, код\n"
        "завершения 2; если создать папку не удалось, ничего не остаётся, код завершения 1.\n");
}

QString playDetails()
{
    return QStringLiteral(
        "play играет игру (JAR, например bin/ИМЯ.jar после build) на плеере набора, без окон и\n"
        "без экрана, на экране ШxВ пикселей (от 96x65 до 640x640), и выполняет шаги по порядку:\n"
        "  wait:МС        игровое время идёт МС миллисекунд (время игры в этом режиме своё,\n"
        "                 поэтому одни и те же шаги дают одни и те же снимки на любой машине)\n"
        "  press:КОД      нажать клавишу, release:КОД — отпустить; коды MIDP: -1 вверх, -2 вниз,\n"
        "                 -3 влево, -4 вправо, -5 центр, -6 и -7 левая и правая софт-клавиши,\n"
        "                 48–57 цифры, 42 звёздочка, 35 решётка\n"
        "  shot:ИМЯ       записать экран, как его видит игрок, в ПАПКА/ИМЯ.png\n"
        "--jad ФАЙЛ даёт атрибуты JAD, --records ПАПКА хранит RecordStore игры (без него — новая\n"
        "временная папка). Печатает пути снимков и завершается с кодом 0; если игра не\n"
        "запускается (ей нужен класс или метод, которого нет в плеере), бросает исключение или\n"
        "10 с не отдаёт управление, печатает причину и завершается с кодом 1. Java нужна (пакет\n"
        "Debian default-jre-headless). brelvant play ПАПКА_ПРОЕКТА откроет окно игры.\n");
}

} // namespace

QString commandLineHelp()
{
    return usageLines() + u'\n' + generateDetails() + u'\n' + projectFolderDetails() + u'\n' +
           buildDetails() + u'\n' + newDetails() + u'\n' + playDetails();
}

QString newHelp()
{
    return QStringLiteral("Использование: brelvant new ПАПКА_ПРОЕКТА\n\n") + newDetails();
}

QString playHelp()
{
    return QStringLiteral(
               "Использование: brelvant play ИГРА.jar --size ШxВ --shots ПАПКА ШАГ…\n\n") +
           playDetails();
}

QString generateHelp()
{
    return QStringLiteral("Использование: brelvant generate КАРТА.tmx\n\n") + generateDetails();
}

QString buildHelp()
{
    return QStringLiteral("Использование: brelvant build [--shrink] ПАПКА_ПРОЕКТА\n\n") +
           buildDetails();
}

QString versionLine()
{
    return QStringLiteral("brelvant %1\n").arg(QLatin1String(KIT_VERSION));
}

namespace {

// build: the project's kept work into states of the command's own, then the game's build.
int runBuildFromProjectDocument(const QString& given, bool shrink, QTextStream& out,
                                QTextStream& err)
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
        engine.work.shrinkJar = engine.work.shrinkJar || shrink;
        LinkerState linker;
        linker.work = work->linker;
        return runBuildCommand(folder, engine, linker, out, err);
    } catch (const KitError& error) {
        err << withClosingPeriod(error.text()) << '\n';
        return 1;
    }
}

// play: the script on the player, the shots' paths printed.
int runPlayCommand(const PlayScript& play, QTextStream& out, QTextStream& err)
{
    try {
        const PlayOutcome outcome = runPlayScript(play);
        for (const QString& path : outcome.shots)
            out << QDir::toNativeSeparators(path) << '\n';
        if (outcome.destroyedAfterStep >= 0)
            out << QStringLiteral("Игра закрылась сама (notifyDestroyed) на шаге %1 «%2».\n")
                       .arg(outcome.destroyedAfterStep + 1)
                       .arg(play.steps[std::size_t(outcome.destroyedAfterStep)].text);
        out.flush();
        if (out.status() != QTextStream::Ok) {
            err << "Снимки записаны, но их список не выведен: стандартный вывод не принимает "
                   "текст.\n";
            return 1;
        }
        return 0;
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
            const GeneratedLevel level = generateLevelFromMapDocument(command.mapPath);
            for (const QString& path : level.written)
                out << QDir::toNativeSeparators(path) << '\n';
            // Written as always; what the game's build will refuse is told, and the run is done.
            if (!level.warning.isEmpty())
                err << level.warning << '\n';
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
        return runBuildFromProjectDocument(command.projectFolder, command.shrink, out, err);
    case CommandLine::Action::newHelp:
        out << newHelp();
        return 0;
    case CommandLine::Action::newProject:
        try {
            createProjectFolder(command.projectFolder);
        } catch (const KitError& error) {
            err << withClosingPeriod(error.text()) << '\n';
            return 1;
        }
        out << newProjectNextSteps(command.projectFolder);
        return 0;
    case CommandLine::Action::playHelp:
        out << playHelp();
        return 0;
    case CommandLine::Action::play:
        return runPlayCommand(command.play, out, err);
    case CommandLine::Action::playWindow:
        err << "Окно игры для " << QDir::toNativeSeparators(command.playTarget)
            << " в этой сборке набора ещё не открывается: играйте по шагам командой brelvant play "
               "ИГРА.jar --size ШxВ --shots ПАПКА ШАГ….\n";
        return 2;
    case CommandLine::Action::openWindows:
    case CommandLine::Action::openProject:
    case CommandLine::Action::openMap:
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
