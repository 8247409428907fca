#pragma once

#include "support/game_fixture.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

// The fixture game's hero by the rules the README states, worked out without the game's Java:
// two pixels a tick per held movement key when the level's obstacle rule leaves that way free
// and the side of its frame that goes first stays on the map; the frame shown is the next
// movement frame of the direction held, else the still frame of the last direction (down
// before any). The camera: the screen's top-left corner shows the map point that puts the
// hero's map point at the screen's centre, moved as little as keeps the view on the map; a map
// smaller than the screen along a side shows whole, centred along it.

// The fixture hero's frame: 64 × 24 in four frames.
inline constexpr QSize kFixtureHeroFrame(16, 24);

// The map point at the screen's top-left corner, by the camera's rule, for a hero's map point
// on a map of the size.
QPoint cameraView(QPoint at, QSize screen, QSize map);
// Whether the step keeps the frame's side that goes first on the map, by the README's rule.
bool frameStaysOnMap(QPoint at, QPoint step, QSize frame, QSize map);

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
// down, past the fixture level's wall, on a map of the size.
std::vector<HeroTick> fixtureHeroWalk(QPoint from, int direction, int ticks,
                                      QSize map = QSize(kMapWidth, kMapHeight));

// The fixture level's screen with the hero at the map point showing the frame: black, the map
// where the camera shows it, the hero's 16 × 24 frame centred on its point over it, its
// transparent pixels showing the map.
QImage fixtureLevelScreen(QSize screen, QPoint at, int frame, const QImage& tiles,
                          const QImage& heroSheet, QSize map = QSize(kMapWidth, kMapHeight));
