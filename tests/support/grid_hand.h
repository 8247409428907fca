#pragma once

// What the tests of the kit's grids share: a user's hand on a grid shown in its own window,
// a recorder of select handler runs, and the select table's columns and check.

#include "core/kit_error.h"
#include "support/modal_answers.h"

#include <QApplication>
#include <QKeySequence>
#include <QList>
#include <QPoint>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <functional>

using Cells = QList<QPoint>;

// "2,1 3,1" → the cells (2, 1) and (3, 1).
inline Cells cells(const QString& text)
{
    Cells result;
    for (const QString& pair : text.split(' ', Qt::SkipEmptyParts)) {
        const QStringList numbers = pair.split(',');
        result.append(QPoint(numbers[0].toInt(), numbers[1].toInt()));
    }
    return result;
}

// The user's hand on a grid shown in its own window: every mouse action goes through the
// window, as the platform delivers it, so double clicks and the mouse grab are Qt's own.
template <typename Grid> class Hand
{
public:
    explicit Hand(Grid& grid) : grid_(grid) {}

    // One action of a table row: "click c r", "shift-click c r", "right-click c r",
    // "double-click c r", "drag c r c r", "press-at x y", "key Shift+Down", "wheel 120".
    void perform(const QString& action)
    {
        const QStringList words = action.split(' ');
        const QString& verb = words[0];
        auto number = [&](int i) { return words[i].toInt(); };
        if (verb == "click")
            click(centre(number(1), number(2)));
        else if (verb == "shift-click")
            click(centre(number(1), number(2)), Qt::LeftButton, Qt::ShiftModifier);
        else if (verb == "right-click")
            click(centre(number(1), number(2)), Qt::RightButton);
        else if (verb == "press-at")
            click(QPoint(number(1), number(2)));
        else if (verb == "double-click")
            QTest::mouseDClick(window(), Qt::LeftButton, {},
                               inWindow(centre(number(1), number(2))));
        else if (verb == "drag")
            drag(centre(number(1), number(2)), centre(number(3), number(4)));
        else if (verb == "key")
            key(words[1]);
        else if (verb == "wheel")
            wheel(number(1));
        else
            QFAIL(qPrintable("unknown action " + action));
    }

    void click(QPoint at, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(window(), button, modifiers, inWindow(at));
    }

    void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(window(), Qt::LeftButton, {}, inWindow(from));
        QTest::mouseMove(window(), inWindow((from + to) / 2));
        QTest::mouseMove(window(), inWindow(to));
        QTest::mouseRelease(window(), Qt::LeftButton, {}, inWindow(to));
    }

    void key(const QString& combination)
    {
        const QKeyCombination pressed = QKeySequence::fromString(combination)[0];
        QTest::keyClick(&grid_, pressed.key(), pressed.keyboardModifiers());
    }

    void wheel(int angle)
    {
        const QPointF at = centre(grid_.currentColumn(), grid_.currentRow());
        QWheelEvent event(at, grid_.mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&grid_, &event);
    }

private:
    QPoint centre(int column, int row) const { return grid_.cellRect(column, row).center(); }
    QPoint inWindow(QPoint at) const { return grid_.mapTo(grid_.window(), at); }
    QWindow* window() const { return grid_.window()->windowHandle(); }

    Grid& grid_;
};

// Records each run of a select handler; a run for the failing cell ends with an error.
struct SelectRecorder
{
    Cells runs;
    QPoint failingCell{-1, -1};

    std::function<void(int, int)> handler()
    {
        return [this](int column, int row) {
            runs.append(QPoint(column, row));
            if (QPoint(column, row) == failingCell)
                throw KitError(QStringLiteral("List index out of bounds (-1)"));
        };
    }
};

inline void addSelectColumns()
{
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QString>("runs");
    QTest::addColumn<QString>("current");
}

// Runs a select table row against a shown grid and checks the handler's runs, the error
// boxes of failing runs and where the current cell ends.
template <typename Grid> void checkSelectRow(Grid& grid)
{
    QFETCH(QStringList, actions);
    QFETCH(QString, failing);
    QFETCH(QString, runs);
    QFETCH(QString, current);

    SelectRecorder recorder;
    if (!failing.isEmpty())
        recorder.failingCell = cells(failing).first();
    grid.setSelectCellHandler(recorder.handler());
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    ModalAnswers answers;
    Hand<Grid> hand(grid);
    for (const QString& action : actions)
        hand.perform(action);

    QCOMPARE(recorder.runs, cells(runs));
    const auto failed =
        std::count(recorder.runs.begin(), recorder.runs.end(), recorder.failingCell);
    QCOMPARE(answers.messages(),
             QStringList(QList<QString>(failed, QStringLiteral("List index out of bounds (-1)"))));
    QCOMPARE(QPoint(grid.currentColumn(), grid.currentRow()), cells(current).first());
}
