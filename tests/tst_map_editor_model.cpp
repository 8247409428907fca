#include "core/kit_error.h"
#include "core/map_editor/field_size.h"
#include "core/map_editor/map_composition.h"
#include "core/map_editor/map_edit_history.h"
#include "core/map_editor/map_editor_layout.h"
#include "core/map_editor/map_zoom.h"
#include "core/map_editor/tile_sheet.h"
#include "core/russian_plural.h"
#include "support/raised_errors.h"
#include "support/temp_project.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTest>
#include <memory>
#include <optional>

namespace {

MapEditorState stateWithSheet(QSize size)
{
    MapEditorState state;
    state.tileSheet = makeTestSheet(size);
    return state;
}

// The fields a failed load or split must leave as they were.
struct Snapshot
{
    explicit Snapshot(const MapEditorState& state)
        : sheet(state.tileSheet.value_or(QImage())), png(state.tileSheetPng.value_or(QImage())),
          root(state.projectRoot), tileCount(state.tileCount), tileWidth(state.tileWidth),
          tileHeight(state.tileHeight), tileRects(state.tileRects), paletteCells(state.paletteCells)
    {}
    bool operator==(const Snapshot&) const = default;

    QImage sheet;
    QImage png;
    QString root;
    int tileCount, tileWidth, tileHeight;
    RectTable tileRects;
    CellGrid paletteCells;
};

} // namespace

Q_DECLARE_METATYPE(Rect)

class MapEditorModelTest : public QObject
{
    Q_OBJECT

private slots:
    void tileExtentRoundsHalvesToEven_data()
    {
        QTest::addColumn<int>("sheet");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("tile");
        QTest::newRow("160 / 5") << 160 << 5 << 32;
        QTest::newRow("50 / 4 = 12.5") << 50 << 4 << 12;
        QTest::newRow("70 / 4 = 17.5") << 70 << 4 << 18;
        QTest::newRow("100 / 3 = 33.3") << 100 << 3 << 33;
        QTest::newRow("48 / 5 = 9.6") << 48 << 5 << 10;
        QTest::newRow("5 / 2 = 2.5") << 5 << 2 << 2;
        QTest::newRow("3 / 10 = 0.3") << 3 << 10 << 0;
        QTest::newRow("1 / 2 = 0.5") << 1 << 2 << 0;
    }
    void tileExtentRoundsHalvesToEven()
    {
        QFETCH(int, sheet);
        QFETCH(int, count);
        QFETCH(int, tile);
        QCOMPARE(tileExtent(sheet, count), tile);
    }

    void split_data()
    {
        QTest::addColumn<QSize>("sheet");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("tileWidth");
        QTest::addColumn<int>("tileHeight");
        QTest::addColumn<int>("tile");
        QTest::addColumn<Rect>("rect");
        QTest::newRow("160 in 5 x 5, tile 7")
            << QSize(160, 160) << 5 << 5 << 32 << 32 << 7 << Rect{32, 32, 64, 64};
        QTest::newRow("70 in 4, last tile past the edge")
            << QSize(70, 50) << 4 << 4 << 18 << 12 << 16 << Rect{54, 36, 72, 48};
        QTest::newRow("100 in 3, last pixel in no tile")
            << QSize(100, 30) << 3 << 1 << 33 << 30 << 3 << Rect{66, 0, 99, 30};
        QTest::newRow("20 x 20, tile 400")
            << QSize(160, 160) << 20 << 20 << 8 << 8 << 400 << Rect{152, 152, 160, 160};
        QTest::newRow("as narrow as its split")
            << QSize(5, 40) << 5 << 2 << 1 << 20 << 2 << Rect{1, 0, 2, 20};
    }
    void split()
    {
        QFETCH(QSize, sheet);
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(int, tileWidth);
        QFETCH(int, tileHeight);
        QFETCH(int, tile);
        QFETCH(Rect, rect);
        MapEditorState state = stateWithSheet(sheet);
        state.mapCells[3][4] = 9;
        state.selectedTile = 6;
        splitTileSheet(state, columns, rows);
        QCOMPARE(state.tileCount, columns * rows);
        QCOMPARE(state.tileWidth, tileWidth);
        QCOMPARE(state.tileHeight, tileHeight);
        QCOMPARE(state.tileRects[1], (Rect{0, 0, tileWidth, tileHeight}));
        QCOMPARE(state.tileRects[tile], rect);
        QCOMPARE(state.tileRects[0], Rect{});
        QCOMPARE(state.mapCells[3][4], 9);
        QCOMPARE(state.selectedTile, 6);
    }

    void paletteCells_data()
    {
        QTest::addColumn<int>("tile");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::newRow("first") << 1 << 0 << 0;
        QTest::newRow("15") << 15 << 0 << 14;
        QTest::newRow("16") << 16 << 1 << 0;
        QTest::newRow("75, the last shown") << 75 << 4 << 14;
        QTest::newRow("76, not shown") << 76 << 5 << 0;
        QTest::newRow("400") << 400 << 26 << 9;
    }
    void paletteCells()
    {
        QFETCH(int, tile);
        QFETCH(int, column);
        QFETCH(int, row);
        QCOMPARE(paletteCellOf(tile), (PaletteCell{column, row}));
        MapEditorState state = stateWithSheet(QSize(160, 160));
        splitTileSheet(state, 20, 20);
        QCOMPARE(state.paletteCells[column][row], tile);
    }

    void smallerSplitLeavesNoStaleTiles()
    {
        MapEditorState state = stateWithSheet(QSize(160, 160));
        splitTileSheet(state, 20, 20);
        splitTileSheet(state, 2, 2);
        for (int column = 0; column < kTableSize; ++column)
            for (int row = 0; row < kTableSize; ++row) {
                const int expected = column == 0 && row < 4 ? row + 1 : 0;
                QCOMPARE(state.paletteCells[column][row], expected);
            }
        QCOMPARE(state.tileCount, 4);
        QCOMPARE(state.tileRects[4], (Rect{80, 80, 160, 160}));
        QCOMPARE(state.tileRects[5], (Rect{32, 0, 40, 8})); // kept from the 20 x 20 split
    }

    void splitWithoutSheetChangesNothing()
    {
        MapEditorState state;
        state.tileCount = 4;
        state.tileWidth = 7;
        state.paletteCells[0][0] = 1;
        const Snapshot before(state);
        const QString message = errorTextOf([&] { splitTileSheet(state, 5, 5); });
        QVERIFY2(message.contains(QStringLiteral("загрузите")), qPrintable(message));
        QVERIFY(Snapshot(state) == before);
    }

    // A sheet narrower than its column count or lower than its row count would give tiles of
    // no whole pixel: the split is refused with the sheet's size and both counts, and nothing
    // changes.
    void splitRefusals_data()
    {
        QTest::addColumn<QSize>("sheet");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("counts");
        QTest::newRow("narrower") << QSize(3, 40) << 10 << 2
                                  << "3 × 40 пикс. нельзя разбить на 10 частей в ширину и на 2 "
                                     "части в высоту";
        QTest::newRow("lower") << QSize(40, 3) << 2 << 11
                               << "40 × 3 пикс. нельзя разбить на 2 части в ширину и на 11 "
                                  "частей в высоту";
        QTest::newRow("both") << QSize(1, 1) << 2 << 3
                              << "1 × 1 пикс. нельзя разбить на 2 части в ширину и на 3 части в "
                                 "высоту";
    }
    void splitRefusals()
    {
        QFETCH(QSize, sheet);
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(QString, counts);
        MapEditorState state = stateWithSheet(sheet);
        splitTileSheet(state, 1, 1);
        const Snapshot before(state);
        const QString message = errorTextOf([&] { splitTileSheet(state, columns, rows); });
        QVERIFY2(message.contains(counts), qPrintable(message));
        QVERIFY(Snapshot(state) == before);
        QCOMPARE(state.splitColumns, 1);
        QCOMPARE(state.splitRows, 1);
    }

    void splitFitWarning_data()
    {
        QTest::addColumn<QSize>("sheet");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("fits");
        QTest::newRow("160 in 5 x 5") << QSize(160, 160) << 5 << 5 << true;
        QTest::newRow("70 wide in 4") << QSize(70, 64) << 4 << 4 << false;
        QTest::newRow("100 high in 3") << QSize(90, 100) << 3 << 3 << false;
        QTest::newRow("50 wide in 4, rounded down") << QSize(50, 50) << 4 << 5 << false;
    }
    void splitFitWarning()
    {
        QFETCH(QSize, sheet);
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(bool, fits);
        const int width = tileExtent(sheet.width(), columns);
        const int height = tileExtent(sheet.height(), rows);
        const QString warning = ::splitFitWarning(sheet, columns, rows, width, height);
        QCOMPARE(warning.isEmpty(), fits);
        if (!fits) {
            QVERIFY(warning.contains(QStringLiteral("%1 × %2").arg(width).arg(height)));
            QVERIFY(
                warning.contains(QStringLiteral("%1 × %2").arg(sheet.width()).arg(sheet.height())));
        }
    }

    void loadWritesTheCopyAndFindsTheProject()
    {
        TempProject project;
        const QString sheet = project.writePng(QStringLiteral("tiles.png"), QSize(40, 30));
        MapEditorState state;
        const QImage picture = loadTileSheet(state, sheet);
        // The path comes as a file dialog gives it, with "/" on every host; the project folder
        // is in the host's own separators.
        QCOMPARE(state.projectRoot, QDir::toNativeSeparators(project.path()) + QDir::separator());
        const QString copy = project.bmp() + QStringLiteral("/qwer.bmp");
        QVERIFY(samePixels(QImage(copy, "BMP"), makeTestSheet(QSize(40, 30))));
        QVERIFY(samePixels(picture, makeTestSheet(QSize(40, 30))));
        QVERIFY(samePixels(*state.tileSheet, makeTestSheet(QSize(40, 30))));
        QVERIFY(state.tileSheetPng.has_value());
    }

    void failedLoadChangesNothing_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("named"); // the file the message names: "png" or "bmp"
        QTest::newRow("missing") << "missing"
                                 << "png";
        QTest::newRow("not a png") << "not a png"
                                   << "png";
        QTest::newRow("truncated") << "truncated"
                                   << "png";
        QTest::newRow("damaged") << "damaged"
                                 << "png";
        QTest::newRow("folder named like one") << "folder"
                                               << "png";
        QTest::newRow("over the memory limit") << "too large"
                                               << "png";
        QTest::newRow("no bmp folder") << "no bmp folder"
                                       << "bmp";
        QTest::newRow("read-only copy") << "read-only copy"
                                        << "bmp";
    }
    void failedLoadChangesNothing()
    {
        QFETCH(QString, fault);
        QFETCH(QString, named);
        TempProject earlier;
        MapEditorState state;
        loadTileSheet(state, earlier.writePng(QStringLiteral("old.png"), QSize(20, 20)));
        splitTileSheet(state, 2, 2);
        const Snapshot before(state);

        TempProject project;
        QString png = project.writePng(QStringLiteral("new.png"), QSize(64, 64));
        const QString copy = project.bmp() + QStringLiteral("/qwer.bmp");
        std::optional<ImageMemoryLimit> limit;
        if (fault == "missing") {
            QFile::remove(png);
        } else if (fault == "not a png") {
            QVERIFY(writeAll(png, "just some text"));
        } else if (fault == "truncated") {
            QVERIFY(writeAll(png, readAll(png).left(60)));
        } else if (fault == "damaged") {
            QByteArray bytes = readAll(png);
            for (qsizetype i = 40; i < bytes.size() - 20; ++i)
                bytes[i] = char(bytes[i] ^ 0x5a);
            QVERIFY(writeAll(png, bytes));
        } else if (fault == "folder") {
            png = project.res() + QStringLiteral("/folder.png");
            QDir().mkdir(png);
        } else if (fault == "too large") {
            png = project.writePng(QStringLiteral("large.png"), QSize(1200, 1200));
            limit.emplace();
        } else if (fault == "no bmp folder") {
            QDir(project.bmp()).removeRecursively();
        } else if (fault == "read-only copy") {
            QVERIFY(writeAll(copy, "old copy"));
            QFile::setPermissions(copy, QFile::ReadOwner | QFile::ReadGroup);
        }

        const QString message = errorTextOf([&] { loadTileSheet(state, png); });
        limit.reset();
        QVERIFY2(message.contains(QDir::toNativeSeparators(named == "png" ? png : copy)),
                 qPrintable(message));
        QVERIFY(Snapshot(state) == before);
        if (fault == "read-only copy")
            QCOMPARE(readAll(copy), QByteArray("old copy"));
        else if (named == "png")
            QVERIFY(!QFile::exists(copy));
    }

    // A sheet in the file system's root leaves the project folder empty, so the copy's path is
    // relative to the working folder: the message names the copy by its full path.
    void copyBesideTheWorkingFolderIsNamedInFull()
    {
        TempProject project(false);
        QVERIFY(makeTestSheet(QSize(8, 8)).save(project.path() + QStringLiteral("/tiles.png")));
        MapEditorState state;
        QString message, copy;
        {
            WorkingFolder inProject(project.path());
            QVERIFY(inProject.entered());
            copy = QDir::toNativeSeparators(QDir::currentPath() + QStringLiteral("/bmp/qwer.bmp"));
            message = errorTextOf([&] { loadTileSheet(state, QStringLiteral("tiles.png")); });
        }
        QCOMPARE(message,
                 QStringLiteral("Не удалось создать файл \"%1\": папка \"%2\" не существует")
                     .arg(copy, QFileInfo(copy).path()));
        QVERIFY(!state.tileSheet);
        QCOMPARE(state.projectRoot, QString());
    }

    void fieldSize_data()
    {
        QTest::addColumn<QSize>("sheet");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QSize>("grid");
        QTest::addColumn<QSize>("request");
        QTest::addColumn<QString>("maxText");
        QTest::addColumn<QString>("realText");
        QTest::addColumn<QSize>("cells");
        QTest::addColumn<QSize>("canvas");
        const QSize grid(1170, 944); // the map grid on a 1280 x 1024 screen
        QTest::newRow("640 x 480") << QSize(160, 160) << 5 << grid << QSize(640, 480) << "1116x899"
                                   << "640x480" << QSize(20, 15) << QSize(640, 480);
        QTest::newRow("cut to the maximum, then to whole cells")
            << QSize(160, 160) << 5 << grid << QSize(1200, 1000) << "1116x899"
            << "1088x896" << QSize(34, 28) << QSize(1088, 896);
        QTest::newRow("cut to whole cells")
            << QSize(160, 160) << 5 << grid << QSize(100, 100) << "1116x899"
            << "96x96" << QSize(3, 3) << QSize(96, 96);
        QTest::newRow("start values") << QSize(160, 160) << 5 << grid << QSize(0, 0) << "1116x899"
                                      << "0x0" << QSize(1, 1) << QSize(0, 0);
        QTest::newRow("cell width 9, not the tile's 10")
            << QSize(48, 160) << 5 << grid << QSize(90, 64) << "1040x899"
            << "90x64" << QSize(10, 2) << QSize(90, 64);
        QTest::newRow("cell width 1") << QSize(7, 160) << 5 << grid << QSize(300, 64) << "0x899"
                                      << "0x64" << QSize(1, 2) << QSize(0, 64);
        QTest::newRow("negative") << QSize(160, 160) << 5 << grid << QSize(-100, 64) << "1116x899"
                                  << "-96x64" << QSize(1, 2) << QSize(0, 64);
        QTest::newRow("most negative")
            << QSize(160, 160) << 5 << grid << QSize(INT_MIN, INT_MIN) << "1116x899"
            << "-2147483648x-2147483648" << QSize(1, 1) << QSize(0, 0);
        QTest::newRow("more than 501 cells")
            << QSize(40, 40) << 20 << QSize(4000, 1100) << QSize(INT_MAX, INT_MAX) << "2000x550"
            << "1002x550" << QSize(501, 275) << QSize(1002, 550);
    }
    void fieldSize()
    {
        QFETCH(QSize, sheet);
        QFETCH(int, columns);
        QFETCH(QSize, grid);
        QFETCH(QSize, request);
        QFETCH(QString, maxText);
        QFETCH(QString, realText);
        QFETCH(QSize, cells);
        QFETCH(QSize, canvas);
        const FieldSize size =
            computeFieldSize({sheet, columns, columns, grid, request.width(), request.height()});
        QCOMPARE(maxFieldText(size), maxText);
        QCOMPARE(realFieldText(size), realText);
        QCOMPARE(QSize(size.gridColumns, size.gridRows), cells);
        QCOMPARE(size.canvas(), canvas);
    }

    void partCounts_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1 << "1 часть";
        QTest::newRow("2") << 2 << "2 части";
        QTest::newRow("4") << 4 << "4 части";
        QTest::newRow("5") << 5 << "5 частей";
        QTest::newRow("0") << 0 << "0 частей";
        QTest::newRow("11") << 11 << "11 частей";
        QTest::newRow("12") << 12 << "12 частей";
        QTest::newRow("14") << 14 << "14 частей";
        QTest::newRow("20") << 20 << "20 частей";
        QTest::newRow("21") << 21 << "21 часть";
        QTest::newRow("22") << 22 << "22 части";
        QTest::newRow("25") << 25 << "25 частей";
        QTest::newRow("101") << 101 << "101 часть";
        QTest::newRow("111") << 111 << "111 частей";
        QTest::newRow("112") << 112 << "112 частей";
        QTest::newRow("123") << 123 << "123 части";
        QTest::newRow("-2") << -2 << "-2 части";
    }
    void partCounts()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        QCOMPARE(countedNoun(count, partNoun()), text);
    }

    void fieldSizeRefusals_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QSize>("sheet");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("no sheet") << false << QSize() << 5 << QStringList{"загрузите"};
        QTest::newRow("narrower than its split")
            << true << QSize(4, 160) << 5
            << QStringList{"кол-во в ширину", "лист в 4 пикс. нельзя разбить на 5 частей"};
        QTest::newRow("lower than its split")
            << true << QSize(160, 3) << 5
            << QStringList{"кол-во в высоту", "лист в 3 пикс. нельзя разбить на 5 частей"};
        QTest::newRow("2 columns") << true << QSize(1, 160) << 2 << QStringList{"на 2 части."};
        QTest::newRow("3 columns") << true << QSize(2, 160) << 3 << QStringList{"на 3 части."};
        QTest::newRow("11 columns") << true << QSize(10, 160) << 11 << QStringList{"на 11 частей."};
    }
    void fieldSizeRefusals()
    {
        QFETCH(bool, loaded);
        QFETCH(QSize, sheet);
        QFETCH(int, columns);
        QFETCH(QStringList, texts);
        MapEditorState state;
        if (loaded)
            state.tileSheet = makeTestSheet(sheet);
        state.cellWidth = 7;
        state.fieldWidth = 70;
        const QString message = errorTextOf(
            [&] { defineFieldSize(state, columns, 5, QSize(1170, 944), QSize(640, 480)); });
        for (const QString& text : texts)
            QVERIFY2(message.contains(text), qPrintable(message));
        QCOMPARE(state.cellWidth, 7.0);
        QCOMPARE(state.fieldWidth, 70.0);
        QCOMPARE(state.fieldMaxWidth, 0.0);
    }

    void fieldSizeIsStored()
    {
        MapEditorState state = stateWithSheet(QSize(160, 160));
        defineFieldSize(state, 5, 5, QSize(1170, 944), QSize(1200, 1000));
        QCOMPARE(state.cellWidth, 32.0);
        QCOMPARE(state.cellHeight, 32.0);
        QCOMPARE(state.fieldMaxWidth, 1116.0);
        QCOMPARE(state.fieldMaxHeight, 899.0);
        QCOMPARE(state.fieldWidth, 1088.0);
        QCOMPARE(state.fieldHeight, 896.0);
    }

    // What a reopened map editor shows of the field size: the same as the command gave.
    void fieldSizeAsDefinedInTheState_data()
    {
        QTest::addColumn<QSize>("request");
        QTest::newRow("cut to the maximum") << QSize(1200, 1000);
        QTest::newRow("start values") << QSize(0, 0);
        QTest::newRow("negative") << QSize(-100, 64);
    }
    void fieldSizeAsDefinedInTheState()
    {
        QFETCH(QSize, request);
        MapEditorState state = stateWithSheet(QSize(160, 160));
        QVERIFY(!definedFieldSize(state));
        const FieldSize defined = defineFieldSize(state, 5, 5, QSize(1170, 944), request);
        const std::optional<FieldSize> kept = definedFieldSize(state);
        QVERIFY(kept);
        QCOMPARE(maxFieldText(*kept), maxFieldText(defined));
        QCOMPARE(realFieldText(*kept), realFieldText(defined));
        QCOMPARE(QSize(kept->gridColumns, kept->gridRows),
                 QSize(defined.gridColumns, defined.gridRows));
        QCOMPARE(kept->canvas(), defined.canvas());
        QCOMPARE(QSize(state.mapColumns, state.mapRows),
                 QSize(defined.gridColumns, defined.gridRows));
    }

    void pickToggleAndClear()
    {
        MapEditorState state = stateWithSheet(QSize(160, 160));
        splitTileSheet(state, 5, 5);
        QCOMPARE(toggleMapCell(state, 2, 2).after, 0); // nothing picked yet
        QCOMPARE(pickPaletteTile(state, 0, 0), 1);
        QCOMPARE(pickPaletteTile(state, 1, 0), 16);
        QCOMPARE(state.selectedTile, 16);
        const ToggledCell painted = toggleMapCell(state, 2, 3);
        QCOMPARE(painted.before, 0);
        QCOMPARE(painted.after, 16);
        QCOMPARE(state.mapCells[2][3], 16);
        QCOMPARE(pickPaletteTile(state, 4, 14), 0); // a cell without a tile
        QCOMPARE(toggleMapCell(state, 2, 3).after, 0);
        QCOMPARE(state.mapCells[2][3], 0);

        state.mapCells[0][0] = 3;
        state.mapCells[4][2] = 5;
        state.mapCells[5][2] = 6;
        state.mapCells[4][3] = 7;
        clearMap(state, 5, 3);
        QCOMPARE(state.mapCells[0][0], 0);
        QCOMPARE(state.mapCells[4][2], 0);
        QCOMPARE(state.mapCells[5][2], 6);
        QCOMPARE(state.mapCells[4][3], 7);
        QVERIFY_THROWS_EXCEPTION(KitError, toggleMapCell(state, 501, 0));
    }

    // The map's redraw paints every cell from these rectangles: every tile of the split,
    // the 400th included, and nothing for an empty cell.
    void tileSourceRects_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("empty") << 0 << QRect();
        QTest::newRow("1") << 1 << QRect(0, 0, 8, 6);
        QTest::newRow("99") << 99 << QRect(144, 24, 8, 6);
        QTest::newRow("100") << 100 << QRect(152, 24, 8, 6);
        QTest::newRow("400") << 400 << QRect(152, 114, 8, 6);
        QTest::newRow("beyond the split") << 401 << QRect();
    }
    void tileSourceRects()
    {
        QFETCH(int, value);
        QFETCH(QRect, rect);
        MapEditorState state;
        state.tileSheet = QImage(160, 120, QImage::Format_RGB32);
        splitTileSheet(state, 20, 20);
        const std::vector<QRect> rects = ::tileSourceRects(state);
        QCOMPARE(rects.size(), std::size_t(kTableSize));
        QCOMPARE(rects[value], rect);
        QCOMPARE(rects[value], tileSourceRect(state, value));
    }

    void geometry_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QRect>("pageControl");
        QTest::addColumn<QRect>("mapGrid");
        QTest::newRow("1024 x 768")
            << QSize(1024, 768) << QRect(0, 0, 1024, 722) << QRect(110, 0, 914, 688);
        QTest::newRow("1280 x 1024")
            << QSize(1280, 1024) << QRect(0, 0, 1280, 978) << QRect(110, 0, 1170, 944);
    }
    void geometry()
    {
        QFETCH(QSize, screen);
        QFETCH(QRect, pageControl);
        QFETCH(QRect, mapGrid);
        const MapEditorGeometry geometry = mapEditorGeometry(screen, 21, 105);
        QCOMPARE(geometry.window, QRect(QPoint(0, 0), screen));
        QCOMPARE(geometry.pageControl, pageControl);
        QCOMPARE(geometry.mapGrid, mapGrid);
    }

    // A step is recorded only when the work changed, and a change that raises records nothing
    // and leaves the state as it was; undo and redo put the whole state back, the document
    // last saved staying as it is.
    void historyRecordsChangesOfTheWork_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("steps");
        QTest::newRow("a painted cell") << "paint" << 1;
        QTest::newRow("a pick only") << "pick" << 0;
        QTest::newRow("a refused change") << "refused" << 0;
    }
    void historyRecordsChangesOfTheWork()
    {
        QFETCH(QString, change);
        QFETCH(int, steps);
        auto state = std::make_unique<MapEditorState>();
        state->mapColumns = state->mapRows = 4;
        state->mapCells[1][2] = 5;
        state->documentPath = QStringLiteral("/maps/level.tmx");
        const auto sameWork = [](const MapEditorState& a, const MapEditorState& b) {
            return a.mapCells == b.mapCells;
        };
        MapEditHistory history(*state, sameWork);
        const auto before = std::make_unique<MapEditorState>(*state);
        const auto act = [&] {
            if (change == QLatin1String("paint")) {
                state->selectedTile = 7;
                state->mapCells[3][3] = 7;
            }
            if (change == QLatin1String("pick"))
                state->selectedTile = 2;
            if (change == QLatin1String("refused"))
                throw KitError(QStringLiteral("Нельзя."));
        };
        try {
            history.record(paintedCellsStepText(1), act);
        } catch (const KitError&) {
            QCOMPARE(change, QStringLiteral("refused"));
        }
        QCOMPARE(history.count(), steps);
        if (steps == 0) {
            QVERIFY(!history.canUndo());
            return;
        }
        QCOMPARE(history.undoText(), QStringLiteral("покраска 1 клетки"));
        state->documentPath = QStringLiteral("/maps/saved.tmx"); // saved after the step
        history.undo();
        QCOMPARE(state->mapCells[3][3], 0);
        QCOMPARE(state->mapCells[1][2], 5);
        QCOMPARE(state->selectedTile, before->selectedTile);
        QCOMPARE(state->documentPath, QStringLiteral("/maps/saved.tmx"));
        QCOMPARE(history.redoText(), QStringLiteral("покраска 1 клетки"));
        history.redo();
        QCOMPARE(state->mapCells[3][3], 7);
        QCOMPARE(state->selectedTile, 7);
        QVERIFY(!history.canRedo());
    }

    void paintedCellsStepTextCountsTheCells_data()
    {
        QTest::addColumn<int>("cells");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1 << "покраска 1 клетки";
        QTest::newRow("2") << 2 << "покраска 2 клеток";
        QTest::newRow("11") << 11 << "покраска 11 клеток";
        QTest::newRow("21") << 21 << "покраска 21 клетки";
    }
    void paintedCellsStepTextCountsTheCells()
    {
        QFETCH(int, cells);
        QFETCH(QString, text);
        QCOMPARE(paintedCellsStepText(cells), text);
    }

    // Copies of the state share the map's cells until one is written to; a write to one never
    // shows in the other.
    void stateCopiesKeepTheirOwnCells()
    {
        auto state = std::make_unique<MapEditorState>();
        state->mapCells[4][5] = 3;
        const auto copy = std::make_unique<MapEditorState>(*state);
        state->mapCells[4][5] = 9;
        QCOMPARE(copy->mapCells[4][5], 3);
        QCOMPARE(state->mapCells[4][5], 9);
        QVERIFY(!(copy->mapCells == state->mapCells));
    }

    // The zoom goes through its steps and stays at its ends.
    void zoomSteps_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("in");
        QTest::addColumn<int>("out");
        QTest::newRow("100%") << 100 << 150 << 75;
        QTest::newRow("the smallest") << 25 << 50 << 25;
        QTest::newRow("the largest") << 800 << 800 << 600;
        QTest::newRow("between two steps") << 120 << 150 << 100;
    }
    void zoomSteps()
    {
        QFETCH(int, from);
        QFETCH(int, in);
        QFETCH(int, out);
        QCOMPARE(zoomedIn(from), in);
        QCOMPARE(zoomedOut(from), out);
    }

    // Every shown pixel of a map pixel finds that map pixel, and the shown pixels of a map
    // rectangle are those; zoomed out, a map pixel shown on none is found by none (the shown
    // pixel where it would be finds one after it). Left of and above the map a press finds a
    // pixel outside it.
    void shownPixelsFindTheirMapPixel_data()
    {
        QTest::addColumn<int>("percent");
        for (const int percent : kZoomSteps)
            QTest::addRow("%d%%", percent) << percent;
    }
    void shownPixelsFindTheirMapPixel()
    {
        QFETCH(int, percent);
        for (int map = 0; map <= 40; ++map) {
            const int first = shownLength(map, percent);
            const int end = shownLength(map + 1, percent);
            for (int shown = first; shown < end; ++shown)
                QCOMPARE(mapPixelAt(shown, percent), map);
            if (first == end) // zoomed out: shown on the pixel of the map pixels after it
                QVERIFY(mapPixelAt(first, percent) > map);
            const QRect shownPixels = shownPixelsOf(QRect(map, 3, 1, 2), percent);
            QCOMPARE(shownPixels.left(), first);
            QCOMPARE(shownPixels.right(), end - 1);
            QCOMPARE(shownPixels.top(), shownLength(3, percent));
            QCOMPARE(shownPixels.bottom(), shownLength(5, percent) - 1);
        }
        QVERIFY(mapPixelAt(-1, percent) < 0);
        QCOMPARE(shownSize(QSize(160, 96), percent),
                 QSize(160 * percent / 100, 96 * percent / 100));
        const QRect shownPart(QPoint(7, 3), QPoint(70, 50));
        const QRect part = mapPixelsShownIn(shownPart, percent);
        // From the first map pixel the first shown pixel shows to the last the last one shows.
        QVERIFY(shownLength(part.right() + 1, percent) > shownPart.right());
        QVERIFY(shownLength(part.right(), percent) <= shownPart.right());
        QVERIFY(shownLength(part.bottom() + 1, percent) > shownPart.bottom());
        QVERIFY(shownLength(part.bottom(), percent) <= shownPart.bottom());
        QVERIFY(part.contains(mapPixelAt(shownPart.topLeft(), percent)));
        QVERIFY(shownLength(part.left(), percent) <= shownPart.left());
        QVERIFY(shownLength(part.top(), percent) <= shownPart.top());
        QVERIFY(part.left() > mapPixelAt(shownPart.left() - 1, percent) ||
                part.left() == mapPixelAt(shownPart.left(), percent));
    }

    // A picture zoomed shows in each pixel the picture's pixel that a press there finds, for a
    // part from any shown pixel on and a picture placed anywhere, in the picture's 32-bit pixels
    // or those it is converted to.
    void zoomedPictureShowsThePixelAPressFinds_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("format");
        for (const int percent : kZoomSteps)
            QTest::addRow("%d%%", percent) << percent << int(QImage::Format_RGB32);
        QTest::newRow("50%, with an alpha channel") << 50 << int(QImage::Format_ARGB32);
        QTest::newRow("75%, 24-bit pixels") << 75 << int(QImage::Format_RGB888);
        QTest::newRow("150%, premultiplied") << 150 << int(QImage::Format_ARGB32_Premultiplied);
    }
    void zoomedPictureShowsThePixelAPressFinds()
    {
        QFETCH(int, percent);
        QFETCH(int, format);
        const QImage picture = makeTestSheet(QSize(53, 41)).convertToFormat(QImage::Format(format));
        const QPoint origin(13, 6);
        const QRect placed = shownPixelsOf(picture.rect().translated(origin), percent);
        const QRect shown = placed.adjusted(placed.width() / 5, 1, -1, -placed.height() / 3);
        QImage zoomed(1, 1, QImage::Format_Mono); // made anew at the part's size and format
        zoomPicture(picture, origin, shown, percent, zoomed);
        QCOMPARE(zoomed.size(), shown.size());
        QCOMPARE(zoomed.hasAlphaChannel(), picture.hasAlphaChannel());
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QPoint found = mapPixelAt(shown.topLeft() + QPoint(x, y), percent);
                QCOMPARE(zoomed.pixel(x, y), picture.pixel(found - origin));
            }
    }
};

QTEST_GUILESS_MAIN(MapEditorModelTest)
#include "tst_map_editor_model.moc"
