// What every window of the kit shares: speed buttons that the keyboard never reaches,
// captions, tab titles and grid texts that show whole at the kit's 8-point font, and labels and
// group box titles that keep clear of the controls beside them in the designs' font. Built
// twice: with the designs' font, and with the system's font that stands in when it is missing.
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
#include "ui/design_look.h"
#include "widgets/string_grid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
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

#ifndef KIT_WITHOUT_DESIGN_FONT
// The rows a text's letters ink, from the line's top: drawn alone on a blank picture.
std::pair<int, int> inkRows(const QFont& font, const QString& text)
{
    const QFontMetrics metrics(font);
    QImage picture(QSize(metrics.horizontalAdvance(text) + 20, metrics.height()),
                   QImage::Format_RGB32);
    picture.fill(Qt::white);
    const QImage blank = picture;
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(10, metrics.ascent()), text);
    painter.end();
    const QRect ink = differenceOf(picture, blank);
    return {ink.top(), ink.bottom()};
}

// Where a label's text shows, in its parent's coordinates: as far as the text runs, from the
// top of its letters' ink to the bottom.
QRect labelTextArea(const QLabel* label)
{
    const QRect line = label->style()->itemTextRect(label->fontMetrics(), label->contentsRect(),
                                                    int(label->alignment()), true, label->text());
    const auto [top, bottom] = inkRows(label->font(), label->text());
    return QRect(line.left(), line.top() + top,
                 label->fontMetrics().horizontalAdvance(label->text()), bottom - top + 1)
        .translated(label->pos());
}

QRect groupBoxPart(const QGroupBox* box, QStyle::SubControl part)
{
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    return box->style()->subControlRect(QStyle::CC_GroupBox, &option, part, box);
}

// Where a group box's style puts its contents: inside its frame lines and below its title.
QRect withinFrame(const QGroupBox* box)
{
    return groupBoxPart(box, QStyle::SC_GroupBoxContents);
}

// A label's text that runs into a control beside it (stacked above it or below), or across the
// frame of the group box it lies in; a group box title that runs past its box's frame, or that a
// control inside the box reaches into; a control inside a group box that crosses its frame.
QStringList overlaps(QWidget* window)
{
    QStringList found;
    for (QLabel* label : controlsOf<QLabel>(window)) {
        if (label->text().isEmpty() || label->isHidden())
            continue;
        const QRect text = labelTextArea(label);
        for (QWidget* beside :
             label->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (beside != label && !beside->isWindow() && !beside->isHidden() &&
                beside->geometry().intersects(text))
                found << QStringLiteral("%1 «%2» runs into %3 (text %4..%5, %3 from %6)")
                             .arg(label->objectName(), label->text(), beside->objectName())
                             .arg(text.left())
                             .arg(text.right())
                             .arg(beside->geometry().left());
        if (const auto* box = qobject_cast<const QGroupBox*>(label->parentWidget()))
            if (!withinFrame(box).contains(text))
                found << QStringLiteral("%1 «%2» crosses the frame of %3")
                             .arg(label->objectName(), label->text(), box->objectName());
    }
    for (QGroupBox* box : controlsOf<QGroupBox>(window)) {
        const QRect frame = withinFrame(box);
        for (QWidget* inside : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!inside->isWindow() && !inside->isHidden() && !qobject_cast<QLabel*>(inside) &&
                !frame.contains(inside->geometry()))
                found << QStringLiteral("%1 crosses the frame of %2")
                             .arg(inside->objectName(), box->objectName());
        if (box->title().isEmpty())
            continue;
        const QRect title = groupBoxPart(box, QStyle::SC_GroupBoxLabel);
        const int runs = title.left() + box->fontMetrics().horizontalAdvance(box->title());
        if (runs > frame.right())
            found << QStringLiteral("the title «%1» of %2 runs past its frame")
                         .arg(box->title(), box->objectName());
        for (QWidget* inside : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!inside->isWindow() && !inside->isHidden() && inside->geometry().intersects(title))
                found << QStringLiteral("%1 reaches into the title «%2» of %3")
                             .arg(inside->objectName(), box->title(), box->objectName());
    }
    return found;
}

#endif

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
    static void initMain()
    {
        useOffscreenScreen(QSize(1024, 768));
#ifdef KIT_WITHOUT_DESIGN_FONT
        setDesignFontFile(QStringLiteral(KIT_BINARY_DIR "/no-such-font.ttf"));
#endif
    }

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
    void init()
    {
        windows = std::make_unique<StartupWindows>();
    }
    void cleanup()
    {
        windows.reset();
    }

    // A speed button takes no keyboard focus: Tab passes it by on every tab of the window, so
    // Space never reaches it either.
    void speedButtonsTakeNoFocus_data()
    {
        addWindowRows();
    }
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
    void noTextIsCutOff_data()
    {
        addWindowRows();
    }
    void noTextIsCutOff()
    {
        QFETCH(QString, variable);
        QWidget* window = shownWindow(variable);
        QVERIFY(window);
        showEveryTab(window);
        const QStringList cut = cutTexts(window);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    }

#ifdef KIT_WITHOUT_DESIGN_FONT
    // Where the designs' font is missing, the windows use the system's font at 8 points.
    void windowsFallBackToTheSystemFont_data()
    {
        addWindowRows();
    }
    void windowsFallBackToTheSystemFont()
    {
        QFETCH(QString, variable);
        QCOMPARE(designFontFamily(), QString());
        QWidget* window = shownWindow(variable);
        QVERIFY(window);
        QCOMPARE(window->font().family(), QApplication::font().family());
        QCOMPARE(window->font().pointSize(), 8);
    }
#else
    // The windows use the designs' own font at 8 points: a 13-pixel line, 11 pixels of it
    // above the base line.
    void windowsUseTheDesignFont_data()
    {
        addWindowRows();
    }
    void windowsUseTheDesignFont()
    {
        QFETCH(QString, variable);
        QCOMPARE(designFontFamily(), QStringLiteral("MS Sans Serif"));
        QWidget* window = shownWindow(variable);
        QVERIFY(window);
        QCOMPARE(window->font().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(window->font().pointSize(), 8);
        QCOMPARE(window->fontMetrics().height(), 13);
        QCOMPARE(window->fontMetrics().ascent(), 11);
    }

    // On every tab of every window, in the designs' font: no label's text runs into a control
    // beside it, and every group box holds its title and its controls within its frame.
    void noTextRunsIntoItsNeighbours_data()
    {
        addWindowRows();
    }
    void noTextRunsIntoItsNeighbours()
    {
        QFETCH(QString, variable);
        QWidget* window = shownWindow(variable);
        QVERIFY(window);
        showEveryTab(window);
        const QStringList found = overlaps(window);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }
#endif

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
