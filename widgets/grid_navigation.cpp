#include "widgets/grid_navigation.h"

#include "ui/guarded.h"

#include <algorithm>

int pageRowCount(int shownHeight, int firstRow, int rowCount,
                 const std::function<int(int row)>& rowEnd)
{
    int rows = 0;
    for (int row = firstRow; row < rowCount && rowEnd(row) <= shownHeight; ++row)
        ++rows;
    return std::max(1, rows);
}

std::optional<QPoint> keyMoveTarget(int key, Qt::KeyboardModifiers modifiers, QPoint current,
                                    const QRect& selectable, int pageRows)
{
    if (selectable.isEmpty())
        return std::nullopt;
    const bool control = modifiers.testFlag(Qt::ControlModifier);
    QPoint target = current;
    switch (key) {
    case Qt::Key_Left:
        target.rx() -= 1;
        break;
    case Qt::Key_Right:
        target.rx() += 1;
        break;
    case Qt::Key_Up:
        target.ry() -= 1;
        break;
    case Qt::Key_Down:
        target.ry() += 1;
        break;
    case Qt::Key_Home:
        target.rx() = selectable.left();
        if (control)
            target.ry() = selectable.top();
        break;
    case Qt::Key_End:
        target.rx() = selectable.right();
        if (control)
            target.ry() = selectable.bottom();
        break;
    case Qt::Key_PageUp:
        target.ry() = control ? selectable.top() : target.y() - pageRows;
        break;
    case Qt::Key_PageDown:
        target.ry() = control ? selectable.bottom() : target.y() + pageRows;
        break;
    default:
        return std::nullopt;
    }
    target.rx() = std::clamp(target.x(), selectable.left(), selectable.right());
    target.ry() = std::clamp(target.y(), selectable.top(), selectable.bottom());
    return target;
}

bool selectHandlerAllows(std::function<void(int column, int row)> handler, QPoint cell)
{
    if (!handler)
        return true;
    return runGuarded([&] { handler(cell.x(), cell.y()); });
}
