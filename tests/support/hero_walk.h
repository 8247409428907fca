#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

// The fixture game's hero by the rules the README states, worked out without the game's Java:
// two pixels a tick per held movement key when the level's obstacle rule leaves that way free
// and the map point stays on the map's pixels; the frame shown is the next movement frame of
// the direction held, else the still frame of the last direction (down before any).

// The frames of the fixture's storyboard, from 0: still by direction (left, right, up, down),
// and moving in turn.
inline constexpr int kFixtureStillFrames[4] = {0, 1, 0, 3};
const std::vector<int>& fixtureMovingFrames(int direction);

struct HeroTick
{
    QPoint at;
    int frame = 0;
};

// Each tick of holding the direction (-1: a key that moves nothing) from the point, facing
// down, past the fixture level's wall.
std::vector<HeroTick> fixtureHeroWalk(QPoint from, int direction, int ticks);

// The fixture level's screen with the hero at the map point showing the frame: black, the map
// layer at (W/2 − x, H/2 − y), the hero's 16 × 24 frame centred over it, its transparent pixels
// showing the map.
QImage fixtureLevelScreen(QSize screen, QPoint at, int frame, const QImage& tiles,
                          const QImage& heroSheet);
