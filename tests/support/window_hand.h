#pragma once

// A user's hand on a window's controls, found by their names: mouse clicks where the control
// is, numbers typed with the focus in the field, tabs brought to the front by their tab.

#include "support/window_controls.h"
#include "widgets/draw_grid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>
#include <cstdlib>

class WindowHand
{
public:
    explicit WindowHand(QWidget* window) : window_(window) {}

    void click(const char* button)
    {
        QTest::mouseClick(controlOf<QAbstractButton>(window_, button), Qt::LeftButton);
    }

    // Clicks into the box, selects what it holds and types the text over it; an empty text
    // deletes what it held.
    void type(const char* spinEdit, const QString& text)
    {
        auto* field = controlOf<QSpinBox>(window_, spinEdit)->findChild<QLineEdit*>();
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
        else
            QTest::keyClicks(field, text);
    }

    // Clicks into the text box, selects what it holds and types the text over it (an empty text
    // deletes it).
    void typeText(const char* lineEdit, const QString& text)
    {
        auto* field = controlOf<QLineEdit>(window_, lineEdit);
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
        // Letters without a key of their own on a test keyboard (Cyrillic) too.
        for (const QChar character : text)
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(character),
                                Qt::NoModifier);
    }

    void clickCell(const char* grid, int column, int row)
    {
        auto* cells = controlOf<DrawGrid>(window_, grid);
        QTest::mouseClick(cells, Qt::LeftButton, {}, cells->cellRect(column, row).center());
    }

    // Clicks the tab of the page in the window's page control.
    void showTab(const char* page)
    {
        auto* tabs = controlOf<QTabWidget>(window_, "PageControl1");
        const int index = tabs->indexOf(controlOf<QWidget>(window_, page));
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {},
                          tabs->tabBar()->tabRect(index).center());
        QCOMPARE(tabs->currentIndex(), index);
    }

    // Ctrl+wheel over the control's middle, one event a notch as the mouse's wheel sends them:
    // up (zoom in) for notches above 0, down below.
    void ctrlWheel(const char* control, int notches)
    {
        QWidget* over = controlOf<QWidget>(window_, control);
        const QPointF at = QPointF(over->rect().center());
        for (int notch = 0; notch < std::abs(notches); ++notch) {
            QWheelEvent wheel(at, over->mapToGlobal(at), QPoint(),
                              QPoint(0, notches > 0 ? 120 : -120), Qt::NoButton,
                              Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(over, &wheel);
        }
    }

    // The control as it shows on screen, in 32-bit pixels.
    QImage shown(const char* control) const
    {
        return controlOf<QWidget>(window_, control)
            ->grab()
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

private:
    QWidget* window_;
};
