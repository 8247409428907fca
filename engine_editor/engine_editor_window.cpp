#include "engine_editor/engine_editor_window.h"

#include "core/engine_editor/control_keys.h"
#include "core/engine_editor/engine_editor_state.h"
#include "core/engine_editor/sprite_load.h"
#include "core/game_build/game_budget.h"
#include "core/game_build/game_build.h"
#include "core/game_build/game_icon.h"
#include "core/game_build/jar_shrinker.h"
#include "core/game_build/title_picture.h"
#include "core/kit_error.h"
#include "core/linker/linker_state.h"
#include "core/project/paths.h"
#include "core/project/project_files.h"
#include "core/project_document/project_document.h"
#include "engine_editor/game_build_progress.h"
#include "ui/fit_to_text.h"
#include "ui/guarded.h"
#include "ui/open_dialog.h"
#include "ui/project_document_commands.h"
#include "ui/project_folder.h"
#include "ui_engine_editor_window.h"
#include "widgets/picture_box.h"
#include "widgets/spin_edit.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QWindowStateChangeEvent>
#include <limits>

TForm5* Form5 = nullptr;

namespace {

// The corner of the window's frame as designed, where it stands when not maximised.
constexpr QPoint kDesignPosition(-4, -4);

} // namespace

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
    // PNG sheets first, any file as the design's one filter offered.
    offerFileKinds(OpenDialog1, {KitFileKind::pngImage, KitFileKind::anyFile});
    designSize_ = size();
    move(kDesignPosition); // a design gives a window its size only
    setWindowState(Qt::WindowMaximized);
    caption_ = windowTitle();
    proguardInstalled_ = !findProguard().isEmpty();
    showWorkFromState();
    connectHandlers();
    fitControlsToText(this);
}

// Restored from maximised, the window takes its design place and size: the window opens
// maximised, so a platform may have no earlier geometry of it to restore and leave it where
// maximising put it.
void TForm5::changeEvent(QEvent* event)
{
    KitWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    if (change->oldState().testFlag(Qt::WindowMaximized) && windowState() == Qt::WindowNoState) {
        resize(designSize_);
        move(kDesignPosition);
    }
}

TForm5::~TForm5()
{
    if (Form5 == this)
        Form5 = nullptr;
}

namespace {

QLineEdit* storyboardBox(QWidget* window, int number)
{
    auto* box = window->findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(number));
    Q_ASSERT(box);
    return box;
}

SpinEdit* spinEdit(QWidget* window, int number)
{
    auto* box = window->findChild<SpinEdit*>(QStringLiteral("SpinEdit%1").arg(number));
    Q_ASSERT(box);
    return box;
}

// The box's number in the work: SpinEdit1 to SpinEdit10.
std::int32_t* spinValue(EngineEditorWork& work, int number)
{
    switch (number) {
    case 1:
        return &work.hero.frameCount;
    case 2:
        return &work.enemies.frameCount;
    case 3:
        return &work.cursor.frameCount;
    case 4:
    case 5:
    case 6:
        return &work.cursorNumbers[std::size_t(number - 4)];
    default:
        return &work.weaponValues[std::size_t(number - 7)];
    }
}

// The storyboard box's text in the work: Edit1 to Edit24 the hero's, Edit25 to Edit48 the
// enemies'.
QString& storyboardText(EngineEditorWork& work, int number)
{
    return number <= EngineEditorWork::kStoryboardBoxes
               ? work.heroStoryboard[std::size_t(number - 1)]
               : work.enemyStoryboard[std::size_t(number - 1 - EngineEditorWork::kStoryboardBoxes)];
}

constexpr int kStoryboardBoxCount = 2 * EngineEditorWork::kStoryboardBoxes;
constexpr int kSpinEditCount = 10;

// The sheet's BMP copy in the project's bmp folder, as the last load showed it; nothing when
// there is no folder, no sheet, or no readable copy.
void showSheetCopy(PictureBox* imageArea, const QString& sheet)
{
    const QString folder = projectFolder();
    if (sheet.isEmpty() || folder.isEmpty()) {
        imageArea->clearPicture();
        return;
    }
    try {
        imageArea->setPicture(readBmp(spriteCopyPath(folder, spriteNameOf(sheet))));
    } catch (const KitError&) {
        imageArea->clearPicture();
    }
}

} // namespace

void TForm5::showWorkFromState()
{
    EngineEditorWork work = engineEditorState().work; // the boxes write back as they are set
    showSheetCopy(ui->Image1, work.hero.sheet);
    showSheetCopy(ui->Image2, work.enemies.sheet);
    showSheetCopy(ui->Image3, work.cursor.sheet);
    for (int number = 1; number <= kStoryboardBoxCount; ++number)
        storyboardBox(this, number)->setText(storyboardText(work, number));
    for (int number = 1; number <= kSpinEditCount; ++number)
        spinEdit(this, number)->setValue(*spinValue(work, number));
    for (int index = 0; index < EngineEditorWork::kKeyCells; ++index)
        ui->StringGrid1->setCell(keyCellColumn(index), keyCellRow(index),
                                 work.keyCells[std::size_t(index)]);
    ui->CheckBox1->setChecked(work.burstFire);
    ui->LabeledEdit2->setText(work.codeFileName);
    ui->gameNameEdit->setText(work.gameName);
    ui->gameVendorEdit->setText(work.gameVendor);
    ui->gameVersionEdit->setText(work.gameVersion);
    showIcon(work.gameIcon);
    showTitlePicture(work.titlePicture);
    ui->shrinkJarCheckBox->setChecked(work.shrinkJar);
    showShrinkChoice();
    showProjectTitle();
}

// The icon as the work keeps it; nothing when there is none or it cannot be shown any more
// (the build names the reason then).
void TForm5::showIcon(const QString& icon)
{
    try {
        if (!icon.isEmpty()) {
            ui->gameIconImage->setPicture(gameIconPicture(projectFolder(), icon));
            return;
        }
    } catch (const KitError&) {
    }
    ui->gameIconImage->clearPicture();
}

// The title's picture as the work keeps it, fitted to its box; nothing when there is none or it
// cannot be shown any more (the build names the reason then).
void TForm5::showTitlePicture(const QString& picture)
{
    try {
        if (!picture.isEmpty()) {
            ui->titlePictureImage->setPicture(
                titlePicturePreview(projectFolder(), picture, ui->titlePictureImage->size()));
            return;
        }
    } catch (const KitError&) {
    }
    ui->titlePictureImage->clearPicture();
}

// Without ProGuard the box cannot be ticked, and says why; a box the project keeps ticked stays
// enabled, so that it can be cleared.
void TForm5::showShrinkChoice()
{
    ui->shrinkJarCheckBox->setEnabled(proguardInstalled_ || ui->shrinkJarCheckBox->isChecked());
    ui->shrinkJarCheckBox->setToolTip(
        proguardInstalled_
            ? QStringLiteral("Сжать классы игры программой ProGuard: JAR меньше, игра та же")
            : QStringLiteral("ProGuard не установлен: установите пакет Debian «%1» (apt-get "
                             "install %1), чтобы сжимать JAR")
                  .arg(QLatin1String(kProguardPackage)));
}

void TForm5::showProjectTitle()
{
    setWindowTitle(projectWindowTitle(caption_, projectFolder()));
}

void TForm5::connectHandlers()
{
    // Every entry goes to the work as it is made.
    for (int number = 1; number <= kStoryboardBoxCount; ++number)
        QObject::connect(storyboardBox(this, number), &QLineEdit::textChanged, this,
                         [this, number](const QString& text) {
                             storyboardText(engineEditorState().work, number) = text;
                             showProjectTitle();
                         });
    for (int number = 1; number <= kSpinEditCount; ++number) {
        SpinEdit* box = spinEdit(this, number);
        QObject::connect(box, &QSpinBox::textChanged, this, [this, box, number] {
            *spinValue(engineEditorState().work, number) = box->typedValue();
            showProjectTitle();
        });
    }
    QObject::connect(ui->CheckBox1, &QCheckBox::toggled, this, [this](bool checked) {
        engineEditorState().work.burstFire = checked;
        showProjectTitle();
    });
    for (const auto& [box, field] :
         {std::pair{ui->LabeledEdit2, &EngineEditorWork::codeFileName},
          std::pair{ui->gameNameEdit, &EngineEditorWork::gameName},
          std::pair{ui->gameVendorEdit, &EngineEditorWork::gameVendor},
          std::pair{ui->gameVersionEdit, &EngineEditorWork::gameVersion}})
        QObject::connect(box, &QLineEdit::textChanged, this,
                         [this, field = field](const QString& text) {
                             engineEditorState().work.*field = text;
                             showProjectTitle();
                         });
    QObject::connect(ui->shrinkJarCheckBox, &QCheckBox::toggled, this, [this](bool checked) {
        engineEditorState().work.shrinkJar = checked;
        showShrinkChoice();
        showProjectTitle();
    });
    connectGuarded(ui->chooseIconButton, &QPushButton::clicked, this,
                   &TForm5::chooseIconButtonClick);
    connectGuarded(ui->clearIconButton, &QPushButton::clicked, this, &TForm5::clearIconButtonClick);
    connectGuarded(ui->chooseTitlePictureButton, &QPushButton::clicked, this,
                   &TForm5::chooseTitlePictureButtonClick);
    connectGuarded(ui->clearTitlePictureButton, &QPushButton::clicked, this,
                   &TForm5::clearTitlePictureButtonClick);
    connectGuarded(ui->saveProjectButton, &QPushButton::clicked, this,
                   &TForm5::saveProjectButtonClick);
    connectGuarded(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this), &QShortcut::activated,
                   this, &TForm5::saveProjectButtonClick);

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
    loadSpriteInto(ui->Image1, engineEditorState().work.hero);
}

void TForm5::BitBtn21Click()
{
    loadSpriteInto(ui->Image2, engineEditorState().work.enemies);
}

void TForm5::BitBtn22Click()
{
    loadSpriteInto(ui->Image3, engineEditorState().work.cursor);
}

void TForm5::loadSpriteInto(PictureBox* imageArea, SpriteWork& sprite)
{
    const QString folder = projectFolder();
    OpenDialog1->setDirectory(spriteStartFolder(folder));
    std::optional<QString> chosen;
    if (OpenDialog1->exec() == QDialog::Accepted && !OpenDialog1->selectedFiles().isEmpty())
        chosen = OpenDialog1->selectedFiles().first();
    if (const std::optional<QImage> copy = loadSprite(engineEditorState(), folder, chosen)) {
        imageArea->setPicture(*copy);
        sprite.sheet = QDir::toNativeSeparators(*chosen);
        showProjectTitle();
    }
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
    EngineEditorWork& work = engineEditorState().work;
    for (int index = 0; index < EngineEditorWork::kKeyCells; ++index)
        work.keyCells[std::size_t(index)] =
            ui->StringGrid1->cell(keyCellColumn(index), keyCellRow(index));
    showProjectTitle();
}

void TForm5::saveProjectButtonClick()
{
    saveProjectWork();
    showProjectTitle();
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
    // The file name box writes the work as it is typed; the build reads the work.
    const BuiltGame built =
        buildGameWithProgress(this, gameProjectOf(folder, engineEditorState(), linkerState()));
    QStringList lines{
        QStringLiteral("Игра собрана: %1 и %2.")
            .arg(QDir::toNativeSeparators(built.jarPath), QDir::toNativeSeparators(built.jadPath))};
    lines << QString() << budgetReport(built.budget);
    const QStringList warnings = budgetWarnings(built.budget);
    if (!warnings.isEmpty())
        lines << QString() << warnings;
    // A game some phones would not take is built all the same: the author decides.
    QMessageBox box(warnings.isEmpty() ? QMessageBox::Information : QMessageBox::Warning,
                    QApplication::applicationDisplayName(), lines.join(QLatin1Char('\n')),
                    QMessageBox::Ok, this);
    box.exec();
}

// A PNG of the project chosen with the open dialog, which starts in res; empty when the dialog
// is cancelled.
QString TForm5::chooseProjectPicture()
{
    requireProjectFolder(projectFolder());
    OpenDialog1->setDirectory(spriteStartFolder(projectFolder()));
    if (OpenDialog1->exec() != QDialog::Accepted || OpenDialog1->selectedFiles().isEmpty())
        return {};
    return OpenDialog1->selectedFiles().first();
}

void TForm5::chooseIconButtonClick()
{
    const QString chosen = chooseProjectPicture();
    if (chosen.isEmpty())
        return;
    ui->gameIconImage->setPicture(gameIconPicture(projectFolder(), chosen));
    engineEditorState().work.gameIcon = QDir::toNativeSeparators(chosen);
    showProjectTitle();
}

void TForm5::clearIconButtonClick()
{
    ui->gameIconImage->clearPicture();
    engineEditorState().work.gameIcon.clear();
    showProjectTitle();
}

void TForm5::chooseTitlePictureButtonClick()
{
    const QString chosen = chooseProjectPicture();
    if (chosen.isEmpty())
        return;
    ui->titlePictureImage->setPicture(
        titlePicturePreview(projectFolder(), chosen, ui->titlePictureImage->size()));
    engineEditorState().work.titlePicture = QDir::toNativeSeparators(chosen);
    showProjectTitle();
}

void TForm5::clearTitlePictureButtonClick()
{
    ui->titlePictureImage->clearPicture();
    engineEditorState().work.titlePicture.clear();
    showProjectTitle();
}
