#include "app/startup.h"

#include "app/folder_dialog.h"
#include "app/launcher_window.h"
#include "app/spare_window.h"
#include "core/project/folder_list.h"
#include "engine_editor/engine_editor_window.h"
#include "linker/linker_window.h"
#include "map_editor/map_editor_window.h"
#include "ui/guarded.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

namespace {

// The start-up instances, kept apart from the window variables, which the launcher's buttons
// point at the instance in use.
struct Instances
{
    TForm4* launcher = nullptr;
    TForm2* folderDialog = nullptr;
    TForm1* mapEditor = nullptr;
    TForm3* linker = nullptr;
    TForm5* engineEditor = nullptr;
    TForm6* spare = nullptr;
};

Instances instances;

template <typename Window> void deleteInstance(Window*& instance, Window*& variable)
{
    if (variable == instance)
        variable = nullptr;
    delete instance;
    instance = nullptr;
}

void deleteInstances()
{
    deleteInstance(instances.spare, Form6);
    deleteInstance(instances.engineEditor, Form5);
    deleteInstance(instances.linker, Form3);
    deleteInstance(instances.mapEditor, Form1);
    deleteInstance(instances.folderDialog, Form2);
    deleteInstance(instances.launcher, Form4);
}

} // namespace

StartupWindows::StartupWindows()
{
    try {
        instances.launcher = createWindow(Form4);
        instances.folderDialog = createWindow(Form2);
        instances.mapEditor = createWindow(Form1);
        instances.linker = createWindow(Form3);
        instances.engineEditor = createWindow(Form5);
        instances.spare = createWindow(Form6);
    } catch (...) {
        deleteInstances();
        throw;
    }
}

StartupWindows::~StartupWindows()
{
    deleteInstances();
}

int runKit(const QString& projectFolder, const QString& mapPath)
{
    // The kit speaks Russian, so do Qt's own dialogs and buttons (file dialogs, message boxes)
    // where the system has Qt's Russian texts; without them those stay in English.
    // Numbers, dates and the kinds of files in those dialogs follow the default locale.
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QLocale::setDefault(russian);
    QTranslator qtTexts;
    if (qtTexts.load(russian, QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);
    StartupWindows windows;
    Form4->show();
    if (!projectFolder.isEmpty())
        runGuarded([&] {
            const QString folder = folderPathText(projectFolder); // before the working folder moves
            enterFolder(folder);
            Form4->chooseProjectFolder(folder);
        });
    if (!mapPath.isEmpty())
        QTimer::singleShot(0, Form4,
                           [mapPath] { runGuarded([&] { Form4->openMapEditorWith(mapPath); }); });
    return QApplication::exec();
}
