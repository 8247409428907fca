// The fight on the levels the kit builds, played on the JVM with the tests' phone stand-ins
// tick by tick against the rules as the README's table gives them (game_rules.h): enemies
// walking their routes, shots, the enemies' fire, touches, health, lives and the end of the
// game, the aim and the line at the top; the engine editor's values refused at the build; the
// kit's classes within their size.

#include "core/game_build/game_build.h"
#include "core/game_build/jar_writer.h"
#include "core/game_code/game_rules.h"
#include "core/kit_error.h"
#include "support/game_fixture.h"
#include "support/hero_walk.h"
#include "support/raised_errors.h"
#include "support/temp_project.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <algorithm>
#include <functional>

namespace {

// Key codes of the stand-in phone: arrows -1 to -4 (up, down, left, right), centre -5.
constexpr int kUpKey = -1, kDownKey = -2, kLeftKey = -3, kRightKey = -4, kFireKey = -5;
constexpr int kAnyKey = 35;
const int kDirectionKeys[4] = {kLeftKey, kRightKey, kUpKey, kDownKey};
constexpr int kLeft = 0, kRight = 1, kUp = 2, kDown = 3;
const QPoint kWay[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
const QSize kHeroFrame(16, 24); // the fixture's hero: 64 × 24 in four frames
const QSize kPhone(176, 208);

// What the action raises, empty when it raises nothing.
QString refusalOf(const std::function<void()>& action)
{
    static const QString none = errorTextOf([] {});
    const QString raised = errorTextOf(action);
    return raised == none ? QString() : raised;
}

bool onMap(QPoint at)
{
    return at.x() >= 0 && at.x() < kMapWidth && at.y() >= 0 && at.y() < kMapHeight;
}

// A frame of the size centred on the map point, as the game draws and hits it.
QRect frameAround(QPoint centre, QSize size)
{
    return {centre - QPoint(size.width() / 2, size.height() / 2), size};
}

// Whether a shot (or the hero) at the map point may go on the way's test step: the wall of the
// fixture's level and its edges.
bool clearWay(QPoint at, int direction)
{
    return waysPast(at.x(), at.y(), kWall).free(direction) &&
           onMap(at + kWay[direction] * kShotTestStep);
}

// A guard of the level as the rules move it.
struct Walker
{
    QPoint from, to, at;
    int length = 0, along = 0, way = 0, facing = kDown, steps = 0;
    bool walked = false;

    Walker(QPoint point, std::optional<QPoint> end)
        : from(point), to(end.value_or(point)), at(point)
    {
        length = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
        way = length > 0 ? 1 : 0;
    }

    // One step along the route; an obstacle, the map's edge or the route's end turns it back.
    void walk()
    {
        walked = false;
        if (way != 0) {
            const int next = std::clamp(along + way * kEnemyStep, 0, length);
            const QPoint step(from.x() + int(qint64(to.x() - from.x()) * next / length),
                              from.y() + int(qint64(to.y() - from.y()) * next / length));
            const QPoint d = step - at;
            const Ways ways = waysPast(at.x(), at.y(), kWall);
            if ((d.x() < 0 && !ways.left) || (d.x() > 0 && !ways.right) ||
                (d.y() < 0 && !ways.up) || (d.y() > 0 && !ways.down) || !onMap(step)) {
                way = -way;
            } else {
                facing = std::abs(to.x() - from.x()) >= std::abs(to.y() - from.y())
                             ? (d.x() > 0 ? kRight : kLeft)
                             : (d.y() > 0 ? kDown : kUp);
                at = step;
                along = next;
                if (next == 0 || next == length)
                    way = -way;
                walked = true;
            }
        }
        steps = walked ? steps + 1 : 0;
    }

    int frame() const
    {
        const std::vector<int>& moving = kEnemyMoving[facing];
        return walked ? moving[std::size_t(steps - 1) % moving.size()] : kEnemyStill[facing];
    }
};

struct ShotModel
{
    QPoint at;
    int direction = 0;
    bool byHero = false;
    int flown = 0;
};

// What the hero does in a tick: the direction it turns to (pressed and released before the
// tick), the presses of the action key, whether the key is held.
struct Input
{
    int facing = -1;
    int presses = 0;
    bool fireHeld = false;
};

// The README's rules for the fixture's level with a hero that stands at the entry point, tick
// by tick: the enemies walk, the hero fires, the enemies fire, the shots fly, touches and hits
// take health, the hero blinks, a life ends and the stage starts again, the game ends.
class RuleModel
{
public:
    struct Enemy
    {
        Walker walker;
        int health = kEnemyHealth;
        int wait = 0;
    };

    RuleModel(const QList<QPoint>& guards, const std::vector<std::optional<QPoint>>& routes,
              const WeaponCode& weapon, QPoint hero = kEntry)
        : guards_(guards), routes_(routes), weapon_(weapon), hero_(hero)
    {
        startStage();
    }

    void tick(const Input& input)
    {
        if (over)
            return;
        if (input.facing >= 0)
            facing = input.facing;
        fireHeld = input.fireHeld;
        for (Enemy& enemy : enemies)
            if (enemy.health > 0)
                enemy.walker.walk();
            else
                enemy.walker.walked = false;
        heroFires(input.presses);
        enemiesFire();
        int harm = flyShots();
        if (touchPause > 0)
            --touchPause;
        if (touchPause == 0 && touching()) {
            harm += kTouchHarm;
            touchPause = kTouchPauseTicks;
        }
        if (blink > 0)
            --blink;
        if (harm > 0) {
            health -= harm;
            blink = kBlinkTicks;
        }
        if (health <= 0 && --lives > 0) {
            health = kHeroHealth;
            startStage();
        } else if (health <= 0) {
            over = true;
        }
    }

    bool heroShown() const { return blink == 0 || blink % 2 == 1; }

    std::vector<Enemy> enemies;
    std::vector<ShotModel> shots;
    int health = kHeroHealth, lives = kHeroLives, rounds = 0, facing = kDown;
    int sinceShot = 0, reload = 0, touchPause = 0, blink = 0, shotsFired = 0;
    bool fireHeld = false, over = false;

private:
    void startStage()
    {
        enemies.clear();
        for (int i = 0; i < guards_.size(); ++i)
            enemies.push_back(
                {Walker(guards_[i],
                        std::size_t(i) < routes_.size() ? routes_[std::size_t(i)] : std::nullopt),
                 kEnemyHealth, enemyFireTicks(weapon_.enemyRate)});
        shots.clear();
        rounds = weapon_.magazine;
        reload = 0;
        sinceShot = kBurstTicks + kFiringShowTicks;
        touchPause = 0;
        blink = 0;
        facing = kDown;
        fireHeld = false;
    }

    bool fire(QPoint from, int direction, bool byHero)
    {
        if (int(shots.size()) == kMostShots)
            return false;
        shots.push_back({from, direction, byHero, 0});
        return true;
    }

    void heroFires(int presses)
    {
        if (sinceShot < kBurstTicks + kFiringShowTicks)
            ++sinceShot;
        if (weapon_.magazine == 0)
            return;
        if (reload > 0 && --reload > 0)
            return;
        if (reload == 0 && rounds == 0)
            rounds = weapon_.magazine;
        const bool burst = weapon_.burstFire && fireHeld && sinceShot >= kBurstTicks;
        if ((presses > 0 || burst) && fire(hero_, facing, true)) {
            sinceShot = 0;
            ++shotsFired;
            if (--rounds == 0)
                reload = kReloadTicks;
        }
    }

    // Whether a shot fired now would reach the frame, were it to stand.
    static bool reaches(QPoint from, int direction, const QRect& frame)
    {
        QPoint at = from;
        for (int flown = 0; flown < kShotRange; flown += kShotTestStep) {
            if (!clearWay(at, direction))
                return false;
            at += kWay[direction] * kShotTestStep;
            if (frame.contains(at))
                return true;
        }
        return false;
    }

    void enemiesFire()
    {
        const int ticks = enemyFireTicks(weapon_.enemyRate);
        if (ticks == 0)
            return;
        const QRect hero = frameAround(hero_, kHeroFrame);
        for (Enemy& enemy : enemies) {
            if (enemy.health <= 0)
                continue;
            const QPoint at = enemy.walker.at;
            int direction = hero_.x() < at.x() ? kLeft : kRight;
            if (!reaches(at, direction, hero))
                direction = hero_.y() < at.y() ? kUp : kDown;
            if (!reaches(at, direction, hero)) {
                enemy.wait = ticks;
                continue;
            }
            if (!enemy.walker.walked)
                enemy.walker.facing = direction;
            if (--enemy.wait > 0)
                continue;
            enemy.wait = fire(at, direction, false) ? ticks : 1;
        }
    }

    int flyShots()
    {
        int harm = 0;
        const QRect hero = frameAround(hero_, kHeroFrame);
        std::vector<ShotModel> flying;
        for (ShotModel shot : shots) {
            bool ends = false;
            for (int part = 0; part < kShotStep && !ends; part += kShotTestStep) {
                if (!clearWay(shot.at, shot.direction)) {
                    ends = true;
                    break;
                }
                shot.at += kWay[shot.direction] * kShotTestStep;
                shot.flown += kShotTestStep;
                if (shot.byHero) {
                    for (Enemy& enemy : enemies)
                        if (enemy.health > 0 &&
                            frameAround(enemy.walker.at, kEnemyFrame).contains(shot.at)) {
                            enemy.health -= weapon_.effect;
                            ends = true;
                            break;
                        }
                } else if (hero.contains(shot.at)) {
                    harm += weapon_.enemyEffect;
                    ends = true;
                }
                if (shot.flown >= kShotRange)
                    ends = true;
            }
            if (!ends)
                flying.push_back(shot);
        }
        shots = flying;
        return harm;
    }

    bool touching() const
    {
        const QRect hero = frameAround(hero_, kHeroFrame);
        return std::any_of(enemies.begin(), enemies.end(), [&](const Enemy& enemy) {
            return enemy.health > 0 && frameAround(enemy.walker.at, kEnemyFrame).intersects(hero);
        });
    }

    QList<QPoint> guards_;
    std::vector<std::optional<QPoint>> routes_;
    WeaponCode weapon_;
    QPoint hero_;
};

// A script for the game on the JVM and the same hero's deeds for the rule model: «Играть» on
// the title, the menu, any key, the level's first tick, then the ticks of the fight.
class Play
{
public:
    Play()
        : script_(kPlayFromTitle + QStringLiteral("tick 1 press %1 release %1 tick 1").arg(kAnyKey))
    {}

    Play& face(int direction)
    {
        script_ += QStringLiteral(" press %1 release %1").arg(kDirectionKeys[direction]);
        next_.facing = direction;
        return *this;
    }
    Play& fire()
    {
        script_ += QStringLiteral(" press %1 release %1").arg(kFireKey);
        ++next_.presses;
        return *this;
    }
    Play& holdFire()
    {
        script_ += QStringLiteral(" press %1").arg(kFireKey);
        ++next_.presses;
        held_ = true;
        return *this;
    }
    Play& releaseFire()
    {
        script_ += QStringLiteral(" release %1").arg(kFireKey);
        held_ = false;
        return *this;
    }
    Play& ticks(int count)
    {
        script_ += QStringLiteral(" tick %1").arg(count);
        for (int i = 0; i < count; ++i) {
            next_.fireHeld = held_;
            inputs_.append(next_);
            next_ = {};
        }
        return *this;
    }

    const QString& script() const { return script_; }
    const QList<Input>& inputs() const { return inputs_; }

private:
    QString script_;
    QList<Input> inputs_;
    Input next_;
    bool held_ = false;
};

// The trace's index of the level's first tick; the fight's ticks follow it.
constexpr int kLevelStart = 1;

QString shown(int value)
{
    return QString::number(value);
}
QString shown(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}
QString shown(const QString& value)
{
    return value;
}
QString shown(QPoint value)
{
    return QStringLiteral("%1,%2").arg(value.x()).arg(value.y());
}

// What differs between a tick of the trace and the model's state; empty when nothing.
QString differences(const TraceLine& line, const RuleModel& model)
{
    QStringList found;
    const auto expect = [&](const char* what, const auto& seen, const auto& expected) {
        if (!(seen == expected))
            found << QStringLiteral("%1 %2, expected %3")
                         .arg(QString::fromUtf8(what), shown(seen), shown(expected));
    };
    if (model.over) {
        expect("over", line.over, true);
        return found.join("; ");
    }
    expect("stage", line.stage, QString("Etap0"));
    expect("health", line.health, model.health);
    expect("lives", line.lives, model.lives);
    expect("rounds", line.rounds, model.rounds);
    expect("hero shown", line.heroShown, QString(model.heroShown() ? "1" : "0"));
    expect("enemies", int(line.enemies.size()), int(model.enemies.size()));
    for (int i = 0; i < std::min(int(line.enemies.size()), int(model.enemies.size())); ++i) {
        const TraceEnemy& seen = line.enemies[i];
        const RuleModel::Enemy& enemy = model.enemies[std::size_t(i)];
        const QByteArray which = "enemy " + QByteArray::number(i + 1) + " ";
        expect((which + "at").constData(), seen.map, enemy.walker.at);
        expect((which + "health").constData(), seen.health, enemy.health);
        expect((which + "shown").constData(), seen.shown, enemy.health > 0);
        if (enemy.health > 0)
            expect((which + "frame").constData(), seen.frame, enemy.walker.frame());
    }
    QList<TraceShot> shots;
    for (const ShotModel& shot : model.shots)
        shots.append({shot.at, shot.direction, shot.byHero});
    QList<TraceShot> seenShots = line.shots;
    const auto order = [](const TraceShot& a, const TraceShot& b) {
        return std::tuple(a.map.x(), a.map.y(), a.direction, a.byHero) <
               std::tuple(b.map.x(), b.map.y(), b.direction, b.byHero);
    };
    std::sort(shots.begin(), shots.end(), order);
    std::sort(seenShots.begin(), seenShots.end(), order);
    if (shots != seenShots)
        found << QStringLiteral("%1 shots in flight, expected %2")
                     .arg(seenShots.size())
                     .arg(shots.size());
    return found.join("; ");
}

// Plays the model along the trace from the level's first tick and compares every tick.
QString followsTheRules(const QList<TraceLine>& trace, RuleModel& model, const Play& play)
{
    if (const QString start = differences(trace[kLevelStart], model); !start.isEmpty())
        return "the level's first tick: " + start;
    for (int i = 0; i < play.inputs().size(); ++i) {
        model.tick(play.inputs()[i]);
        const int t = kLevelStart + 1 + i;
        if (const QString found = differences(trace[t], model); !found.isEmpty())
            return QStringLiteral("tick %1: %2").arg(t + 1).arg(found);
    }
    return {};
}

// A game of the fixture whose level has guards at the points, the enemies' sheet and values,
// and the weapon given.
struct FightGame
{
    GameFixture fixture;
    QList<QPoint> guards;
    std::vector<std::optional<QPoint>> routes;
    RuleModel model; // the same level by the rules

    FightGame(const QList<QPoint>& points, const std::vector<std::optional<QPoint>>& ends,
              const WeaponCode& weapon, QPoint entry = kEntry)
        : guards(points), routes(ends), model(points, ends, weapon, entry)
    {
        fixture.guardLevel(guards, entry, routes);
        fixture.giveEnemies();
        fixture.game.game.engine.weapon = weapon;
    }

    // Builds and plays the game; what went wrong, empty when nothing.
    QString play(const Play& play, QList<TraceLine>* trace, QSize screen = kPhone)
    {
        QString failure;
        const QString refusal = refusalOf([&] {
            const BuiltGame built = buildGame(fixture.game);
            failure = playGame(built.jarPath, screen, play.script(), trace);
        });
        if (!refusal.isEmpty())
            return refusal;
        if (failure.isEmpty() && trace->size() != play.inputs().size() + 2)
            failure = QStringLiteral("%1 ticks played").arg(trace->size());
        return failure;
    }

    // Builds and plays the game, and plays the model along, comparing every tick.
    QString playByTheRules(const Play& play, QList<TraceLine>* trace, QSize screen = kPhone)
    {
        const QString failure = this->play(play, trace, screen);
        return failure.isEmpty() ? followsTheRules(*trace, model, play) : failure;
    }
};

WeaponCode weapon(int magazine, int effect, int enemyRate = 0, int enemyEffect = 0,
                  bool burst = false)
{
    return {burst, magazine, effect, enemyRate, enemyEffect};
}

using Spoil = std::function<void(GameFixture&)>;

// The fixture with every part of the fight: guards when asked, the enemies' and the cursor's
// sheets, a weapon with burst fire, enemies that fire.
void armFixture(GameFixture& fixture, const QList<QPoint>& guards)
{
    if (!guards.isEmpty())
        fixture.guardLevel(guards);
    fixture.giveEnemies();
    fixture.giveCursor();
    fixture.game.game.engine.weapon = weapon(10, 25, 50, 10, true);
}

} // namespace

Q_DECLARE_METATYPE(Spoil)
using Routes = std::vector<std::optional<QPoint>>;
Q_DECLARE_METATYPE(Routes)

class TestGameEngine : public QObject
{
    Q_OBJECT

private slots:
    // Guards walk their routes back and forth, turn at the wall and at the map's edge, stand
    // without a route, and show the enemies' storyboard's frames.
    void enemiesWalkTheirRoutes_data()
    {
        QTest::addColumn<QList<QPoint>>("guards");
        QTest::addColumn<Routes>("routes");
        QTest::addColumn<int>("rate"); // «Скорость стрельбы противников, %»
        QTest::addColumn<int>("ticks");

        QTest::newRow("back and forth")
            << QList<QPoint>{{200, 60}} << Routes{QPoint(260, 60)} << 0 << 150;
        QTest::newRow("left into the wall")
            << QList<QPoint>{{180, 150}} << Routes{QPoint(110, 150)} << 0 << 100;
        QTest::newRow("up against the wall's foot")
            << QList<QPoint>{{120, 240 - 4}} << Routes{QPoint(120, 150)} << 0 << 60;
        QTest::newRow("out over the map's edge")
            << QList<QPoint>{{300, 220}} << Routes{QPoint(340, 220)} << 0 << 70;
        QTest::newRow("slanting") << QList<QPoint>{{170, 20}} << Routes{QPoint(230, 50)} << 0
                                  << 130;
        QTest::newRow("up and down")
            << QList<QPoint>{{250, 100}} << Routes{QPoint(250, 60)} << 0 << 90;
        // Across the hero's row: it fires while it walks, and keeps walking its way.
        QTest::newRow("firing on the way")
            << QList<QPoint>{{70, 40}} << Routes{QPoint(70, 170)} << 100 << 140;
        QTest::newRow("five at once, one standing")
            << QList<QPoint>{{200, 60}, {180, 150}, {300, 220}, {170, 20}, {250, 200}}
            << Routes{QPoint(260, 60), QPoint(110, 150), QPoint(340, 220), QPoint(230, 50),
                      std::nullopt}
            << 0 << 80;
    }

    void enemiesWalkTheirRoutes()
    {
        QFETCH(QList<QPoint>, guards);
        QFETCH(Routes, routes);
        QFETCH(int, rate);
        QFETCH(int, ticks);
        const WeaponCode arms = weapon(0, 0, rate, 1);
        FightGame game(guards, routes, arms);
        Play play;
        play.ticks(ticks);
        QList<TraceLine> trace;
        const QString failure = game.playByTheRules(play, &trace);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        if (rate > 0)
            QVERIFY(trace.last().health < kHeroHealth);
    }

    // The walks end where the rule stops them: the routes' far ends, the wall, the map's edge.
    void enemiesStopWhereTheRuleSays()
    {
        const QList<QPoint> guards{{200, 60}, {180, 150}, {300, 220}};
        const Routes routes{QPoint(260, 60), QPoint(110, 150), QPoint(340, 220)};
        FightGame game(guards, routes, weapon(0, 0));
        Play play;
        play.ticks(60);
        QList<TraceLine> trace;
        const QString failure = game.play(play, &trace);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // After 60 steps the first is at its route's far end.
        QCOMPARE(trace[kLevelStart + 60].enemies[0].map, QPoint(260, 60));
        // The second walks left until the wall's rule stops it: its left way closes at the
        // wall's right edge plus the look-ahead.
        int x = 180;
        while (waysPast(x, 150, kWall).left)
            --x;
        QCOMPARE(x, kWall.x() + kWall.width() + 2);
        QCOMPARE(trace[kLevelStart + (180 - x)].enemies[1].map, QPoint(x, 150));
        QCOMPARE(trace[kLevelStart + (180 - x) + 1].enemies[1].map, QPoint(x, 150));
        QCOMPARE(trace[kLevelStart + (180 - x) + 2].enemies[1].map, QPoint(x + 1, 150));
        // The third reaches the map's last column and turns there.
        QCOMPARE(trace[kLevelStart + (kMapWidth - 1 - 300)].enemies[2].map,
                 QPoint(kMapWidth - 1, 220));
        QCOMPARE(trace[kLevelStart + (kMapWidth - 1 - 300) + 2].enemies[2].map,
                 QPoint(kMapWidth - 2, 220));
    }

    // The hero turns to an enemy and fires single shots: each flies kShotStep pixels a tick,
    // takes «эффективность» from the enemy's health, and after enough hits the enemy is gone
    // and the next shot flies on to the wall.
    void theHeroShootsAnEnemy_data()
    {
        QTest::addColumn<int>("effect");
        QTest::newRow("30 a hit") << 30;
        QTest::newRow("100 a hit") << 100;
        QTest::newRow("1 a hit, not gone") << 1;
    }

    void theHeroShootsAnEnemy()
    {
        QFETCH(int, effect);
        const QList<QPoint> guards{{80, 100}};
        const WeaponCode arms = weapon(10, effect);
        FightGame game(guards, {}, arms);
        Play play;
        play.face(kRight).ticks(1);
        const int hitsToGo = (kEnemyHealth + effect - 1) / effect;
        const int shots = std::min(hitsToGo + 1, arms.magazine);
        for (int i = 0; i < shots; ++i)
            play.fire().ticks(10);
        QList<TraceLine> trace;
        const QString failure = game.playByTheRules(play, &trace);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        // The first shot: fired at the level's third tick, at the entry point plus a tick's
        // flight, reaching the enemy's frame after as many test steps as lie between.
        const int fired = kLevelStart + 2;
        QCOMPARE(trace[fired].shots.size(), 1);
        QCOMPARE(trace[fired].shots[0].map, kEntry + QPoint(kShotStep, 0));
        const int enemyLeft = 80 - kEnemyFrame.width() / 2;
        const int steps = (enemyLeft - kEntry.x() + kShotTestStep - 1) / kShotTestStep;
        const int hitTick = fired + (steps * kShotTestStep + kShotStep - 1) / kShotStep - 1;
        QCOMPARE(trace[hitTick - 1].enemies[0].health, kEnemyHealth);
        QCOMPARE(trace[hitTick].enemies[0].health, kEnemyHealth - effect);
        QVERIFY(trace[hitTick].shots.isEmpty());
        QCOMPARE(trace.last().rounds, arms.magazine - shots);
        QCOMPARE(trace.last().enemies[0].shown, hitsToGo > shots);
        if (hitsToGo < shots)
            QCOMPARE(game.model.shotsFired, hitsToGo + 1);
    }

    // «патронов в магазине», then a reload of kReloadTicks; with burst fire a held key fires
    // every kBurstTicks, without it one shot a press.
    void theMagazineAndTheBurst_data()
    {
        QTest::addColumn<bool>("burst");
        QTest::addColumn<bool>("hold"); // else a press each tick
        QTest::addColumn<int>("magazine");
        QTest::addColumn<int>("direction"); // down: the shots fly their range; left: to the edge
        QTest::addColumn<QList<int>>("shotTicks"); // from the first press

        const QList<int> burstTimes{0,
                                    kBurstTicks,
                                    2 * kBurstTicks,
                                    2 * kBurstTicks + kReloadTicks,
                                    3 * kBurstTicks + kReloadTicks,
                                    4 * kBurstTicks + kReloadTicks};
        QTest::newRow("burst, held") << true << true << 3 << kDown << burstTimes;
        QTest::newRow("burst, held, to the edge") << true << true << 3 << kLeft << burstTimes;
        QTest::newRow("no burst, held: one shot") << false << true << 3 << kDown << QList<int>{0};
        QTest::newRow("no burst, pressed every tick")
            << false << false << 3 << kLeft
            << QList<int>{0, 1, 2, 2 + kReloadTicks, 3 + kReloadTicks, 4 + kReloadTicks};
        QTest::newRow("burst, pressed every tick: each press fires")
            << true << false << 5 << kDown << QList<int>{0, 1, 2, 3, 4};
    }

    void theMagazineAndTheBurst()
    {
        QFETCH(bool, burst);
        QFETCH(bool, hold);
        QFETCH(int, magazine);
        QFETCH(int, direction);
        QFETCH(QList<int>, shotTicks);
        const WeaponCode arms = weapon(magazine, 10, 0, 0, burst);
        FightGame game({{300, 20}}, {}, arms);
        Play play;
        play.face(direction).ticks(1);
        const int length = shotTicks.last() + kShotRange / kShotStep + 2;
        if (hold) {
            play.holdFire().ticks(length).releaseFire().ticks(1);
        } else {
            for (int t = 0; t < length; ++t)
                play.fire().ticks(1);
        }
        QList<TraceLine> trace;
        const QString failure = game.playByTheRules(play, &trace);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // A shot fired in a tick stands a tick's flight from the hero.
        QList<int> fired;
        const int first = kLevelStart + 2;
        for (int t = first; t < trace.size(); ++t)
            for (const TraceShot& shot : trace[t].shots)
                if (shot.byHero && shot.map == kEntry + kWay[direction] * kShotStep)
                    fired << t - first;
        QCOMPARE(fired, shotTicks);
        // The shots' last places: the range's end, or the map's edge.
        int farthest = 0;
        for (const TraceLine& line : trace)
            for (const TraceShot& shot : line.shots)
                farthest = std::max(farthest, (shot.map - kEntry).manhattanLength());
        QCOMPARE(farthest, direction == kDown ? kShotRange - kShotRange % kShotStep
                                              : kEntry.x() - kEntry.x() % kShotStep);
    }

    // An enemy with the hero in its line of fire shoots at the rate: the hero loses «Эффективность
    // оружия противников» a hit and blinks, loses a life at 0 health and starts the stage again
    // at its entry, and after the last life the screen says «Игра окончена» until a key brings
    // the title back, where «Играть» starts the game again at the first stage.
    void enemiesShootTheHeroToTheEnd_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("harm");
        QTest::newRow("50 %, 15 a hit") << 50 << 15;
        QTest::newRow("100 %, 40 a hit") << 100 << 40;
        QTest::newRow("30 %, 100 a hit") << 30 << 100;
    }

    void enemiesShootTheHeroToTheEnd()
    {
        QFETCH(int, rate);
        QFETCH(int, harm);
        const QList<QPoint> guards{{80, 100}};
        const WeaponCode arms = weapon(0, 0, rate, harm);
        FightGame game(guards, {}, arms);
        const int interval = enemyFireTicks(rate);
        const int hitsToDie = (kHeroHealth + harm - 1) / harm;
        const int lifeTicks = hitsToDie * interval + 8; // the last hit comes within the flight
        Play play;
        play.ticks(kHeroLives * lifeTicks);
        QList<TraceLine> trace;
        QString failure = game.playByTheRules(play, &trace);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        // The first shot: after `interval` ticks in the line of fire, then the flight from the
        // enemy's point to the hero's frame.
        const int heroRight = kEntry.x() - kHeroFrame.width() / 2 + kHeroFrame.width() - 1;
        const int steps = (80 - heroRight + kShotTestStep - 1) / kShotTestStep;
        const int flight = (steps * kShotTestStep + kShotStep - 1) / kShotStep;
        const int firstHit = kLevelStart + interval + flight - 1;
        QCOMPARE(trace[firstHit - 1].health, kHeroHealth);
        if (hitsToDie > 1) {
            QCOMPARE(trace[firstHit].health, kHeroHealth - harm);
            // The blink: hidden on the hit's tick and every second tick for kBlinkTicks.
            for (int t = 0; t <= kBlinkTicks && t < interval; ++t)
                QCOMPARE(trace[firstHit + t].heroShown,
                         QString(t % 2 == 0 && t < kBlinkTicks ? "0" : "1"));
        }
        if (hitsToDie > 2)
            QCOMPARE(trace[firstHit + interval].health, kHeroHealth - 2 * harm);
        // The first life ends with the hitsToDie-th hit; the stage starts again at its entry.
        const int firstDeath = firstHit + (hitsToDie - 1) * interval;
        QCOMPARE(trace[firstDeath - 1].lives, kHeroLives);
        QCOMPARE(trace[firstDeath].lives, kHeroLives - 1);
        QCOMPARE(trace[firstDeath].health, kHeroHealth);
        QCOMPARE(trace[firstDeath].map, kEntry);
        QVERIFY(trace[firstDeath].shots.isEmpty());
        // The game ends: «Игра окончена», alone on the screen, at its centre.
        QVERIFY(trace.last().over);
        QCOMPARE(trace.last().texts(), QStringList{"Игра окончена"});
        const TraceText& end = trace.last().drawn[0];
        QCOMPARE(end.anchor, 16 | 1); // TOP | HCENTER
        QCOMPARE(end.at, QPoint(kPhone.width() / 2, (kPhone.height() - end.fontHeight) / 2));

        // Ticks without a key keep it; any key then shows the title, whose «Продолжить» goes
        // back to the stage where the last life started; «Играть» starts the game again at the
        // first stage, health and lives whole.
        const QString script = play.script() +
                               QStringLiteral(" tick 3 press %1 release %1 tick 1 ").arg(kAnyKey) +
                               kPlayFromTitle + QStringLiteral("tick 2");
        QList<TraceLine> again;
        failure = playGame(game.fixture.bin() + "/Game1.jar", kPhone, script, &again);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(again.size(), trace.size() + 6);
        QVERIFY(again[again.size() - 4].over);
        const TraceLine& title = again[again.size() - 3];
        QCOMPARE(title.mode, TraceMode::title);
        QCOMPARE(title.stage, QString("-"));
        QCOMPARE(title.texts(), (QStringList{"Game1", "Играть", "Продолжить", "Выход"}));
        const TraceLine& started = again[again.size() - 2];
        QCOMPARE(started.mode, TraceMode::playing);
        QCOMPARE(started.stage, QString("Menu"));
        QCOMPARE(started.health, kHeroHealth);
        QCOMPARE(started.lives, kHeroLives);
        QVERIFY(started.drawn.isEmpty());
        QCOMPARE(again.last().stage, QString("Menu"));
    }

    // An enemy fires only when its shot would reach the hero's frame: across its row or its
    // column, within the range, with no obstacle on the way.
    void theLineOfFire_data()
    {
        QTest::addColumn<QPoint>("entry");
        QTest::addColumn<QPoint>("guard");
        QTest::addColumn<bool>("fires");
        const QRect hero = frameAround(kEntry, kHeroFrame);
        QTest::newRow("the same row, in range") << kEntry << QPoint(90, 100) << true;
        QTest::newRow("the frame's top row") << kEntry << QPoint(60, hero.top()) << true;
        QTest::newRow("a row above the frame") << kEntry << QPoint(60, hero.top() - 1) << false;
        QTest::newRow("the frame's last column") << kEntry << QPoint(hero.right(), 20) << true;
        QTest::newRow("a column beside the frame")
            << kEntry << QPoint(hero.right() + 1, 20) << false;
        QTest::newRow("the same column, at the range's end")
            << kEntry << QPoint(40, hero.bottom() + kShotRange) << true;
        QTest::newRow("a pixel beyond the range")
            << kEntry << QPoint(40, hero.bottom() + kShotRange + 1) << false;
        // The hero by the wall's left side: an enemy beyond its right side is within the range,
        // but the wall stops its shot where it would stop the hero; one above has a free way.
        QTest::newRow("the wall between") << QPoint(88, 100) << QPoint(160, 100) << false;
        QTest::newRow("no wall between") << QPoint(88, 100) << QPoint(88, 30) << true;
    }

    void theLineOfFire()
    {
        QFETCH(QPoint, entry);
        QFETCH(QPoint, guard);
        QFETCH(bool, fires);
        const WeaponCode arms = weapon(0, 0, 100, 5);
        FightGame game({guard}, {}, arms, entry);
        Play play;
        play.ticks(3 * kBurstTicks + 8);
        QList<TraceLine> trace;
        const QString failure = game.playByTheRules(play, &trace);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(trace[kLevelStart].map, entry);
        const bool fired = std::any_of(trace.begin(), trace.end(), [](const TraceLine& line) {
            return std::any_of(line.shots.begin(), line.shots.end(),
                               [](const TraceShot& shot) { return !shot.byHero; });
        });
        QCOMPARE(fired, fires);
        QCOMPARE(trace.last().health < kHeroHealth, fires);
    }

    // Health and lives go with the hero from stage to stage; a stage starts with a full
    // magazine and its enemies whole at their points.
    void healthGoesFromStageToStage()
    {
        const QList<QPoint> guards{{90, 100}};
        const WeaponCode arms = weapon(6, 20, 100, 15);
        FightGame game(guards, {}, arms);
        Play play;
        play.face(kRight).fire().ticks(20);
        QList<TraceLine> trace;
        QString failure = game.playByTheRules(play, &trace);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(game.model.health < kHeroHealth);
        QVERIFY(game.model.enemies[0].health < kEnemyHealth);

        // The left soft key leaves for the menu, any key comes back.
        const QString script =
            play.script() +
            QStringLiteral(" press -6 release -6 tick 1 press %1 release %1 tick 1").arg(kAnyKey);
        QList<TraceLine> again;
        failure = playGame(game.fixture.bin() + "/Game1.jar", kPhone, script, &again);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const TraceLine& menu = again[again.size() - 2];
        QCOMPARE(menu.stage, QString("Menu"));
        QCOMPARE(menu.health, game.model.health);
        QVERIFY(menu.drawn.isEmpty());
        const TraceLine& back = again.last();
        QCOMPARE(back.stage, QString("Etap0"));
        QCOMPARE(back.health, game.model.health);
        QCOMPARE(back.lives, game.model.lives);
        QCOMPARE(back.rounds, arms.magazine);
        QCOMPARE(back.enemies[0].health, kEnemyHealth);
        QCOMPARE(back.enemies[0].map, guards[0]);
        QVERIFY(back.shots.isEmpty());
    }

    // An enemy walking into the hero takes kTouchHarm health, and again only kTouchPauseTicks
    // later while it still touches.
    void touchesHarmOnceASecond()
    {
        const QList<QPoint> guards{{70, 100}};
        const Routes routes{QPoint(40, 100)};
        FightGame game(guards, routes, weapon(0, 0));
        Play play;
        play.ticks(200);
        QList<TraceLine> trace;
        const QString failure = game.playByTheRules(play, &trace);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // The first touch: the enemy's frame reaches the hero's right edge.
        const int heroRight = kEntry.x() - kHeroFrame.width() / 2 + kHeroFrame.width();
        const int touchAt = 70 - (heroRight + kEnemyFrame.width() / 2 - 1);
        QCOMPARE(trace[kLevelStart + touchAt - 1].health, kHeroHealth);
        QCOMPARE(trace[kLevelStart + touchAt].health, kHeroHealth - kTouchHarm);
        QCOMPARE(trace[kLevelStart + touchAt + kTouchPauseTicks - 1].health,
                 kHeroHealth - kTouchHarm);
        QCOMPARE(trace[kLevelStart + touchAt + kTouchPauseTicks].health,
                 kHeroHealth - 2 * kTouchHarm);
    }

    // The aim stands kAimDistance pixels ahead of the hero, in the cursor's frame «обычный»,
    // «при отаке» while an enemy is in the line of fire, «действия» for kFiringShowTicks from a
    // shot.
    void theAimShowsWhatTheHeroDoes()
    {
        GameFixture fixture;
        fixture.guardLevel({{80, 100}});
        fixture.giveEnemies();
        fixture.giveCursor();
        fixture.game.game.engine.cursor.numbers = {3, 1, 2}; // «обычный» 3, «при отаке» 1, ...
        fixture.game.game.engine.weapon = weapon(5, 10);
        const BuiltGame built = buildGame(fixture.game);
        const QString script =
            kPlayFromTitle +
            QStringLiteral("tick 1 press %1 release %1 tick 1 press %2 release %2 tick 2 "
                           "press %3 release %3 tick 2 press %4 release %4 tick %5")
                .arg(kAnyKey)
                .arg(kDownKey)
                .arg(kRightKey)
                .arg(kFireKey)
                .arg(kFiringShowTicks + 2);
        QList<TraceLine> trace;
        const QString failure = playGame(built.jarPath, kPhone, script, &trace);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // The hero's map point on the screen, where the camera shows it.
        const QPoint centre = kEntry - cameraView(kEntry, kPhone, QSize(kMapWidth, kMapHeight));
        const QPoint half(kCursorFrame.width() / 2, kCursorFrame.height() / 2);
        // Down: nothing there.
        QCOMPARE(trace[2].aimFrame, QString("2"));
        QCOMPARE(trace[2].aimAt, centre + QPoint(0, kAimDistance) - half);
        // Right: the enemy in the line of fire.
        QCOMPARE(trace[4].aimFrame, QString("0"));
        QCOMPARE(trace[4].aimAt, centre + QPoint(kAimDistance, 0) - half);
        // A shot, and the frame «действия» for its ticks.
        for (int t = 0; t < kFiringShowTicks; ++t)
            QCOMPARE(trace[6 + t].aimFrame, QString("1"));
        QCOMPARE(trace[6 + kFiringShowTicks].aimFrame, QString("0"));
    }

    // The line at the top: health, lives and rounds in the small font at the top-left corner,
    // above the hero's frame and within the screen's width, on the smallest screen too.
    void theLineAtTheTop_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("magazine");
        QTest::addColumn<QString>("text");
        QTest::newRow("128 x 128, a weapon") << QSize(128, 128) << 12 << "100%  x3  11/12";
        QTest::newRow("176 x 208, no weapon") << QSize(176, 208) << 0 << "100%  x3";
        QTest::newRow("240 x 320, a large magazine")
            << QSize(240, 320) << 1000 << "100%  x3  999/1000";
    }

    void theLineAtTheTop()
    {
        QFETCH(QSize, screen);
        QFETCH(int, magazine);
        QFETCH(QString, text);
        FightGame game({{300, 20}}, {}, weapon(magazine, 10));
        Play play;
        play.fire().ticks(1);
        QList<TraceLine> trace;
        const QString failure = game.play(play, &trace, screen);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(trace.last().texts(), QStringList{text});
        const TraceText& line = trace.last().drawn[0];
        QCOMPARE(line.anchor, 16 | 4); // TOP | LEFT
        QCOMPARE(line.fontHeight, 12); // the stand-ins' small font
        QVERIFY(line.at.x() >= 0 && line.at.y() >= 0);
        QVERIFY(line.at.x() + line.width <= screen.width());
        const QPoint view = cameraView(kEntry, screen, QSize(kMapWidth, kMapHeight));
        QVERIFY(line.at.y() + line.fontHeight <= kEntry.y() - kHeroFrame.height() / 2 - view.y());
        // The menu, a stage of the author's, shows none.
        QVERIFY(trace[0].drawn.isEmpty());
    }

    // The enemies' and the cursor's sheets go into the JAR when the game uses them, and only
    // then; the kit's classes of a game with everything stay within 20 KB compressed.
    void theJarHoldsWhatTheGameUses_data()
    {
        QTest::addColumn<bool>("guards");
        QTest::addColumn<bool>("cursor");
        QTest::addColumn<QStringList>("sheets");
        QTest::newRow("guards and a cursor")
            << true << true << QStringList{"hero_sheet.png", "enemy_sheet.png", "cursor_sheet.png"};
        QTest::newRow("an enemies' sheet, no guards")
            << false << false << QStringList{"hero_sheet.png"};
        QTest::newRow("a cursor, no guards")
            << false << true << QStringList{"hero_sheet.png", "cursor_sheet.png"};
    }

    void theJarHoldsWhatTheGameUses()
    {
        QFETCH(bool, guards);
        QFETCH(bool, cursor);
        QFETCH(QStringList, sheets);
        GameFixture fixture;
        if (guards)
            fixture.guardLevel({{80, 100}, {200, 60}});
        fixture.giveEnemies();
        if (cursor)
            fixture.giveCursor();
        fixture.game.game.engine.weapon = weapon(10, 25, 50, 10, true);
        const BuiltGame built = buildGame(fixture.game);
        QStringList pictures;
        std::vector<JarEntry> kitClasses;
        for (const JarEntry& entry : readJarEntries(readAll(built.jarPath))) {
            if (entry.name.endsWith(".png") && entry.name != "Etap0.png")
                pictures << entry.name;
            for (const char* kitClass : kKitClasses)
                if (entry.name == QString(kitClass) + ".class")
                    kitClasses.push_back(entry);
        }
        QCOMPARE(pictures, sheets);
        QCOMPARE(readJarEntries(readAll(built.jarPath)).back().data,
                 readAll(fixture.project.res() + (cursor   ? "/cursor.png"
                                                  : guards ? "/enemies.png"
                                                           : "/hero.png")));
        QCOMPARE(int(kitClasses.size()), int(std::size(kKitClasses)));
        const qsizetype compressed = jarBytes(kitClasses).size();
        qInfo("the kit's classes: %lld bytes compressed", qlonglong(compressed));
        QVERIFY2(compressed <= 20 * 1024, qPrintable(QString::number(compressed)));
    }

    // Every value the fight takes is checked at the build, the refusal naming the tab and the
    // box, and bin stays as it was.
    void refusals_data()
    {
        QTest::addColumn<Spoil>("spoil");
        QTest::addColumn<QStringList>("saying");

        const auto enemies = [](GameFixture& f) -> SpriteCode& {
            return f.game.game.engine.enemies;
        };
        const auto arms = [](GameFixture& f) -> WeaponCode& { return f.game.game.engine.weapon; };
        const auto cursor = [](GameFixture& f) -> CursorCode& { return f.game.game.engine.cursor; };
        QTest::newRow("enemies' frame count not dividing their sheet")
            << Spoil([=](GameFixture& f) { enemies(f).frameCount = 5; })
            << QStringList{"Ширина листа противников", "48", "«кол-во кадров» 5",
                           "«Настройка противников»"};
        QTest::newRow("enemies' frame count 0")
            << Spoil([=](GameFixture& f) { enemies(f).frameCount = 0; })
            << QStringList{"«кол-во кадров» противников", "«Настройка противников»", "— 0"};
        QTest::newRow("enemies' frame count negative")
            << Spoil([=](GameFixture& f) { enemies(f).frameCount = -2; })
            << QStringList{"«кол-во кадров»", "«Настройка противников»", "-2", "отрицательным"};
        QTest::newRow("enemies' storyboard past the frames")
            << Spoil([=](GameFixture& f) { enemies(f).movementFrames[2][1] = "7"; })
            << QStringList{"раскадровке противников", "«Настройка противников»",
                           "движение, вверх, столбец 2", "«7»", "от 1 до 4"};
        QTest::newRow("enemies' storyboard no number")
            << Spoil([=](GameFixture& f) { enemies(f).staticFrames[0] = "x"; })
            << QStringList{"раскадровке противников", "статические, влево", "«x»"};
        QTest::newRow("guards without an enemies' sheet")
            << Spoil([](GameFixture& f) { f.game.enemySheetPath.clear(); })
            << QStringList{"«Etap0»", "охрана", "спрайт противников не загружен",
                           "«Настройка противников»"};
        QTest::newRow("enemies' sheet gone from res")
            << Spoil([](GameFixture& f) { QFile::remove(f.project.res() + "/enemies.png"); })
            << QStringList{"Лист противников", "enemies.png", "файл не найден"};
        QTest::newRow("enemies' sheet outside the project")
            << Spoil([](GameFixture& f) { f.game.enemySheetPath = "../enemies.png"; })
            << QStringList{"Лист противников", "вне папки проекта"};
        QTest::newRow("more guards than a level holds") << Spoil([](GameFixture& f) {
            QList<QPoint> many;
            for (int i = 0; i <= kMostEnemiesPerLevel; ++i)
                many << QPoint(150 + 5 * (i % 30), 210 + i / 30);
            f.guardLevel(many);
        }) << QStringList{"«Etap0»", "level.tmx", "33 точки охраны", "не больше 32"};
        QTest::newRow("cursor's frame count not dividing its sheet")
            << Spoil([=](GameFixture& f) { cursor(f).frameCount = 5; })
            << QStringList{"Ширина листа курсора", "24", "«Настройка курсора»"};
        QTest::newRow("cursor number past its frames")
            << Spoil([=](GameFixture& f) { cursor(f).numbers[1] = 4; })
            << QStringList{"Номер курсора «при отаке»", "«Настройка курсора»", "— 4", "от 1 до 3"};
        QTest::newRow("cursor number negative")
            << Spoil([=](GameFixture& f) { cursor(f).numbers[2] = -1; })
            << QStringList{"«действия»", "«Настройка курсора»", "отрицательным"};
        QTest::newRow("cursor's sheet gone from res")
            << Spoil([](GameFixture& f) { QFile::remove(f.project.res() + "/cursor.png"); })
            << QStringList{"Лист курсора", "cursor.png", "файл не найден"};
        QTest::newRow("rounds negative")
            << Spoil([=](GameFixture& f) { arms(f).magazine = -1; })
            << QStringList{"«патронов в магазине»", "«Характеристики оружия»", "-1",
                           "отрицательным"};
        QTest::newRow("effect negative") << Spoil([=](GameFixture& f) { arms(f).effect = -5; })
                                         << QStringList{"«эффективность»", "-5", "отрицательным"};
        QTest::newRow("rate negative")
            << Spoil([=](GameFixture& f) { arms(f).enemyRate = -50; })
            << QStringList{"«Скорость стрельбы противников, %»", "-50", "отрицательным"};
        QTest::newRow("enemies' effect negative")
            << Spoil([=](GameFixture& f) { arms(f).enemyEffect = -1; })
            << QStringList{"«Эффективность оружия противников»", "отрицательным"};
        QTest::newRow("a weapon without a key to fire it") << Spoil([](GameFixture& f) {
            f.game.hero.keyCells[4] = {"", ""};
        }) << QStringList{"«действие»", "нет клавиши", "10 патронов", "«Настройка управления»"};
        QTest::newRow("a weapon that does no harm")
            << Spoil([=](GameFixture& f) { arms(f).effect = 0; })
            << QStringList{"«эффективность»", "«Характеристики оружия»",
                           "0 при «патронов в магазине» 10"};
        QTest::newRow("enemies that fire and do no harm")
            << Spoil([=](GameFixture& f) { arms(f).enemyEffect = 0; })
            << QStringList{"«Эффективность оружия противников»",
                           "0 при «Скорость стрельбы противников, %» 50"};
    }

    void refusals()
    {
        QFETCH(Spoil, spoil);
        QFETCH(QStringList, saying);
        GameFixture fixture;
        armFixture(fixture, {{80, 100}});
        QVERIFY2(refusalOf([&] { buildGame(fixture.game); }).isEmpty(), "the sound game");
        const QByteArray jar = readAll(fixture.bin() + "/Game1.jar");
        const QByteArray jad = readAll(fixture.bin() + "/Game1.jad");
        spoil(fixture);
        const QString refusal = refusalOf([&] { buildGame(fixture.game); });
        QVERIFY2(!refusal.isEmpty(), "not refused");
        for (const QString& part : saying)
            QVERIFY2(refusal.contains(part), qPrintable(refusal));
        QCOMPARE(fixture.binFiles(), (QStringList{"Game1.jad", "Game1.jar"}));
        QCOMPARE(readAll(fixture.bin() + "/Game1.jar"), jar);
        QCOMPARE(readAll(fixture.bin() + "/Game1.jad"), jad);
    }

    // What the game does not use is not asked for: a game without guards takes any enemies'
    // values and no sheet, one without a cursor's sheet any cursor values, one without a
    // weapon no «эффективность».
    void whatIsNotUsedIsNotAskedFor_data()
    {
        QTest::addColumn<Spoil>("spoil");
        QTest::newRow("no guards, no enemies' sheet")
            << Spoil([](GameFixture& f) { f.game.enemySheetPath.clear(); });
        QTest::newRow("no guards, an enemies' sheet outside the project")
            << Spoil([](GameFixture& f) { f.game.enemySheetPath = "../enemies.png"; });
        QTest::newRow("no guards, an enemies' sheet gone")
            << Spoil([](GameFixture& f) { QFile::remove(f.project.res() + "/enemies.png"); });
        QTest::newRow("no guards, a frame count not dividing the sheet")
            << Spoil([](GameFixture& f) { f.game.game.engine.enemies.frameCount = 5; });
        QTest::newRow("no guards, a storyboard past the frames")
            << Spoil([](GameFixture& f) { f.game.game.engine.enemies.staticFrames[1] = "9"; });
        QTest::newRow("no guards, enemies that would do no harm")
            << Spoil([](GameFixture& f) { f.game.game.engine.weapon.enemyEffect = 0; });
        QTest::newRow("no cursor's sheet, numbers past any frames") << Spoil([](GameFixture& f) {
            f.game.cursorSheetPath.clear();
            f.game.game.engine.cursor = {{}, 0, {7, 8, 9}};
        });
        QTest::newRow("no weapon, no effect, no key to fire") << Spoil([](GameFixture& f) {
            f.game.game.engine.weapon.magazine = 0;
            f.game.game.engine.weapon.effect = 0;
            f.game.hero.keyCells[4] = {"", ""};
        });
    }

    void whatIsNotUsedIsNotAskedFor()
    {
        QFETCH(Spoil, spoil);
        GameFixture fixture;
        armFixture(fixture, {});
        spoil(fixture);
        const QString refusal = refusalOf([&] { buildGame(fixture.game); });
        QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
        QCOMPARE(fixture.binFiles(), (QStringList{"Game1.jad", "Game1.jar"}));
    }

    // The engine editor's values reach the game as the windows and the project document keep
    // them.
    void theKeptWorkGivesTheEngine()
    {
        GameFixture fixture;
        armFixture(fixture, {{80, 100}});
        fixture.game.game.engine.weapon.magazine = 7;
        EngineEditorState engine;
        LinkerState linker;
        keepGameWork(fixture.game, engine, linker);
        const GameProject project = gameProjectOf(fixture.project.path(), engine, linker);
        QCOMPARE(project.enemySheetPath, QString("res/enemies.png"));
        QCOMPARE(project.cursorSheetPath, QString("res/cursor.png"));
        const EngineCode& kept = project.game.engine;
        const EngineCode& given = fixture.game.game.engine;
        QCOMPARE(kept.enemies.frameCount, given.enemies.frameCount);
        QCOMPARE(kept.enemies.staticFrames, given.enemies.staticFrames);
        QCOMPARE(kept.enemies.movementFrames, given.enemies.movementFrames);
        QCOMPARE(kept.cursor.frameCount, given.cursor.frameCount);
        QCOMPARE(kept.cursor.numbers, given.cursor.numbers);
        QCOMPARE(kept.weapon.burstFire, true);
        QCOMPARE((std::array<int, 4>{kept.weapon.magazine, kept.weapon.effect,
                                     kept.weapon.enemyRate, kept.weapon.enemyEffect}),
                 (std::array<int, 4>{7, 25, 50, 10}));
    }
};

QTEST_MAIN(TestGameEngine)
#include "tst_game_engine.moc"
