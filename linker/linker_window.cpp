#include "linker/linker_window.h"

#include "core/linker/linker_state.h"
#include "core/linker/source_listing.h"
#include "core/linker/transition_table.h"
#include "core/project_document/project_document.h"
#include "ui/fit_to_text.h"
#include "ui/guarded.h"
#include "ui/project_document_commands.h"
#include "ui/project_folder.h"
#include "ui_linker_window.h"
#include "widgets/show_signal.h"

#include <QLineEdit>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <array>
#include <optional>

TForm3* Form3 = nullptr;

namespace {

// The entries of the three lists are 13 pixels high, whatever the style would make them.
class FixedHeightEntries : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), entryHeight};
    }

    static constexpr int entryHeight = 13;
};

// The transition table's columns: the empty fixed one, from stage, condition, to stage.
constexpr std::array<int, transition_table::columnCount> transitionColumnWidths{50, 104, 90, 108};

std::optional<int> selectedRow(const QListWidget* list)
{
    const QModelIndexList selected = list->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return std::nullopt;
    return selected.first().row();
}

std::optional<QString> selectedEntry(const QListWidget* list)
{
    const std::optional<int> row = selectedRow(list);
    if (!row)
        return std::nullopt;
    return list->item(*row)->text();
}

} // namespace

TForm3::TForm3() : ui(std::make_unique<Ui::TForm3>())
{
    Form3 = this;
    ui->setupUi(this);
    move(17, 111); // a design gives a window its size only
    for (QListWidget* list : {ui->ListBox1, ui->ListBox2, ui->ListBox3})
        list->setItemDelegate(new FixedHeightEntries(list));
    for (int column = 0; column < transition_table::columnCount; ++column)
        ui->StringGrid1->setColumnWidth(column, transitionColumnWidths[column]);
    // The table keeps its designed columns whatever a stage is named: a longer name shows
    // shortened, so that the table never grows under the condition keypad or past the page.
    ui->StringGrid1->setKeepsColumnWidths(true);
    caption_ = windowTitle();
    connectHandlers();
    FormCreate();
    showWorkFromState();
    fitControlsToText(this);
}

TForm3::~TForm3()
{
    if (Form3 == this)
        Form3 = nullptr;
}

void TForm3::connectHandlers()
{
    connectGuarded(ui->BitBtn1, &QPushButton::clicked, this, &TForm3::BitBtn1Click);
    connectGuarded(ui->SpeedButton2, &QToolButton::clicked, this, &TForm3::SpeedButton2Click);
    connectGuarded(ui->SpeedButton5, &QToolButton::clicked, this, &TForm3::SpeedButton5Click);
    connectGuarded(ui->BitBtn2, &QPushButton::clicked, this, &TForm3::BitBtn2Click);
    connectGuarded(showSignalOf(ui->TabSheet2), &ShowSignal::shown, this, &TForm3::TabSheet2Show);
    QObject::connect(ui->LabeledEdit1, &QLineEdit::textChanged, this, [this](const QString& text) {
        linkerState().work.firstStage = text;
        showProjectTitle();
    });
    connectGuarded(ui->saveProjectButton, &QPushButton::clicked, this,
                   &TForm3::saveProjectButtonClick);
    connectGuarded(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this), &QShortcut::activated,
                   this, &TForm3::saveProjectButtonClick);
    ui->StringGrid1->setSelectCellHandler(
        [this](int column, int row) { StringGrid1SelectCell(column, row); });
    ui->StringGrid2->setSelectCellHandler(
        [this](int column, int row) { StringGrid2SelectCell(column, row); });
}

void TForm3::FormCreate()
{
    for (int column = 1; column < transition_table::columnCount; ++column)
        ui->StringGrid1->setCell(column, 0, transitionHeader(column));
    for (int row = 0; row < condition_keypad::rowCount; ++row)
        for (int column = 0; column < condition_keypad::columnCount; ++column)
            ui->StringGrid2->setCell(column, row, keypadCondition(column, row));
}

void TForm3::showWorkFromState()
{
    const LinkerState& state = linkerState();
    const LinkerWork work = state.work; // the first stage's box writes back as it is set
    ui->ListBox1->clear();
    ui->ListBox1->addItems(state.sourceEntries);
    ui->ListBox2->clear();
    ui->ListBox2->addItems(work.stages);
    ui->LabeledEdit1->setText(work.firstStage);
    for (int row = 0; row < LinkerWork::kTransitionRows; ++row)
        for (int cell = 0; cell < LinkerWork::kTransitionCells; ++cell)
            ui->StringGrid1->setCell(1 + cell, 1 + row,
                                     work.transitions[std::size_t(row)][std::size_t(cell)]);
    showProjectTitle();
}

void TForm3::showProjectTitle()
{
    setWindowTitle(projectWindowTitle(caption_, projectFolder()));
}

void TForm3::BitBtn1Click()
{
    const QStringList entries = listSourceEntries(linkerState(), projectFolder());
    linkerState().sourceEntries = entries;
    ui->ListBox1->clear();
    ui->ListBox1->addItems(entries);
}

void TForm3::SpeedButton2Click()
{
    const QString stage = chosenSourceEntry(selectedEntry(ui->ListBox1));
    ui->ListBox2->addItem(stage);
    linkerState().work.stages.append(stage);
    showProjectTitle();
}

void TForm3::SpeedButton5Click()
{
    QListWidget* stages = ui->ListBox2;
    if (const std::optional<int> row = selectedRow(stages)) {
        delete stages->takeItem(*row);
        linkerState().work.stages.removeAt(*row);
        showProjectTitle();
    }
    // The first stage is selected afterwards, whichever one went.
    if (stages->count() > 0)
        stages->setCurrentRow(0);
}

void TForm3::BitBtn2Click()
{
    ui->LabeledEdit1->setText(chosenSourceEntry(selectedEntry(ui->ListBox1)));
}

void TForm3::TabSheet2Show()
{
    QListWidget* choice = ui->ListBox3;
    choice->clear();
    for (int row = 0; row < ui->ListBox2->count(); ++row)
        choice->addItem(ui->ListBox2->item(row)->text());
}

void TForm3::StringGrid1SelectCell(int column, int row)
{
    StringGrid* table = ui->StringGrid1;
    table->setCell(column, row,
                   toggledTransitionCell(column, table->cell(column, row),
                                         linkerState().selectedCondition,
                                         selectedEntry(ui->ListBox3)));
    if (row >= 1 && row <= LinkerWork::kTransitionRows && column >= 1 &&
        column <= LinkerWork::kTransitionCells) {
        linkerState().work.transitions[std::size_t(row - 1)][std::size_t(column - 1)] =
            table->cell(column, row);
        showProjectTitle();
    }
}

void TForm3::saveProjectButtonClick()
{
    saveProjectWork();
    showProjectTitle();
}

void TForm3::StringGrid2SelectCell(int column, int row)
{
    linkerState().selectedCondition = ui->StringGrid2->cell(column, row);
}
