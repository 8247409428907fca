// The linker's transition table and condition keypad, without a window: headers, keypad texts
// and what a click does to a cell.
#include "core/kit_error.h"
#include "core/linker/transition_table.h"

#include <QTest>

using OptionalStage = std::optional<QString>;
Q_DECLARE_METATYPE(OptionalStage)

class TransitionTableTest : public QObject
{
    Q_OBJECT

private slots:
    void headers()
    {
        QCOMPARE(transitionHeader(0), QString());
        QCOMPARE(transitionHeader(transition_table::fromStageColumn), QString("с какого этапа"));
        QCOMPARE(transitionHeader(transition_table::conditionColumn), QString("условие перехода"));
        QCOMPARE(transitionHeader(transition_table::toStageColumn), QString("на какой этап"));
    }

    // The keypad as a phone lays out its keys, row by row; "-" marks the six empty cells.
    void keypadLayout()
    {
        const QStringList rows = {
            "л. софт|-|пр. софт",
            "-|ст. вверх|-",
            "ст. влево|ентер|ст. вправо",
            "-|ст. вниз|-",
            "1|2|3",
            "4|5|6",
            "7|8|9",
            "*|0|решетка",
            "любая|-|по оконч.",
        };
        QCOMPARE(rows.size(), condition_keypad::rowCount);
        for (int row = 0; row < condition_keypad::rowCount; ++row) {
            const QStringList texts = rows[row].split('|');
            QCOMPARE(texts.size(), condition_keypad::columnCount);
            for (int column = 0; column < condition_keypad::columnCount; ++column)
                QCOMPARE(keypadCondition(column, row),
                         texts[column] == "-" ? QString() : texts[column]);
        }
    }

    void cellToggles_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<OptionalStage>("stage");
        QTest::addColumn<QString>("after"); // "error" when the click is refused

        const OptionalStage none;
        const OptionalStage level = QString("Etap0");
        QTest::newRow("empty condition takes the picked one") << 2 << ""
                                                              << "ентер" << none << "ентер";
        QTest::newRow("filled condition empties") << 2 << "ентер"
                                                  << "1" << level << "";
        QTest::newRow("nothing picked leaves it empty") << 2 << ""
                                                        << "" << none << "";
        QTest::newRow("empty from-stage takes the chosen stage") << 1 << ""
                                                                 << "" << level << "Etap0";
        QTest::newRow("empty to-stage takes the chosen stage") << 3 << ""
                                                               << "1" << level << "Etap0";
        QTest::newRow("filled stage empties without a choice") << 3 << "Etap0"
                                                               << "" << none << "";
        QTest::newRow("filled stage empties with a choice") << 1 << "Etap0"
                                                            << "" << level << "";
        QTest::newRow("empty stage without a choice is refused") << 1 << ""
                                                                 << "1" << none << "error";
    }

    void cellToggles()
    {
        QFETCH(int, column);
        QFETCH(QString, cell);
        QFETCH(QString, condition);
        QFETCH(OptionalStage, stage);
        QFETCH(QString, after);

        if (after == "error") {
            try {
                toggledTransitionCell(column, cell, condition, stage);
                QFAIL("the click was not refused");
            } catch (const KitError& error) {
                QCOMPARE(error.text(), QString("Выберите этап в списке «выбор этапа»"));
            }
            return;
        }
        QCOMPARE(toggledTransitionCell(column, cell, condition, stage), after);
    }
};

QTEST_APPLESS_MAIN(TransitionTableTest)
#include "tst_transition_table.moc"
