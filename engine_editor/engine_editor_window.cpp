#include "engine_editor/engine_editor_window.h"

#include "core/engine_editor/control_keys.h"
#include "core/engine_editor/engine_editor_state.h"
#include "core/engine_editor/sprite_load.h"
#include "core/game_build/game_build.h"
#include "core/linker/linker_state.h"
#include "core/project/paths.h"
#include "engine_editor/game_build_progress.h"
#include "ui/fit_to_text.h"
#include "ui/guarded.h"
#include "ui/open_dialog.h"
#include "ui/project_folder.h"
#include "ui_engine_editor_window.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <limits>

TForm5* Form5 = nullptr;

TForm5::TForm5() : ui(std::make_unique<Ui::TForm5>())
{
    Form5 = this;
    ui->setupUi(this);
    // The text boxes take text of any length; the ones inside spin edits keep their own rules.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        if (!qobject_cast<QAbstractSpinBox*>(box->parentWidget()))
            box->setMaxLength(std::numeric_limits<int>::max());
    // The direction pad's buttons have no caption; arrows tell them apart.
    ui->BitBtn4->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    ui->BitBtn5->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    ui->BitBtn7->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    ui->BitBtn8->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    OpenDialog1 = createOpenDialog(this);
    setWindowState(Qt::WindowMaximized);
    connectHandlers();
    fitControlsToText(this);
}

TForm5::~TForm5()
{
    if (Form5 == this)
        Form5 = nullptr;
}

void TForm5::connectHandlers()
{
    connectGuarded(ui->BitBtn1, &QPushButton::clicked, this, &TForm5::BitBtn1Click);
    connectGuarded(ui->BitBtn21, &QPushButton::clicked, this, &TForm5::BitBtn21Click);
    connectGuarded(ui->BitBtn22, &QPushButton::clicked, this, &TForm5::BitBtn22Click);
    connectGuarded(ui->BitBtn23, &QPushButton::clicked, this, &TForm5::BitBtn23Click);
    // A tab sheet is shown when its tab comes to the front; the window always opens on the
    // first tab, so the control-key tab can only come to the front this way.
    QObject::connect(ui->PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (ui->PageControl1->currentWidget() == ui->TabSheet4)
            runGuarded([this] { TabSheet4Show(); });
    });
    ui->StringGrid1->setSelectCellHandler(
        [this](int column, int row) { StringGrid1SelectCell(column, row); });
    for (const KeypadKey& key : keypadKeys()) {
        auto* button = findChild<QPushButton*>(key.button);
        Q_ASSERT(button);
        QObject::connect(button, &QPushButton::clicked, this, [this, keyName = key.keyName] {
            runGuarded([&] { KeypadButtonClick(keyName); });
        });
    }
}

void TForm5::BitBtn1Click()
{
    loadSpriteInto(ui->Image1);
}

void TForm5::BitBtn21Click()
{
    loadSpriteInto(ui->Image2);
}

void TForm5::BitBtn22Click()
{
    loadSpriteInto(ui->Image3);
}

void TForm5::loadSpriteInto(PictureBox* imageArea)
{
    const QString folder = projectFolder();
    OpenDialog1->setDirectory(spriteStartFolder(folder));
    std::optional<QString> chosen;
    if (OpenDialog1->exec() == QDialog::Accepted && !OpenDialog1->selectedFiles().isEmpty())
        chosen = OpenDialog1->selectedFiles().first();
    if (const std::optional<QImage> copy = loadSprite(engineEditorState(), folder, chosen))
        imageArea->setPicture(*copy);
}

void TForm5::TabSheet4Show()
{
    for (const KeyTableCell& header : keyTableHeaders())
        ui->StringGrid1->setCell(header.column, header.row, header.text);
}

void TForm5::StringGrid1SelectCell(int column, int row)
{
    const QString cellText = ui->StringGrid1->cell(column, row);
    ui->StringGrid1->setCell(column, row,
                             toggledKeyCell(cellText, engineEditorState().selectedKeyName));
}

void TForm5::KeypadButtonClick(const QString& keyName)
{
    engineEditorState().selectedKeyName = keyName;
    ui->LabeledEdit1->setText(keyName);
}

void TForm5::BitBtn23Click()
{
    const QString folder = projectFolder();
    requireProjectFolder(folder);
    EngineEditorState& state = engineEditorState();
    state.codeFileName = ui->LabeledEdit2->text();
    const BuiltGame built =
        buildGameWithProgress(this, gameProjectOf(folder, state, linkerState()));
    QMessageBox box(
        QMessageBox::Information, QApplication::applicationDisplayName(),
        QStringLiteral("Игра собрана: %1 и %2.")
            .arg(QDir::toNativeSeparators(built.jarPath), QDir::toNativeSeparators(built.jadPath)),
        QMessageBox::Ok, this);
    box.exec();
}
