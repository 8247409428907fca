#include "ui/fit_to_text.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStyleOptionToolButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <limits>

namespace {

// Two pixels of air on either side of a caption, which the edges of its control would otherwise
// touch.
constexpr int kTextAir = 2;

// The window's own controls of a kind, not those of the dialogs it owns.
template <typename Control> QList<Control*> controlsOf(QWidget* window)
{
    QList<Control*> own;
    for (Control* control : window->findChildren<Control*>())
        if (control->window() == window)
            own << control;
    return own;
}

// True when a control stacked above the widget covers part of it.
bool coveredBySibling(const QWidget* widget)
{
    const QList<QWidget*> siblings =
        widget->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (qsizetype i = siblings.indexOf(widget) + 1; i < siblings.size(); ++i)
        if (!siblings[i]->isWindow() && !siblings[i]->isHidden() &&
            siblings[i]->geometry().intersects(widget->geometry()))
            return true;
    return false;
}

// A label grows to the right to its text's width; where the text then runs into the control
// beside it, the label is drawn over that control, as its designs keep every place.
void fitLabel(QLabel* label)
{
    const int textWidth = label->sizeHint().width();
    if (label->wordWrap() || label->width() >= textWidth)
        return;
    label->resize(textWidth, label->height());
    if (label->parentWidget() && coveredBySibling(label))
        label->raise();
}

// The width a button's style leaves for its text, which it clips at the edges of that room.
int textRoom(QAbstractButton* button)
{
    QStyle* style = button->style();
    if (auto* push = qobject_cast<QPushButton*>(button)) {
        QStyleOptionButton option;
        option.initFrom(push);
        option.text = push->text();
        if (push->autoDefault() || push->isDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        return style->subElementRect(QStyle::SE_PushButtonContents, &option, push).width();
    }
    if (auto* check = qobject_cast<QCheckBox*>(button)) {
        QStyleOptionButton option;
        option.initFrom(check);
        option.text = check->text();
        return style->subElementRect(QStyle::SE_CheckBoxContents, &option, check).width();
    }
    QStyleOptionToolButton option;
    option.initFrom(button);
    option.text = button->text();
    return button->width() - 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
}

// A tool button that shows its picture alone draws no caption: its text names it for the
// tooltip and for accessibility only.
bool showsIconOnly(const QAbstractButton* button)
{
    const auto* tool = qobject_cast<const QToolButton*>(button);
    return tool != nullptr && tool->toolButtonStyle() == Qt::ToolButtonIconOnly &&
           !tool->icon().isNull();
}

void fitButton(QAbstractButton* button)
{
    if (button->text().isEmpty() || showsIconOnly(button))
        return;
    const int missing =
        button->fontMetrics().horizontalAdvance(button->text()) + 2 * kTextAir - textRoom(button);
    if (missing > 0)
        button->resize(button->width() + missing, button->height());
}

void fitGroupBox(QGroupBox* box)
{
    if (box->title().isEmpty())
        return;
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect title =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    const int needed = title.left() + box->fontMetrics().horizontalAdvance(box->title()) + kTextAir;
    if (box->width() < needed)
        box->resize(needed, box->height());
}

// The width the screen leaves right of the page control, within its window's frame (known
// once the window has its platform window).
int roomOnScreen(const QTabWidget* pages)
{
    const QWidget* window = pages->window();
    const QScreen* screen = window->screen();
    if (screen == nullptr)
        return std::numeric_limits<int>::max();
    int frame = 0;
    if (const QWindow* handle = window->windowHandle())
        frame = handle->frameMargins().left() + handle->frameMargins().right();
    return screen->availableGeometry().width() - frame - pages->mapTo(window, QPoint()).x();
}

// The widths a page control was designed with and last given here.
const char* const kDesignedWidth = "kitDesignedWidth";
const char* const kFittedWidth = "kitFittedWidth";

// The tab bar shows every title whole, with no scroll buttons, once the page control is as
// wide as the bar asks to be; but it grows no further than the screen leaves right of it, so
// that no tab lies past the screen's edge, and never below its designed width. Where the
// titles need more, the bar scrolls with its arrows.
void fitPageControl(QTabWidget* pages)
{
    if (!pages->property(kDesignedWidth).isValid())
        pages->setProperty(kDesignedWidth, pages->width());
    QTabBar* bar = pages->tabBar();
    const int needed = bar->sizeHint().width();
    const int width =
        std::max(pages->property(kDesignedWidth).toInt(), std::min(needed, roomOnScreen(pages)));
    if (pages->width() != width)
        pages->resize(width, pages->height());
    pages->setProperty(kFittedWidth, width);
    if (width < needed)
        bar->setUsesScrollButtons(true);
}

// Fits the page controls again when the window shows, its frame and screen then known; one that
// the window has given a width of its own since keeps it.
class PageControlFitter : public QObject
{
public:
    explicit PageControlFitter(QWidget* window) : QObject(window), window_(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Show)
            for (QTabWidget* pages : controlsOf<QTabWidget>(window_))
                if (pages->property(kFittedWidth).toInt() == pages->width())
                    fitPageControl(pages);
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* window_;
};

// Keeps the labels of a window as wide as their texts. A label whose text changes while it
// shows asks its parent to lay it out again; a label hidden meanwhile is fitted when it shows.
class LabelFitter : public QObject
{
public:
    explicit LabelFitter(QWidget* window) : QObject(window)
    {
        for (QLabel* label : controlsOf<QLabel>(window)) {
            label->installEventFilter(this);
            if (QWidget* parent = label->parentWidget())
                parent->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* label = qobject_cast<QLabel*>(watched))
                fitLabel(label);
        } else if (event->type() == QEvent::LayoutRequest) {
            for (QLabel* label : watched->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
                fitLabel(label);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void fitControlsToText(QWidget* window)
{
    for (QLabel* label : controlsOf<QLabel>(window))
        fitLabel(label);
    for (QAbstractButton* button : controlsOf<QAbstractButton>(window))
        if (!qobject_cast<QTabBar*>(button->parentWidget())) // the tab bar's scroll arrows
            fitButton(button);
    for (QGroupBox* box : controlsOf<QGroupBox>(window))
        fitGroupBox(box);
    for (QTabWidget* pages : controlsOf<QTabWidget>(window))
        fitPageControl(pages);
    new LabelFitter(window);
    new PageControlFitter(window);
}
