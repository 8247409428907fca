#pragma once

#include <QByteArray>
#include <QRect>
#include <QScrollArea>
#include <QString>
#include <QStringList>
#include <QWidget>

// A window's control by its name, as the window's design gives it (objectName). A missing
// control ends the test run at once: the design the test relies on has changed.
template <typename Control> Control* controlOf(const QWidget* window, const QString& name)
{
    auto* found = window->findChild<Control*>(name);
    if (!found)
        qFatal("no control %s of the kind the test expects in %s", qPrintable(name),
               qPrintable(window->objectName()));
    return found;
}

template <typename Control> Control* controlOf(const QWidget* window, const char* name)
{
    return controlOf<Control>(window, QString::fromLatin1(name));
}

// A control stands where its design puts it, as high as designed and at least as wide: a
// control whose text needs more room at the kit's font grows to the right.
inline bool standsAsDesigned(const QWidget* control, const QRect& designed)
{
    return control->pos() == designed.topLeft() && control->height() == designed.height() &&
           control->width() >= designed.width();
}

// The control's place and size within the page of the page control it lies on ("TabSheet2"),
// whatever lies in between (a scroll area, say); within its parent where it is on no page.
inline QRect placeOnPage(const QWidget* control)
{
    const QWidget* page = control->parentWidget();
    while (page && !page->objectName().startsWith(QLatin1String("TabSheet")))
        page = page->parentWidget();
    if (!page)
        return control->geometry();
    return QRect(control->mapTo(page, QPoint(0, 0)), control->size());
}

// The control's place and size, for a failure message.
inline QByteArray placeText(const QWidget* control)
{
    const QRect place = control->geometry();
    return QStringLiteral("%1 at %2, %3, %4 × %5")
        .arg(control->objectName())
        .arg(place.x())
        .arg(place.y())
        .arg(place.width())
        .arg(place.height())
        .toUtf8();
}

// The controls shown on a page of the window that do not lie whole within reach (a rectangle
// in the window's coordinates), each as "name at x, y w × h". Inside a scroll area only the
// area's frame counts, the rest scrolls into view; with withScrollAreas false the areas
// themselves are left out too (they may reach past the page by design).
inline QStringList controlsOutOfReach(const QWidget* window, const QWidget* page,
                                      const QRect& reach, bool withScrollAreas = true)
{
    QStringList outside;
    for (const QWidget* shown : page->findChildren<QWidget*>()) {
        if (!shown->isVisible() || shown->window() != window)
            continue;
        bool scrolled = false;
        for (const QWidget* up = shown->parentWidget(); up != page; up = up->parentWidget())
            scrolled = scrolled || qobject_cast<const QScrollArea*>(up);
        if (scrolled || (!withScrollAreas && qobject_cast<const QScrollArea*>(shown)))
            continue;
        const QRect onWindow(shown->mapTo(window, QPoint(0, 0)), shown->size());
        if (!reach.contains(onWindow))
            outside << QStringLiteral("%1 at %2, %3 %4 × %5")
                           .arg(shown->objectName())
                           .arg(onWindow.x())
                           .arg(onWindow.y())
                           .arg(onWindow.width())
                           .arg(onWindow.height());
    }
    return outside;
}
