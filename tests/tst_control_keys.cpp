// The engine editor's control keys, without a window: the keypad's key names, the key table's
// headers and what selecting a key cell does.
#include "core/engine_editor/control_keys.h"

#include <QSet>
#include <QTest>

// Checks three helpers as plain functions: the lookup from a keypad button to its key name, the
// list of table headers, and the function that gives a key cell's next text. The lookup and the
// toggle run from data rows, each fetched by the slot of the same name without the _data suffix.
// The header and button lists are walked whole. No state passes from one test to the next.
class ControlKeysTest : public QObject
{
    Q_OBJECT

private slots:
    void keypadKeyNames_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("keyName");
        const QList<std::pair<const char*, const char*>> keys = {
            {"BitBtn2", "л. софт"},  {"BitBtn3", "пр. софт"},   {"BitBtn4", "вверх"},
            {"BitBtn5", "влево"},    {"BitBtn6", "ентер"},      {"BitBtn7", "вправо"},
            {"BitBtn8", "вниз"},     {"BitBtn9", "1"},          {"BitBtn10", "2"},
            {"BitBtn11", "3"},       {"BitBtn12", "4"},         {"BitBtn13", "5"},
            {"BitBtn14", "6"},       {"BitBtn15", "7"},         {"BitBtn16", "8"},
            {"BitBtn17", "9"},       {"BitBtn18", "звездочка"}, {"BitBtn20", "0"},
            {"BitBtn19", "решетка"},
        };
        // The button doubles as the row's name, so a failure says which key is wrong.
        for (const auto& [button, name] : keys)
            QTest::newRow(button) << QString(button) << QString(name);
        // A button that is not in the keypad gives an empty name, not an error.
        QTest::newRow("not a keypad button") << "BitBtn1"
                                             << "";
        QTest::newRow("no name") << ""
                                 << "";
    }

    void keypadKeyNames()
    {
        QFETCH(QString, button);
        QFETCH(QString, keyName);
        QCOMPARE(keypadKeyName(button), keyName);
    }

    void keypadHasNineteenDistinctButtons()
    {
        // A set drops duplicates, so a button listed twice would leave it smaller than the list.
        QSet<QString> buttons;
        for (const KeypadKey& key : keypadKeys())
            buttons.insert(key.button);
        QCOMPARE(keypadKeys().size(), std::size_t(19));
        QCOMPARE(buttons.size(), 19);
    }

    // Written in this order each time the tab is shown; the key cells stay as they are.
    void headersInTheirOrder()
    {
        QStringList written;
        for (const KeyTableCell& header : keyTableHeaders()) {
            // Headers fill only the top row and the left column; a header elsewhere would
            // overwrite a key cell.
            QVERIFY(header.column == 0 || header.row == 0);
            QVERIFY(header.column < kKeyTableColumns && header.row < kKeyTableRows);
            written << QString("%1,%2=%3").arg(header.column).arg(header.row).arg(header.text);
        }
        QCOMPARE(written,
                 QStringList({"1,0=1 клавиша", "2,0=2 клавиша", "0,0=действия", "0,1=дв. влево",
                              "0,2=дв. вправо", "0,3=дв. вверх", "0,4=дв.вниз", "0,5=действие"}));
    }

    void keyCellToggles_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("after");
        QTest::newRow("empty cell takes the key") << ""
                                                  << "ентер"
                                                  << "ентер";
        // The chosen key does not replace the old one: "вверх" with "ентер" chosen becomes empty,
        // and a second selection is needed to put "ентер" in.
        QTest::newRow("filled cell empties") << "вверх"
                                             << "ентер"
                                             << "";
        QTest::newRow("no key chosen yet") << ""
                                           << ""
                                           << "";
        QTest::newRow("the same key empties too") << "ентер"
                                                  << "ентер"
                                                  << "";
    }

    void keyCellToggles()
    {
        QFETCH(QString, cell);
        QFETCH(QString, selected);
        QFETCH(QString, after);
        QCOMPARE(toggledKeyCell(cell, selected), after);
    }
};

// No application object is made, so nothing tested here may need a widget.
QTEST_APPLESS_MAIN(ControlKeysTest)
#include "tst_control_keys.moc"
