#include "map_editor/map_editor_window.h"

#include "core/kit_error.h"
#include "core/level_code/level_code_generator.h"
#include "core/map_document/map_document_file.h"
#include "core/map_editor/field_size.h"
#include "core/map_editor/map_composition.h"
#include "core/map_editor/map_editor_layout.h"
#include "core/map_editor/map_zoom.h"
#include "core/map_editor/tile_sheet.h"
#include "core/project/paths.h"
#include "map_editor/map_document_commands.h"
#include "map_editor/paint_tool_icons.h"
#include "ui/fit_to_text.h"
#include "ui/guarded.h"
#include "ui/open_dialog.h"
#include "ui_map_editor_window.h"
#include "widgets/show_signal.h"
#include "widgets/zoom_wheel.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QWheelEvent>
#include <algorithm>

TForm1* Form1 = nullptr;

TForm1::TForm1() : ui(std::make_unique<Ui::TForm1>())
{
    Form1 = this;
    ui->setupUi(this);
    ui->toggleToolButton->setIcon(paintToolIcon(MapPaintTool::toggle));
    ui->brushToolButton->setIcon(paintToolIcon(MapPaintTool::brush));
    ui->rectangleFillToolButton->setIcon(paintToolIcon(MapPaintTool::rectangle));
    ui->floodFillToolButton->setIcon(paintToolIcon(MapPaintTool::flood));
    caption_ = windowTitle();
    OpenDialog1 = createOpenDialog(this);
    mapOpenDialog = createMapOpenDialog(this);
    mapSaveDialog = createMapSaveDialog(this);
    designMapCell_ = QSize(ui->DrawGrid2->cellWidth(), ui->DrawGrid2->cellHeight());
    designCanvasSize_ = ui->Image3->size();
    // The map grid keeps no picture of its own: it draws the cells in view from the state.
    ui->DrawGrid2->setCellSource({});
    createHistoryButtons();
    connectHandlers();
    for (QWidget* page : {ui->TabSheet1, ui->TabSheet2, ui->TabSheet3, ui->TabSheet4})
        page->installEventFilter(this);
    ui->markupCanvasScroll->viewport()->installEventFilter(this);
    ui->mapGridScroll->viewport()->installEventFilter(this);
    ui->DrawGrid2->setZoom(mapEditorZoom().grid);
    ui->Image3->setZoom(mapEditorZoom().canvas);
    // The canvas's picture is the part its area shows: nothing need be painted under it.
    ui->Image3->setAttribute(Qt::WA_OpaquePaintEvent);
    FormCreate();
    showWorkFromState();
    // The window opens maximised; the sizes FormCreate gave its controls stay as they are.
    setWindowState(windowState() | Qt::WindowMaximized);
    fitControlsToText(this);
    keepControlsInReach();
}

TForm1::~TForm1()
{
    // A stroke under way is kept as a step while the window can still record it.
    ui->DrawGrid2->setCellDragHandler({});
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::connectHandlers()
{
    connectGuarded(ui->BitBtn4, &QPushButton::clicked, this, &TForm1::BitBtn4Click);
    connectGuarded(ui->BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    connectGuarded(ui->BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
    connectGuarded(ui->BitBtn3, &QPushButton::clicked, this, &TForm1::BitBtn3Click);
    const auto pick = [this](int column, int row) { DrawGrid1SelectCell(column, row); };
    ui->DrawGrid1->setSelectCellHandler(pick);
    ui->DrawGrid3->setSelectCellHandler(pick);
    ui->DrawGrid2->setSelectCellHandler(
        [this](int column, int row) { DrawGrid2SelectCell(column, row); });
    for (QAbstractButton* tool : ui->paintToolGroup->buttons())
        connectGuarded(tool, &QAbstractButton::toggled, this, &TForm1::paintToolClick);
    connectGuarded(showSignalOf(ui->TabSheet1), &ShowSignal::shown, this, &TForm1::TabSheet1Show);
    connectGuarded(showSignalOf(ui->TabSheet2), &ShowSignal::shown, this, &TForm1::TabSheet2Show);
    connectGuarded(showSignalOf(ui->TabSheet3), &ShowSignal::shown, this, &TForm1::TabSheet3Show);
    connectGuarded(ui->Image3, &PictureBox::mousePressed, this, &TForm1::Image3MouseDown);
    connectGuarded(ui->Image3, &PictureBox::mouseReleased, this, &TForm1::Image3MouseUp);
    connectGuarded(ui->DrawGrid2, &DrawGrid::zoomWheeled, this, &TForm1::DrawGrid2ZoomWheel);
    connectGuarded(ui->Image3, &PictureBox::zoomWheeled, this, &TForm1::Image3ZoomWheel);
    // The canvas draws the part that comes into view.
    for (QScrollBar* bar : {ui->markupCanvasScroll->horizontalScrollBar(),
                            ui->markupCanvasScroll->verticalScrollBar()})
        connectGuarded(bar, &QScrollBar::valueChanged, this, &TForm1::showCanvasPartInView);
    connectGuarded(ui->BitBtn5, &QPushButton::clicked, this, &TForm1::BitBtn5Click);
    connectGuarded(ui->BitBtn7, &QPushButton::clicked, this, &TForm1::BitBtn7Click);
    connectGuarded(ui->BitBtn6, &QPushButton::clicked, this, &TForm1::BitBtn6Click);
    connectGuarded(ui->Edit1, &QLineEdit::textEdited, this, &TForm1::Edit1Change);
    connectGuarded(ui->openMapButton, &QPushButton::clicked, this, &TForm1::openMapButtonClick);
    connectGuarded(ui->newMapButton, &QPushButton::clicked, this, &TForm1::newMapButtonClick);
    connectGuarded(ui->saveMapButton, &QPushButton::clicked, this, &TForm1::saveMapButtonClick);
    connectGuarded(ui->saveMapAsButton, &QPushButton::clicked, this, &TForm1::saveMapAsButtonClick);
    // The document commands' keys work on every tab.
    const auto shortcut = [this](QKeyCombination keys, void (TForm1::*handler)()) {
        connectGuarded(new QShortcut(QKeySequence(keys), this), &QShortcut::activated, this,
                       handler);
    };
    shortcut(Qt::CTRL | Qt::Key_O, &TForm1::openMapButtonClick);
    shortcut(Qt::CTRL | Qt::Key_N, &TForm1::newMapButtonClick);
    shortcut(Qt::CTRL | Qt::Key_S, &TForm1::saveMapButtonClick);
    shortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_S, &TForm1::saveMapAsButtonClick);
    shortcut(Qt::CTRL | Qt::Key_Z, &TForm1::undoClick);
    shortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_Z, &TForm1::redoClick);
    shortcut(Qt::CTRL | Qt::Key_Y, &TForm1::redoClick);
    shortcut(Qt::CTRL | Qt::Key_Plus, &TForm1::zoomInClick);
    shortcut(Qt::CTRL | Qt::Key_Equal, &TForm1::zoomInClick); // plus without Shift
    shortcut(Qt::CTRL | Qt::Key_Minus, &TForm1::zoomOutClick);
    shortcut(Qt::CTRL | Qt::Key_0, &TForm1::zoomResetClick);
}

void TForm1::FormCreate()
{
    mapEditorState().markFontSize = 10;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const MapEditorGeometry geometry = mapEditorGeometry(
        screen ? screen->size() : size(), ui->StatusBar1->height(), ui->GroupBox2->width());
    // The controls take their sizes from the screen's; the window itself, restored from
    // maximised, fills the screen's available area with its frame, so that its title bar and
    // close box stay in reach. (The position of a window is that of its frame.)
    const QRect available = screen ? screen->availableGeometry() : geometry.window;
    resize(available.marginsRemoved(windowFrameMargins()).size());
    move(available.topLeft());
    ui->PageControl1->setGeometry(geometry.pageControl);
    ui->DrawGrid2->resize(geometry.mapGrid.size());
    mapGridSize_ = geometry.mapGrid.size();
    mapGridPlace_ = geometry.mapGrid;
    // The canvas keeps its place and shows in an area that ends where the map grid's does.
    canvasAreaPlace_ = QRect(ui->markupCanvasScroll->pos(), mapGridPlace_.bottomRight());
    placeScrollAreas();
}

// The map grid's area is the place and size the creation gave the grid, and the grid fills
// it. The page control may reach past the window's edge, and the area past the page's: a map
// larger than the area scrolls in the part of the area that the page shows, so that its scroll
// bars show whole; so does the canvas, always.
void TForm1::placeScrollAreas()
{
    const QRect shownGridPlace = mapGridPlace_ & shownPartOf(ui->TabSheet2);
    const QSize cells = ui->DrawGrid2->minimumSize();
    const bool cellsShow =
        cells.width() <= shownGridPlace.width() && cells.height() <= shownGridPlace.height();
    ui->mapGridScroll->setGeometry(cellsShow ? mapGridPlace_ : shownGridPlace);
    ui->markupCanvasScroll->setGeometry(canvasAreaPlace_ & shownPartOf(ui->TabSheet3));
}

// The part of a page that the window shows above its status bar, in the page's coordinates.
QRect TForm1::shownPartOf(const QWidget* page) const
{
    const QSize aboveStatusBar(width(), height() - ui->StatusBar1->height());
    return page->rect() & QRect(page->mapFrom(this, QPoint(0, 0)), aboveStatusBar);
}

// The window is never made smaller than what shows every control of every tab above the status
// bar, where the author reaches it; the scroll areas take what is left. Only a src folder named
// at a length past the screen's available area is cut at the window's edge.
void TForm1::keepControlsInReach()
{
    QRect reach;
    for (const QWidget* page : {ui->TabSheet1, ui->TabSheet2, ui->TabSheet3, ui->TabSheet4})
        for (const QWidget* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!qobject_cast<const QScrollArea*>(control))
                reach |= QRect(control->mapTo(this, QPoint(0, 0)), control->size());
    QSize least(reach.right() + 1, reach.bottom() + 1 + ui->StatusBar1->height());
    if (const QScreen* shownOn = screen())
        least = least.boundedTo(
            shownOn->availableGeometry().marginsRemoved(windowFrameMargins()).size());
    setMinimumSize(least);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // A page gets its size when the page control is laid out, before it first shows.
    if (event->type() == QEvent::Resize && watched->parent() == ui->TabSheet1->parent()) {
        placeScrollAreas();
        keepControlsInReach();
    }
    if (event->type() == QEvent::Resize && watched == ui->markupCanvasScroll->viewport())
        showCanvasPartInView();
    if (event->type() == QEvent::Wheel && (watched == ui->mapGridScroll->viewport() ||
                                           watched == ui->markupCanvasScroll->viewport())) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers().testFlag(Qt::ControlModifier)) {
            const bool onGrid = watched == ui->mapGridScroll->viewport();
            if (const int turn = zoomWheelTurn(*wheel))
                runGuarded([&] { zoomTab(onGrid, turn > 0 ? zoomedIn : zoomedOut); });
            return true; // Ctrl+wheel zooms, it does not scroll
        }
    }
    return KitWindow::eventFilter(watched, event);
}

void TForm1::showWorkFromState()
{
    const MapEditorState& state = mapEditorState();
    if (state.sheetPicture)
        ui->Image1->setPicture(*state.sheetPicture);
    else
        ui->Image1->clearPicture();
    ui->Image1->update();
    ui->SpinEdit1->setValue(state.splitColumns);
    ui->SpinEdit2->setValue(state.splitRows);
    ui->SpinEdit3->setValue(state.requestedFieldWidth);
    ui->SpinEdit4->setValue(state.requestedFieldHeight);
    ui->Edit1->setText(state.levelName);
    showLevelFolder();

    const QSize mapCell =
        state.tileCount > 0 ? QSize(state.tileWidth, state.tileHeight) : designMapCell_;
    ui->DrawGrid2->setCellWidth(mapCell.width());
    ui->DrawGrid2->setCellHeight(mapCell.height());
    if (const std::optional<FieldSize> size = definedFieldSize(state)) {
        showFieldSize(*size);
    } else {
        ui->Label6->clear();
        ui->Label8->clear();
        ui->DrawGrid2->setColumnCount(state.mapColumns);
        ui->DrawGrid2->setRowCount(state.mapRows);
        fitMapGridToItsCells();
        markupCanvasSize_ = QSize();
        showCanvasSize(designCanvasSize_);
    }
    showDocumentTitle();

    for (PictureBox* preview : {ui->Image2, ui->Image4}) {
        preview->clearPicture();
        paintPreview(preview, state.selectedTile);
    }
    for (DrawGrid* grid : {ui->DrawGrid1, ui->DrawGrid3, ui->DrawGrid2})
        grid->clearSurface();
    // A window not yet on screen paints its tab when it shows.
    if (!isVisible())
        return;
    const QWidget* inFront = ui->PageControl1->currentWidget();
    if (inFront == ui->TabSheet1)
        TabSheet1Show();
    else if (inFront == ui->TabSheet2)
        TabSheet2Show();
    else if (inFront == ui->TabSheet3)
        TabSheet3Show();
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    KitWindow::resizeEvent(event);
    // The status bar keeps to the bottom edge and the scroll areas to what the window shows;
    // nothing else follows the window's size.
    const int barHeight = ui->StatusBar1->height();
    ui->StatusBar1->setGeometry(0, height() - barHeight, width(), barHeight);
    placeScrollAreas();
}

void TForm1::BitBtn4Click()
{
    OpenDialog1->setDirectory(QDir::current().absoluteFilePath(tileSheetStartFolder()));
    offerFileKinds(OpenDialog1, {KitFileKind::pngImage});
    if (OpenDialog1->exec() != QDialog::Accepted)
        return;
    const QStringList chosen = OpenDialog1->selectedFiles();
    if (chosen.isEmpty())
        return;
    mapEditHistory().record(QStringLiteral("загрузка листа тайлов"), [&] {
        ui->Image1->setPicture(loadTileSheet(mapEditorState(), chosen.first()));
    });
    ui->Image1->update();
    showLevelFolder();
    showDocumentTitle();
}

void TForm1::BitBtn1Click()
{
    MapEditorState& state = mapEditorState();
    const int columns = ui->SpinEdit1->typedValue();
    const int rows = ui->SpinEdit2->typedValue();
    mapEditHistory().record(QStringLiteral("разбиение"),
                            [&] { splitTileSheet(state, columns, rows); });
    ui->DrawGrid2->setCellWidth(state.tileWidth);
    ui->DrawGrid2->setCellHeight(state.tileHeight);
    fitMapGridToItsCells();
    ui->DrawGrid1->clearSurface();
    fillPalettes(false);
    ui->StatusBar1->showMessage(
        splitFitWarning(state.tileSheet->size(), columns, rows, state.tileWidth, state.tileHeight));
    showDocumentTitle();
}

void TForm1::fillPalettes(bool paintBoth)
{
    MapEditorState& state = mapEditorState();
    const QImage& sheet = sheetPicture();
    for (int tile = 1; tile <= state.tileCount; ++tile) {
        const PaletteCell cell = paletteCellOf(tile);
        if (cell.column >= kPaletteColumns)
            break;
        paintTile(ui->DrawGrid1, cell.column, cell.row, sheet, tile);
        if (paintBoth)
            paintTile(ui->DrawGrid3, cell.column, cell.row, sheet, tile);
    }
    recordPaletteCells(state);
}

const QImage& TForm1::sheetPicture()
{
    if (!ui->Image1->hasPicture()) {
        ui->Image1->ensurePicture();
        ui->Image1->update();
    }
    return ui->Image1->picture();
}

void TForm1::DrawGrid1SelectCell(int column, int row)
{
    const int tile = pickPaletteTile(mapEditorState(), column, row);
    paintPreview(ui->Image2, tile);
    paintPreview(ui->Image4, tile);
}

void TForm1::DrawGrid2SelectCell(int column, int row)
{
    mapEditHistory().record(paintedCellsStepText(1),
                            [&] { toggleMapCell(mapEditorState(), column, row); });
    ui->DrawGrid2->updateCell(column, row);
    showDocumentTitle();
}

// The toggle is the grid's select handler, so a press with it is as it always was; the other
// tools take the grid's presses, drags and releases instead, and the keys still toggle.
void TForm1::paintToolClick()
{
    if (paintTool() == MapPaintTool::toggle)
        ui->DrawGrid2->setCellDragHandler({});
    else
        ui->DrawGrid2->setCellDragHandler([this](DrawGrid::CellDrag phase, QPoint cell) {
            runGuarded([&] { DrawGrid2CellDrag(phase, cell); });
        });
}

MapPaintTool TForm1::paintTool() const
{
    if (ui->brushToolButton->isChecked())
        return MapPaintTool::brush;
    if (ui->rectangleFillToolButton->isChecked())
        return MapPaintTool::rectangle;
    if (ui->floodFillToolButton->isChecked())
        return MapPaintTool::flood;
    return MapPaintTool::toggle;
}

// A tool paints as the mouse goes; its whole press, from press to release, is one step. With no
// tile to paint a press starts nothing.
void TForm1::DrawGrid2CellDrag(DrawGrid::CellDrag phase, QPoint cell)
{
    DrawGrid* grid = ui->DrawGrid2;
    if (phase == DrawGrid::CellDrag::press) {
        finishPaintStroke();
        paintStroke_ = MapPaintStroke::start(mapEditorState(), paintTool(),
                                             QSize(grid->columnCount(), grid->rowCount()), cell);
        if (!paintStroke_)
            return;
        grid->setCellFrame(paintStroke_->shownRectangle());
        grid->updateCells(paintStroke_->paintedCells());
        return;
    }
    if (!paintStroke_)
        return;
    grid->updateCells(paintStroke_->moveTo(cell));
    grid->setCellFrame(paintStroke_->shownRectangle());
    if (phase == DrawGrid::CellDrag::release)
        finishPaintStroke();
}

void TForm1::finishPaintStroke()
{
    if (!paintStroke_)
        return;
    const MapPaintStroke::Result painted = paintStroke_->finish();
    paintStroke_.reset();
    ui->DrawGrid2->setCellFrame({});
    mapEditHistory().record(painted.stepText, [&] { mapEditorState().mapCells = painted.cells; });
    ui->DrawGrid2->updateCells(painted.changedCells);
    showDocumentTitle();
}

void TForm1::BitBtn2Click()
{
    mapEditHistory().record(QStringLiteral("очистка карты"), [this] {
        clearMap(mapEditorState(), ui->DrawGrid2->columnCount(), ui->DrawGrid2->rowCount());
    });
    ui->DrawGrid2->update();
    showDocumentTitle();
}

void TForm1::BitBtn3Click()
{
    FieldSize size;
    mapEditHistory().record(QStringLiteral("размер поля"), [&] {
        size = defineFieldSize(mapEditorState(), ui->SpinEdit1->typedValue(),
                               ui->SpinEdit2->typedValue(), mapGridSize_,
                               QSize(ui->SpinEdit3->typedValue(), ui->SpinEdit4->typedValue()));
    });
    showFieldSize(size);
    showDocumentTitle();
}

void TForm1::showFieldSize(const FieldSize& size)
{
    ui->Label6->setText(maxFieldText(size));
    ui->Label8->setText(realFieldText(size));
    ui->DrawGrid2->setColumnCount(size.gridColumns);
    ui->DrawGrid2->setRowCount(size.gridRows);
    fitMapGridToItsCells();
    markupCanvasSize_ = size.canvas();
    showCanvasSize(size.canvas());
}

// The grid is at least as large as its cells, so that every cell shows, scrolled to where the
// area is too small; otherwise it fills its area.
void TForm1::fitMapGridToItsCells()
{
    DrawGrid* grid = ui->DrawGrid2;
    grid->setMinimumSize(shownSize(grid->cellsSize(), grid->zoom()));
    placeScrollAreas();
    ui->mapGridScroll->setWidgetResizable(true); // lays the grid out in its area again
}

void TForm1::TabSheet1Show()
{
    fillPalettes(true);
}

void TForm1::TabSheet2Show()
{
    fillPalettes(true);
    redrawMap();
}

// The map grid draws the cells in view from the state at each paint; it is told again of the
// sheet and its tiles, which a load or a split changes.
void TForm1::redrawMap()
{
    ui->DrawGrid2->setCellSource({sheetPicture(), tileSourceRects(mapEditorState()),
                                  [](int column, int row) -> std::int32_t {
                                      if (column >= kTableSize || row >= kTableSize)
                                          return -1;
                                      return mapEditorState().mapCells[column][row];
                                  }});
}

void TForm1::paintTile(DrawGrid* grid, int column, int row, const QImage& sheet, int tile)
{
    const QRect source = tileSourceRect(mapEditorState(), tile);
    if (!source.isEmpty())
        grid->paintCell(column, row, sheet, source);
}

void TForm1::paintPreview(PictureBox* preview, int tile)
{
    const QRect source = tileSourceRect(mapEditorState(), tile);
    if (source.isEmpty())
        return;
    const QImage& sheet = sheetPicture();
    QImage& picture = preview->ensurePicture();
    {
        QPainter painter(&picture);
        painter.drawImage(QRectF(picture.rect()), sheet, QRectF(source));
    }
    preview->update();
}

void TForm1::TabSheet3Show()
{
    pereris();
}

// The canvas holds a picture of the part its area shows only, drawn anew when it scrolls.
void TForm1::showCanvasPartInView()
{
    if (ui->Image3->hasPicture())
        pereris();
}

void TForm1::pereris()
{
    const QWidget* view = ui->markupCanvasScroll->viewport();
    const QRect shown = mapPixelsShownIn(
        QRect(ui->Image3->mapFrom(view, QPoint(0, 0)), view->size()), ui->Image3->zoom());
    QImage picture = ui->Image3->takePicture();
    markupPainter_.repaint(
        picture, canvasSize_, shown, mapEditorState(),
        MarkupMap{sheetPicture(), ui->DrawGrid2->columnCount(), ui->DrawGrid2->rowCount()});
    const QPoint origin = (shown & QRect(QPoint(0, 0), canvasSize_)).topLeft();
    ui->Image3->setPicture(std::move(picture), origin);
}

MarkupMode TForm1::markupMode() const
{
    const QAbstractButton* down = ui->markupModeGroup->checkedButton();
    return down ? markupModeOfButton(down->objectName()) : MarkupMode();
}

// A press that did nothing says why in the status bar; the next one that does takes it away.
void TForm1::showCanvasNotice(const QString& notice)
{
    if (!notice.isEmpty())
        ui->StatusBar1->showMessage(notice);
    else if (!canvasNotice_.isEmpty() && ui->StatusBar1->currentMessage() == canvasNotice_)
        ui->StatusBar1->clearMessage();
    canvasNotice_ = notice;
}

void TForm1::showOnCanvas(const MarkupDrawing& drawing)
{
    if (drawing.repaint)
        pereris();
    if (drawing.pressMark || drawing.rectangle || drawing.label) {
        if (!ui->Image3->hasPicture())
            pereris();
        drawMarks(ui->Image3->ensurePicture(), drawing, mapEditorState().markFontSize,
                  ui->Image3->pictureOrigin());
        ui->Image3->update();
    }
}

void TForm1::Image3MouseDown(int x, int y)
{
    const MarkupMode mode = markupMode();
    MarkupDrawing drawing;
    mapEditHistory().record(markupStepText(mapEditorState(), mode, {x, y}), [&] {
        drawing = pressOnCanvas(mapEditorState(), mode, {x, y});
    });
    showCanvasNotice(drawing.notice);
    showOnCanvas(drawing);
    showDocumentTitle();
}

void TForm1::Image3MouseUp(int x, int y)
{
    try {
        const MarkupMode mode = markupMode();
        MarkupDrawing drawing;
        mapEditHistory().record(markupStepText(mapEditorState(), mode, {x, y}), [&] {
            drawing = releaseOnCanvas(mapEditorState(), mode, {x, y});
        });
        showOnCanvas(drawing);
    } catch (const KitError&) {
        pereris(); // a refused mark leaves no trace of its press on the canvas
        throw;
    }
    showDocumentTitle();
}

void TForm1::BitBtn5Click()
{
    removeLastMarkClick(MarkKind::obstacle);
}

void TForm1::BitBtn7Click()
{
    removeLastMarkClick(MarkKind::guard);
}

void TForm1::removeLastMarkClick(MarkKind kind)
{
    mapEditHistory().record(QString::fromUtf16(markKindInfo(kind).removalStep),
                            [kind] { removeLastMark(mapEditorState(), kind); });
    pereris();
    showDocumentTitle();
}

void TForm1::BitBtn6Click()
{
    // The map's size is the state's, as "определить" left it: the grid shows the same.
    MapEditorState& state = mapEditorState();
    ui->StatusBar1->clearMessage(); // a failed run tells nothing of an earlier one's files
    const LevelFiles files =
        generateLevelCode(state.levelName, state.mapColumns, state.mapRows, state);
    const QString warning = generatedLevelWarning(state, state.mapColumns, state.mapRows);
    ui->StatusBar1->showMessage(writtenFilesText(files) +
                                (warning.isEmpty() ? QString() : QStringLiteral(". ") + warning));
}

void TForm1::Edit1Change(const QString& text)
{
    mapEditorState().levelName = text;
    showDocumentTitle();
}

void TForm1::openMapButtonClick()
{
    ui->DrawGrid2->endDrag(); // a stroke under way is one step first
    // Work with unsaved changes is saved or let go first, as the author answers.
    const bool mayReplace = mayLeaveMapWork(this, mapSaveDialog);
    showDocumentTitle();
    if (!mayReplace)
        return;
    const QString path = chooseMapDocument(mapOpenDialog);
    if (!path.isEmpty())
        openMapDocumentFile(path);
}

void TForm1::openMapDocumentFile(const QString& path)
{
    ui->StatusBar1->clearMessage();
    QString noCopy;
    mapEditHistory().recordOpening(QStringLiteral("открытие карты"),
                                   [&] { noCopy = openMapDocument(mapEditorState(), path); });
    showWorkFromState();
    QString opened = QStringLiteral("Открыта карта %1").arg(QDir::toNativeSeparators(path));
    if (!noCopy.isEmpty())
        opened += QStringLiteral(". Копия BMP не сделана: ") + noCopy;
    ui->StatusBar1->showMessage(opened);
}

void TForm1::newMapButtonClick()
{
    ui->DrawGrid2->endDrag(); // a stroke under way is one step first
    // Work with unsaved changes is saved or let go first, as the author answers.
    const bool mayReplace = mayLeaveMapWork(this, mapSaveDialog);
    showDocumentTitle();
    if (!mayReplace)
        return;
    ui->StatusBar1->clearMessage();
    mapEditHistory().recordOpening(QStringLiteral("новая карта"),
                                   [] { startNewMap(mapEditorState()); });
    showWorkFromState();
}

void TForm1::saveMapButtonClick()
{
    ui->DrawGrid2->endDrag();
    if (saveMapWork(mapSaveDialog))
        showSaved();
}

void TForm1::saveMapAsButtonClick()
{
    ui->DrawGrid2->endDrag();
    if (saveMapWorkAs(mapSaveDialog))
        showSaved();
}

void TForm1::showSaved()
{
    showDocumentTitle();
    savedMessage_ = QStringLiteral("Карта сохранена в %1")
                        .arg(QDir::toNativeSeparators(mapEditorState().documentPath));
    ui->StatusBar1->showMessage(savedMessage_);
}

void TForm1::showDocumentTitle()
{
    setWindowTitle(mapEditorTitle(caption_, mapEditorState()));
    showHistorySteps();
    forgetSavedMessage();
}

// "Карта сохранена …" holds only while the work is the one saved: the next change clears it.
void TForm1::forgetSavedMessage()
{
    if (savedMessage_.isEmpty())
        return;
    if (ui->StatusBar1->currentMessage() != savedMessage_)
        savedMessage_.clear();
    else if (hasUnsavedMapChanges(mapEditorState())) {
        ui->StatusBar1->clearMessage();
        savedMessage_.clear();
    }
}

// ---- Undo and redo ----------------------------------------------------------------------

// The buttons in the status bar name the step they would undo or redo.
void TForm1::createHistoryButtons()
{
    undoButton_ = new QPushButton(ui->StatusBar1);
    undoButton_->setObjectName(QStringLiteral("undoButton"));
    redoButton_ = new QPushButton(ui->StatusBar1);
    redoButton_->setObjectName(QStringLiteral("redoButton"));
    for (QPushButton* button : {undoButton_, redoButton_}) {
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        ui->StatusBar1->addPermanentWidget(button);
    }
    connectGuarded(undoButton_, &QPushButton::clicked, this, &TForm1::undoClick);
    connectGuarded(redoButton_, &QPushButton::clicked, this, &TForm1::redoClick);
}

void TForm1::showHistorySteps()
{
    const MapEditHistory& history = mapEditHistory();
    const auto named = [](const QString& verb, const QString& step) {
        return step.isEmpty() ? verb : QStringLiteral("%1: %2").arg(verb, step);
    };
    undoButton_->setText(named(QStringLiteral("Отменить"), history.undoText()));
    undoButton_->setEnabled(history.canUndo());
    redoButton_->setText(named(QStringLiteral("Вернуть"), history.redoText()));
    redoButton_->setEnabled(history.canRedo());
}

void TForm1::undoClick()
{
    ui->DrawGrid2->endDrag();
    if (!mapEditHistory().canUndo())
        return;
    mapEditHistory().undo();
    showWorkFromState();
}

void TForm1::redoClick()
{
    ui->DrawGrid2->endDrag();
    if (!mapEditHistory().canRedo())
        return;
    mapEditHistory().redo();
    showWorkFromState();
}

// The src folder that the generator writes into, on the generator tab, at its whole length.
void TForm1::showLevelFolder()
{
    ui->levelFolderLabel->setText(levelFolderText(mapEditorState().projectRoot));
    ui->levelFolderLabel->resize(
        std::max(ui->levelFolderLabel->width(), ui->levelFolderLabel->sizeHint().width()),
        ui->levelFolderLabel->height());
    keepControlsInReach();
}

// ---- Zoom -------------------------------------------------------------------------------

// The composition grid and the markup canvas zoom each on their own; the zoom of each stays
// for the whole run (mapEditorZoom).
void TForm1::zoomTab(bool grid, int (*next)(int))
{
    MapEditorZoom& zoom = mapEditorZoom();
    if (grid) {
        zoom.grid = next(zoom.grid);
        ui->DrawGrid2->setZoom(zoom.grid);
        fitMapGridToItsCells();
    } else {
        zoom.canvas = next(zoom.canvas);
        ui->Image3->setZoom(zoom.canvas);
        showCanvasSize(canvasSize_);
        pereris();
    }
    ui->StatusBar1->showMessage(QStringLiteral("Масштаб %1%").arg(grid ? zoom.grid : zoom.canvas));
}

// The keys zoom the tab in front, if it shows the grid or the canvas.
void TForm1::zoomInFront(int (*next)(int))
{
    const QWidget* inFront = ui->PageControl1->currentWidget();
    if (inFront == ui->TabSheet2 || inFront == ui->TabSheet3)
        zoomTab(inFront == ui->TabSheet2, next);
}

void TForm1::DrawGrid2ZoomWheel(int direction)
{
    zoomTab(true, direction > 0 ? zoomedIn : zoomedOut);
}

void TForm1::Image3ZoomWheel(int direction)
{
    zoomTab(false, direction > 0 ? zoomedIn : zoomedOut);
}

void TForm1::zoomInClick()
{
    zoomInFront(zoomedIn);
}

void TForm1::zoomOutClick()
{
    zoomInFront(zoomedOut);
}

void TForm1::zoomResetClick()
{
    zoomInFront([](int) { return kNoZoom; });
}

void TForm1::showCanvasSize(QSize size)
{
    canvasSize_ = size;
    ui->Image3->resize(shownSize(size, ui->Image3->zoom()));
}
