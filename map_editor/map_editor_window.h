#pragma once

#include "core/map_editor/field_size.h"
#include "core/map_editor/map_paint_tools.h"
#include "core/map_editor/markup.h"
#include "core/map_editor/markup_painter.h"
#include "ui/kit_window.h"
#include "widgets/draw_grid.h"

#include <QImage>
#include <QSize>
#include <memory>

class PictureBox;
class QFileDialog;
class QPushButton;

namespace Ui {
class TForm1;
}

// The map editor: tile sheet load and split, the palettes, the map grid and the field size.
// Its working data lives in mapEditorState(); the window holds only what its controls show.
class TForm1 : public KitWindow
{
    Q_OBJECT

public:
    TForm1();
    ~TForm1() override;

    // Creation: the geometry from the screen's size and the canvas labels' font size.
    void FormCreate();

    // Shows the work held in the map editor's state as it was left: the sheet picture, the
    // split counts, the field size asked for with its labels, the map grid's counts and cell
    // size, the markup canvas's size and the picked tile's previews; a window on screen also
    // paints its tab in front again (palettes, map or canvas). A new window runs it at
    // creation.
    void showWorkFromState();

    void BitBtn4Click();                           // "загрузить": load a tile sheet
    void BitBtn1Click();                           // "разбить": split it into tiles
    void DrawGrid1SelectCell(int column, int row); // pick a tile in either palette
    void DrawGrid2SelectCell(int column, int row); // toggle a map cell
    // A press, drag or release of a painting tool on the map grid (brush, rectangle, fill).
    void DrawGrid2CellDrag(DrawGrid::CellDrag phase, QPoint cell);
    void paintToolClick(); // a tool chosen on the composition tab
    void BitBtn2Click();   // "очистить": empty the map
    void BitBtn3Click();   // "определить": the field size
    void TabSheet1Show();
    void TabSheet2Show();
    void TabSheet3Show();                  // the markup canvas comes to the front
    void Image3MouseDown(int x, int y);    // press on the markup canvas
    void Image3MouseUp(int x, int y);      // release, wherever the mouse is
    void BitBtn5Click();                   // "удалить": the last obstacle
    void BitBtn7Click();                   // "удалить": the last guard point
    void BitBtn6Click();                   // "сгенерировать код"
    void Edit1Change(const QString& text); // the level name typed: kept in the state
    void openMapButtonClick();             // "открыть карту…" (Ctrl+O)
    void newMapButtonClick();              // "новая карта" (Ctrl+N)
    void saveMapButtonClick();             // "сохранить карту" (Ctrl+S)
    void saveMapAsButtonClick(); // "сохранить карту как…" (Ctrl+Shift+S)
    void undoClick();            // "Отменить: …" (Ctrl+Z)
    void redoClick();            // "Вернуть: …" (Ctrl+Shift+Z, Ctrl+Y)
    void zoomInClick();          // Ctrl+plus on the grid's or the canvas's tab
    void zoomOutClick();         // Ctrl+minus
    void zoomResetClick();       // Ctrl+0: 100%
    void DrawGrid2ZoomWheel(int direction); // Ctrl+wheel over the map grid
    void Image3ZoomWheel(int direction);    // Ctrl+wheel over the markup canvas

    // The title: the caption with the document's name and a mark for unsaved changes.
    void showDocumentTitle();

    // Opens the map document in the file, as "открыть карту…" does once a file is chosen (the
    // command line's map, too); a map that cannot be opened raises its KitError and leaves the
    // work as it was.
    void openMapDocumentFile(const QString& path);

    // Draws the markup canvas again from the state: the map and every mark.
    void pereris();

    // Paints tiles 1 to tileCount into the palette of the first tab, and into the one of the
    // composition tab too when paintBoth is set, and records them in the palette cells.
    void fillPalettes(bool paintBoth);

    // Image1's picture, the BMP copy of the loaded sheet, that every tile is painted from; a
    // blank one of Image1's size until a sheet is loaded in this window.
    const QImage& sheetPicture();

    // The map grid's size as placed at creation; the field size is counted in it. A map with
    // more cells than that area holds shows in it with scroll bars, as does its canvas.
    QSize mapGridSize() const { return mapGridSize_; }

    // The markup canvas's size from the last field-size command; invalid before it ran.
    QSize markupCanvasSize() const { return markupCanvasSize_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectHandlers();
    void paintTile(DrawGrid* grid, int column, int row, const QImage& sheet, int tile);
    void paintPreview(PictureBox* preview, int tile);
    void redrawMap();
    void showFieldSize(const FieldSize& size);
    void showLevelFolder();
    MarkupMode markupMode() const;
    void removeLastMarkClick(MarkKind kind); // either "удалить": the kind's last mark
    void showOnCanvas(const MarkupDrawing& drawing);
    void showCanvasPartInView();
    void createHistoryButtons();
    void showHistorySteps();
    void showCanvasNotice(const QString& notice);
    void zoomTab(bool grid, int (*next)(int));
    void zoomInFront(int (*next)(int));
    void showCanvasSize(QSize size);
    void fitMapGridToItsCells();
    void placeScrollAreas();
    QRect shownPartOf(const QWidget* page) const;
    void keepControlsInReach();
    void showSaved();
    void forgetSavedMessage();
    MapPaintTool paintTool() const;
    void finishPaintStroke();

    std::unique_ptr<Ui::TForm1> ui;
    QFileDialog* OpenDialog1 = nullptr;
    QFileDialog* mapOpenDialog = nullptr; // map documents
    QFileDialog* mapSaveDialog = nullptr;
    QString caption_; // the design's title
    QSize mapGridSize_;
    QRect mapGridPlace_;    // on its page
    QRect canvasAreaPlace_; // on its page
    QSize markupCanvasSize_;
    QSize canvasSize_; // the canvas's map pixels, shown zoomed
    // The design's map grid cells and canvas, which a state without a split or a field size
    // leaves as they are.
    QSize designMapCell_;
    QSize designCanvasSize_;
    MarkupPainter markupPainter_;
    QPushButton* undoButton_ = nullptr;
    QPushButton* redoButton_ = nullptr;
    QString savedMessage_; // "Карта сохранена …" while the status bar shows it
    QString canvasNotice_; // what the last press on the canvas could not do
    std::optional<MapPaintStroke> paintStroke_; // a press of a painting tool under way
};

extern TForm1* Form1;
