#pragma once

// The numbers of the game the kit builds, each in this one place: the templates take them by
// name, the README's table in "Building the game" lists them for the author, and the tests
// compute what the game must do from them. Distances are map pixels, times ticks.

// The screen ticks so many times a second, by the clock: a frame that comes late runs the ticks
// due since the last one, at most kCatchUpTicks (a quarter of a second); time beyond them is let
// go, so that a phone that stalled for seconds goes on where it stopped, without a burst.
inline constexpr int kTicksPerSecond = 20;
inline constexpr int kCatchUpTicks = 5;

// The saved progress: the record store of the game's name holds one record, this version byte,
// the lives and the name of the stage reached, written whenever a stage starts.
inline constexpr int kProgressRecordVersion = 1;

// The hero: pixels it moves in a tick while a movement key is held; its health at the start of
// the game and of every life, and its lives.
inline constexpr int kHeroStep = 2;
inline constexpr int kHeroHealth = 100;
inline constexpr int kHeroLives = 3;

// An enemy's touch takes so much of the hero's health, and the next touch takes health so many
// ticks (a second) later at the earliest; any harm makes the hero blink for so many ticks (half
// a second), hidden on the tick of the harm and every second tick after it.
inline constexpr int kTouchHarm = 10;
inline constexpr int kTouchPauseTicks = 20;
inline constexpr int kBlinkTicks = 10;

// Enemies: pixels an enemy walks in a tick along its route, its health at the start of a stage,
// and the most a level may hold (a phone of the oldest kind still runs them at full speed).
inline constexpr int kEnemyStep = 1;
inline constexpr int kEnemyHealth = 100;
inline constexpr int kMostEnemiesPerLevel = 32;

// Shots, the hero's and the enemies' alike: pixels a shot flies in a tick, tested against the
// obstacles and the map's edges every kShotTestStep pixels (the hero's step, so that a shot
// meets a wall where the hero would), the distance it flies at most, and the most in flight at
// once (a shooter who finds no place waits).
inline constexpr int kShotStep = 6;
inline constexpr int kShotTestStep = kHeroStep;
inline constexpr int kShotRange = 80;
inline constexpr int kMostShots = 32;
static_assert(kShotStep % kShotTestStep == 0 && kShotRange % kShotTestStep == 0);

// The hero's weapon: ticks between the shots of a burst (5 a second), and ticks from the last
// round to a full magazine again (2 seconds).
inline constexpr int kBurstTicks = 4;
inline constexpr int kReloadTicks = 40;

// The aim: so many pixels ahead of the hero's map point; it shows its frame «действия» for so
// many ticks from a shot, the burst's interval, so that a burst shows it throughout.
inline constexpr int kAimDistance = 24;
inline constexpr int kFiringShowTicks = kBurstTicks;

// Ticks an enemy waits with the hero in its line of fire before each shot, at the rate
// «Скорость стрельбы противников, %»: 100 % is the hero's burst (kBurstTicks), 50 % half as
// often, rounded up to whole ticks and at least one; 0 for 0 %, which never fires.
constexpr int enemyFireTicks(int ratePercent)
{
    if (ratePercent <= 0)
        return 0;
    const long long ticks = (100LL * kBurstTicks + ratePercent - 1) / ratePercent;
    return ticks < 1 ? 1 : int(ticks);
}
static_assert(enemyFireTicks(100) == kBurstTicks && enemyFireTicks(50) == 2 * kBurstTicks &&
              enemyFireTicks(1000) == 1 && enemyFireTicks(0) == 0);
