#include "support/hero_walk.h"

#include "support/game_fixture.h"

#include <algorithm>

namespace {

// Which ways the obstacle class's collision test leaves free for the point past one
// rectangle, as the level's text states it.
void blockWays(int x, int y, const QRect& r, bool free[4])
{
    const int obx1 = x - (r.x() + r.width()), obx2 = x - r.x();
    const int oby1 = y - r.y(), oby2 = y - (r.y() + r.height());
    if (obx1 - 3 < 0 && obx2 + 9 > 0 && oby1 + 33 > 0 && oby2 + 33 < 0)
        free[0] = false;
    if (obx1 < 0 && obx2 + 3 + 9 > 0 && oby1 + 33 > 0 && oby2 + 33 < 0)
        free[1] = false;
    if (obx1 < 0 && obx2 + 9 > 0 && oby1 - 3 + 33 > 0 && oby2 + 33 < 0)
        free[2] = false;
    if (obx1 < 0 && obx2 + 9 > 0 && oby1 + 33 > 0 && oby2 + 3 + 33 < 0)
        free[3] = false;
}

} // namespace

QPoint cameraView(QPoint at, QSize screen, QSize map)
{
    const auto along = [](int point, int screenSize, int mapSize) {
        if (mapSize <= screenSize)
            return -((screenSize - mapSize) / 2);
        return std::clamp(point - screenSize / 2, 0, mapSize - screenSize);
    };
    return {along(at.x(), screen.width(), map.width()),
            along(at.y(), screen.height(), map.height())};
}

bool frameStaysOnMap(QPoint at, QPoint step, QSize frame, QSize map)
{
    const QRect after(at + step - QPoint(frame.width() / 2, frame.height() / 2), frame);
    return !(step.x() < 0 && after.left() < 0) && !(step.x() > 0 && after.right() >= map.width()) &&
           !(step.y() < 0 && after.top() < 0) && !(step.y() > 0 && after.bottom() >= map.height());
}

const std::vector<int>& fixtureMovingFrames(int direction)
{
    static const std::vector<int> moving[4] = {{0, 2}, {1, 3}, {0}, {3, 0}};
    return moving[direction];
}

std::vector<HeroTick> fixtureHeroWalk(QPoint from, int direction, int ticks, QSize map)
{
    std::vector<HeroTick> walk;
    QPoint at = from;
    for (int t = 0; t < ticks; ++t) {
        int frame = kFixtureStillFrames[3];
        if (direction >= 0) {
            bool free[4] = {true, true, true, true};
            blockWays(at.x(), at.y(), kWall, free);
            const QPoint step[4] = {{-2, 0}, {2, 0}, {0, -2}, {0, 2}};
            if (free[direction] && frameStaysOnMap(at, step[direction], kFixtureHeroFrame, map))
                at += step[direction];
            const std::vector<int>& moving = fixtureMovingFrames(direction);
            frame = moving[std::size_t(t) % moving.size()];
        }
        walk.push_back({at, frame});
    }
    return walk;
}

QImage fixtureLevelScreen(QSize screen, QPoint at, int frame, const QImage& tiles,
                          const QImage& heroSheet, QSize map)
{
    QImage out(screen, QImage::Format_ARGB32);
    out.fill(qRgb(0, 0, 0));
    const QPoint layer = -cameraView(at, screen, map);
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) {
            const int mx = x - layer.x(), my = y - layer.y();
            if (mx < 0 || my < 0 || mx >= map.width() || my >= map.height())
                continue;
            const int tile = 1 + (mx / 16 + my / 16) % 2; // the fixture map's cells
            out.setPixel(x, y, tiles.pixel((tile - 1) * 16 + mx % 16, my % 16));
        }
    const QPoint frameAt =
        layer + at - QPoint(kFixtureHeroFrame.width() / 2, kFixtureHeroFrame.height() / 2);
    const int left = frameAt.x(), top = frameAt.y();
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 16; ++x) {
            const QRgb p = heroSheet.pixel(frame * 16 + x, y);
            if (qAlpha(p) == 255)
                out.setPixel(left + x, top + y, p);
        }
    return out;
}
