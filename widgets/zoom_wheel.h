#pragma once

#include <QWheelEvent>

// The one rule of zooming with the wheel: Ctrl+wheel zooms one step in (+1, turned away from
// the author) or out (-1); a plain wheel, or one not turned, is no zoom (0) and scrolls.
inline int zoomWheelTurn(const QWheelEvent& event)
{
    const int turned = event.angleDelta().y();
    if (!event.modifiers().testFlag(Qt::ControlModifier) || turned == 0)
        return 0;
    return turned > 0 ? 1 : -1;
}
