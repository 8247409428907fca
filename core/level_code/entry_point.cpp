#include "core/level_code/entry_point.h"

QString entryPointOffMap(const Rect& entryPoint, int mapWidth, int mapHeight)
{
    const bool onMap = entryPoint.left >= 0 && entryPoint.left < mapWidth && entryPoint.top >= 0 &&
                       entryPoint.top < mapHeight;
    if (onMap)
        return {};
    return QStringLiteral("точка входа (%1, %2) лежит вне карты %3 × %4 пикс.")
        .arg(entryPoint.left)
        .arg(entryPoint.top)
        .arg(mapWidth)
        .arg(mapHeight);
}

QString entryPointWarning(const Rect& entryPoint, int mapWidth, int mapHeight)
{
    const QString off = entryPointOffMap(entryPoint, mapWidth, mapHeight);
    if (off.isEmpty())
        return {};
    return QStringLiteral("Внимание: %1: герой не сдвинется с места, и сборка игры не примет "
                          "уровень, пока точка входа не будет поставлена на карту на вкладке "
                          "«разметка».")
        .arg(off);
}
