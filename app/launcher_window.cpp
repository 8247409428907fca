#include "app/launcher_window.h"

#include "app/folder_dialog.h"
#include "core/project/project_lock.h"
#include "core/project_document/project_document.h"
#include "engine_editor/engine_editor_window.h"
#include "linker/linker_window.h"
#include "map_editor/map_document_commands.h"
#include "map_editor/map_editor_window.h"
#include "ui/fit_to_text.h"
#include "ui/guarded.h"
#include "ui/project_document_commands.h"
#include "ui/project_folder.h"
#include "ui_launcher_window.h"

#include <QCloseEvent>
#include <QDir>
#include <QResizeEvent>
#include <QTimer>
#include <functional>

TForm4* Form4 = nullptr;

namespace {

// A fresh instance of the window, shown modally and deleted once it is closed: its controls
// and what they hold go with it, the editor's working data stays. The window variable then
// refers to no window until the next opening.
// What the window does first once it shows, when it is opened for a purpose: its errors show
// over it.
template <typename Window>
void openModally(Window*& variable, const std::function<void(Window&)>& firstAction = {})
{
    std::unique_ptr<Window> window(createWindow(variable));
    if (firstAction) {
        Window* shown = window.get();
        QTimer::singleShot(0, shown,
                           [shown, firstAction] { runGuarded([&] { firstAction(*shown); }); });
    }
    window->exec();
    window.reset();
    variable = nullptr;
}

} // namespace

TForm4::TForm4() : ui(std::make_unique<Ui::TForm4>())
{
    Form4 = this;
    ui->setupUi(this);
    // The editors read the project folder from this window's field while it exists.
    setProjectFolderSource([this] { return projectFolderText(); });
    move(18, 147); // a design gives a window its size only
    connectGuarded(ui->BitBtn1, &QPushButton::clicked, this, &TForm4::BitBtn1Click);
    connectGuarded(ui->SpeedButton1, &QToolButton::clicked, this, &TForm4::SpeedButton1Click);
    connectGuarded(ui->SpeedButton4, &QToolButton::clicked, this, &TForm4::SpeedButton4Click);
    connectGuarded(ui->SpeedButton2, &QToolButton::clicked, this, &TForm4::SpeedButton2Click);
    fitControlsToText(this);
}

TForm4::~TForm4()
{
    if (Form4 == this) {
        Form4 = nullptr;
        setProjectFolderSource({});
    }
}

void TForm4::BitBtn1Click()
{
    openModally(Form2);
}

void TForm4::SpeedButton1Click()
{
    openModally(Form1);
}

void TForm4::openMapEditorWith(const QString& mapPath)
{
    openModally<TForm1>(Form1, [mapPath](TForm1& editor) { editor.openMapDocumentFile(mapPath); });
}

void TForm4::SpeedButton4Click()
{
    openModally(Form5);
}

void TForm4::SpeedButton2Click()
{
    openModally(Form3);
}

QString TForm4::projectFolderText() const
{
    return ui->Edit1->text();
}

void TForm4::setProjectFolderText(const QString& folder)
{
    ui->Edit1->setText(folder);
}

bool TForm4::chooseProjectFolder(const QString& folder)
{
    // A command that died while it wrote into the project is finished first, so that the
    // windows, the document included, find the project whole.
    finishDeadProjectWrite(
        folder,
        QStringLiteral("Папка проекта %1 не открыта").arg(QDir::toNativeSeparators(folder)));
    // Read first: a document that cannot be read changes nothing and asks nothing. The same
    // folder chosen again reads its document again, so unsaved work is asked about then too.
    std::optional<ProjectWork> read = readProjectDocument(folder);
    if (read && !mayLeaveProjectWork(this))
        return false;
    putProjectWork(folder, std::move(read));
    setProjectFolderText(folder);
    return true;
}

// The tool bar keeps to the top edge and the status bar to the bottom edge at any size.
void TForm4::resizeEvent(QResizeEvent* event)
{
    KitWindow::resizeEvent(event);
    ui->ToolBar1->setGeometry(0, 0, width(), ui->ToolBar1->height());
    ui->StatusBar1->setGeometry(0, height() - ui->StatusBar1->height(), width(),
                                ui->StatusBar1->height());
}

void TForm4::closeEvent(QCloseEvent* event)
{
    bool mayEnd = false;
    runGuarded([&] { mayEnd = mayLeaveMapWork(this) && mayLeaveProjectWork(this); });
    if (mayEnd)
        KitWindow::closeEvent(event);
    else
        event->ignore();
}
