// What every window of the kit shares: speed buttons that the keyboard never reaches, and
// captions, tab titles and grid texts that show whole at the kit's 8-point font.
#include "app/folder_dialog.h"
#include "app/launcher_window.h"
#include "app/spare_window.h"
#include "app/startup.h"
#include "core/engine_editor/control_keys.h"
#include "core/linker/transition_table.h"
#include "engine_editor/engine_editor_window.h"
#include "linker/linker_window.h"
#include "map_editor/map_editor_window.h"
#include "support/offscreen_screen.h"
#include "widgets/string_grid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

QWidget* windowNamed(const QString& variable)
{
    if (variable == "Form1")
        return Form1;
    if (variable == "Form2")
        return Form2;
    if (variable == "Form3")
        return Form3;
    if (variable == "Form4")
        return Form4;
    if (variable == "Form5")
        return Form5;
    return Form6;
}

// The window's own controls, not those of the dialogs it owns.
template <typename Control> QList<Control*> controlsOf(QWidget* window)
{
    QList<Control*> own;
    for (Control* control : window->findChildren<Control*>())
        if (control->window() == window)
            own << control;
    return own;
}

// Brings every tab of every page control to the front once, so that what the tabs' show
// handlers write is there, and ends on the first tab.
void showEveryTab(QWidget* window)
{
    for (QTabWidget* pages : controlsOf<QTabWidget>(window)) {
        for (int i = 0; i < pages->count(); ++i)
            pages->setCurrentIndex(i);
        pages->setCurrentIndex(0);
    }
}

// The bounding box of the pixels where two pictures of one size differ.
QRect differenceOf(const QImage& one, const QImage& other)
{
    QRect box;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x)
            if (one.pixel(x, y) != other.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

// How wide the text's ink is when nothing clips it: drawn alone, in the control's font, on a
// picture far wider than any caption.
int unclippedInkWidth(const QWidget* control, const QString& text)
{
    QImage picture(QSize(control->fontMetrics().horizontalAdvance(text) + 40, 60),
                   QImage::Format_RGB32);
    picture.fill(Qt::white);
    QImage blank = picture;
    QPainter painter(&picture);
    painter.setFont(control->font());
    painter.setPen(Qt::black);
    painter.drawText(picture.rect(), Qt::AlignCenter, text);
    painter.end();
    return differenceOf(picture, blank).width();
}

class CutTexts
{
public:
    void check(const QWidget* control, const QString& text, int needs, int has)
    {
        if (needs > has)
            cut_ << QStringLiteral("%1 \"%2\": needs %3 pixels, has %4")
                        .arg(control->objectName(), text)
                        .arg(needs)
                        .arg(has);
    }
    QStringList list() const { return cut_; }

private:
    QStringList cut_;
};

// A grid cell's text starts two pixels in from the cell's left edge; the cell must hold it with
// two pixels to spare before the next line, and lie within the grid.
void checkGridText(CutTexts& cut, const StringGrid* grid, int column, int row, const QString& text)
{
    const QRect cell = grid->cellRect(column, row);
    const int shown = std::min(cell.right() + 1, grid->width()) - cell.left();
    cut.check(grid, text, grid->fontMetrics().horizontalAdvance(text) + 4, shown);
}

// A label's text covered by a control stacked above it.
void checkLabelsUncovered(CutTexts& cut, QWidget* window)
{
    for (QLabel* label : controlsOf<QLabel>(window)) {
        if (label->text().isEmpty())
            continue;
        const QRect text(label->pos(), QSize(label->fontMetrics().horizontalAdvance(label->text()),
                                             label->height()));
        const QList<QWidget*> siblings =
            label->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (qsizetype i = siblings.indexOf(label) + 1; i < siblings.size(); ++i)
            if (!siblings[i]->isWindow() && !siblings[i]->isHidden() &&
                siblings[i]->geometry().intersects(text))
                cut.check(label, label->text() + " under " + siblings[i]->objectName(),
                          text.right() + 1, siblings[i]->geometry().left());
    }
}

// A caption as the screen shows it: the control grabbed as it shows and again with its text in
// another colour; the pixels that differ are the text's ink. It shows whole when that ink is as
// wide as the text drawn alone (a pixel of leeway for where the text starts within a pixel) and
// keeps a pixel of air from the control's edges.
void checkCaptionOnScreen(CutTexts& cut, QWidget* control, const QString& text)
{
    const QImage shown = control->grab().toImage();
    const QPalette palette = control->palette();
    QPalette recoloured = palette;
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        recoloured.setColor(role, QColor(255, 0, 255));
    control->setPalette(recoloured);
    const QImage recolouredText = control->grab().toImage();
    control->setPalette(palette);
    const QRect ink = differenceOf(shown, recolouredText);
    const int whole = unclippedInkWidth(control, text);
    cut.check(control, text, whole - 1, ink.width());
    if (!ink.isEmpty() && (ink.left() < 1 || ink.right() > shown.width() - 2))
        cut.check(control, text + " (touches the control's edge)", ink.right() + 2, shown.width());
}

QStringList cutTexts(QWidget* window)
{
    CutTexts cut;
    checkLabelsUncovered(cut, window);
    for (QLabel* label : controlsOf<QLabel>(window))
        if (!label->text().isEmpty() && !label->wordWrap())
            cut.check(label, label->text(), label->fontMetrics().horizontalAdvance(label->text()),
                      label->contentsRect().width());
    // Captions of buttons and group boxes as the screen shows them.
    for (QAbstractButton* button : controlsOf<QAbstractButton>(window)) {
        // A tool button that shows its picture alone draws no caption to cut.
        const auto* tool = qobject_cast<const QToolButton*>(button);
        const bool pictureOnly =
            tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull();
        if (!button->text().isEmpty() && !pictureOnly &&
            !qobject_cast<QTabBar*>(button->parentWidget()))
            checkCaptionOnScreen(cut, button, button->text());
    }
    for (QGroupBox* box : controlsOf<QGroupBox>(window))
        if (!box->title().isEmpty())
            checkCaptionOnScreen(cut, box, box->title());
    for (QTabWidget* pages : controlsOf<QTabWidget>(window)) {
        const QTabBar* bar = pages->tabBar();
        const int padding = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
        for (int i = 0; i < bar->count(); ++i) {
            const QRect tab = bar->tabRect(i);
            cut.check(pages, bar->tabText(i),
                      bar->fontMetrics().horizontalAdvance(bar->tabText(i)) + padding,
                      std::min(tab.right() + 1, bar->width()) - std::max(tab.left(), 0));
        }
    }
    for (StringGrid* grid : controlsOf<StringGrid>(window))
        for (int column = 0; column < grid->columnCount(); ++column)
            for (int row = 0; row < grid->rowCount(); ++row)
                if (!grid->cell(column, row).isEmpty())
                    checkGridText(cut, grid, column, row, grid->cell(column, row));
    return cut.list();
}

} // namespace

class EveryWindowTest : public QObject
{
    Q_OBJECT

public:
    static void initMain() { useOffscreenScreen(QSize(1024, 768)); }

private:
    std::unique_ptr<StartupWindows> windows;

    QWidget* shownWindow(const QString& variable)
    {
        QWidget* window = windowNamed(variable);
        window->show();
        QApplication::setActiveWindow(window);
        if (!QTest::qWaitForWindowActive(window))
            return nullptr;
        return window;
    }

    static void addWindowRows()
    {
        QTest::addColumn<QString>("variable");
        for (const char* variable : {"Form1", "Form2", "Form3", "Form4", "Form5", "Form6"})
            QTest::newRow(variable) << QString::fromLatin1(variable);
    }

private slots:
    void init() { windows = std::make_unique<StartupWindows>(); }
    void cleanup() { windows.reset(); }

    // A speed button takes no keyboard focus: Tab passes it by on every tab of the window, so
    // Space never reaches it either.
    void speedButtonsTakeNoFocus_data() { addWindowRows(); }
    void speedButtonsTakeNoFocus()
    {
        QFETCH(QString, variable);
        QWidget* window = shownWindow(variable);
        QVERIFY(window);
        QStringList takingFocus;
        for (QAbstractButton* button : controlsOf<QAbstractButton>(window))
            if (button->objectName().startsWith(QStringLiteral("SpeedButton")) &&
                button->focusPolicy() != Qt::NoFocus)
                takingFocus << button->objectName();

        QList<QTabWidget*> pageControls = controlsOf<QTabWidget>(window);
        const int tabs = pageControls.isEmpty() ? 1 : pageControls.first()->count();
        QStringList reached;
        for (int tab = 0; tab < tabs; ++tab) {
            if (!pageControls.isEmpty())
                pageControls.first()->setCurrentIndex(tab);
            window->setFocus();
            const int stops = int(window->findChildren<QWidget*>().size());
            for (int i = 0; i < stops; ++i) {
                QWidget* focused = QApplication::focusWidget();
                QTest::keyClick(focused ? focused : window, Qt::Key_Tab);
                if (QApplication::focusWidget() &&
                    QApplication::focusWidget()->objectName().startsWith("SpeedButton"))
                    reached << QApplication::focusWidget()->objectName();
            }
        }
        reached.removeDuplicates();
        QCOMPARE(reached.join(u' '), QString());
        QCOMPARE(takingFocus.join(u' '), QString());
    }

    // Captions of buttons, labels, check boxes and group boxes, tab titles and grid texts,
    // those written by the windows' creation and tab show handlers included.
    void noTextIsCutOff_data() { addWindowRows(); }
    void noTextIsCutOff()
    {
        QFETCH(QString, variable);
        QWidget* window = shownWindow(variable);
        QVERIFY(window);
        showEveryTab(window);
        const QStringList cut = cutTexts(window);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    }

    // A label given a longer text later fits it too: at once while it shows, and when it shows
    // again after it was hidden.
    void labelsFitTextsGivenLater()
    {
        QWidget* window = shownWindow(QStringLiteral("Form1"));
        QVERIFY(window);
        auto* pages = window->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        auto* hidden = window->findChild<QLabel*>(QStringLiteral("Label8"));
        auto* shown = window->findChild<QLabel*>(QStringLiteral("Label1"));
        QVERIFY(pages && hidden && shown);
        pages->setCurrentIndex(0);
        const QString longText = QStringLiteral("-2147483648x-2147483648");
        hidden->setText(longText);
        shown->setText(longText);
        QCoreApplication::processEvents();
        pages->setCurrentIndex(1);
        for (const QLabel* label : {hidden, shown})
            QVERIFY2(label->fontMetrics().horizontalAdvance(longText) <=
                         label->contentsRect().width(),
                     qPrintable(label->objectName()));
    }

    // The texts a grid takes while it is used: every key name in every key cell of the
    // engine editor's key table, every condition in the transition table's condition column.
    void gridsHoldEveryTextTheyTake()
    {
        CutTexts cut;
        QVERIFY(shownWindow(QStringLiteral("Form5")));
        const auto* keyTable = Form5->findChild<StringGrid*>(QStringLiteral("StringGrid1"));
        QVERIFY(keyTable);
        for (const KeypadKey& key : keypadKeys())
            for (int column = 1; column < kKeyTableColumns; ++column)
                checkGridText(cut, keyTable, column, 1, key.keyName);
        QVERIFY(shownWindow(QStringLiteral("Form3")));
        const auto* transitions = Form3->findChild<StringGrid*>(QStringLiteral("StringGrid1"));
        QVERIFY(transitions);
        for (int column = 0; column < condition_keypad::columnCount; ++column)
            for (int row = 0; row < condition_keypad::rowCount; ++row)
                checkGridText(cut, transitions, transition_table::conditionColumn, 1,
                              keypadCondition(column, row));
        QVERIFY2(cut.list().isEmpty(), qPrintable(cut.list().join(u'\n')));
    }
};

QTEST_MAIN(EveryWindowTest)
#include "tst_every_window.moc"
