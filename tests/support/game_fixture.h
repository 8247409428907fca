#pragma once

#include "core/game_build/game_build.h"
#include "support/temp_project.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <map>
#include <optional>
#include <vector>

// A whole game project for the build's tests: the level Etap0 made by the kit from its map
// document level.tmx, two stages of the author's (Menu, Finale), a hero of four 16 × 24 frames,
// the stage order and transitions, and the name Game1.

// The level: 20 × 15 cells of 16 × 16 (320 × 240 pixels), a wall to the right of the entry
// point, the exit area below it.
inline constexpr int kMapWidth = 320, kMapHeight = 240;
inline constexpr QPoint kEntry(40, 100);
inline const QRect kWall(100, 20, 40, 180); // left 100, top 20, right 140, bottom 200
inline const QRect kExit(30, 130, 30, 20);  // left 30, top 130, right 60, bottom 150

// The far ends of the guards' patrols, one for each guard point in order (none: it stands);
// fewer than the guards leave the rest standing.
using GuardRoutes = std::vector<std::optional<QPoint>>;

// The level's map cells: 20 × 15, their tiles 1 and 2 in turn (1 where column and row add up
// to an even number).
inline constexpr QSize kMapCells(kMapWidth / 16, kMapHeight / 16);

// The level's map document on the sheet at the path given (relative to the document), with the
// level name property when one is given, guard points ("ох1", ...) at the points given with
// their patrols (the properties routeX and routeY, as the map editor keeps them), the entry
// point and the map's cells of 16 × 16.
QString tmxText(const QString& levelNameProperty, const QString& sheet,
                const QList<QPoint>& guards = {}, QPoint entry = kEntry,
                const GuardRoutes& routes = {}, QSize cells = kMapCells);

// The enemies' sheet the fixture gives on request: four 12 × 20 frames; the storyboard's
// frames from 0, still by direction and moving in turn. The cursor's sheet: three 8 × 8
// frames, «обычный» 1, «при отаке» 2, «действия» 3.
inline constexpr QSize kEnemyFrame(12, 20);
inline const int kEnemyStill[4] = {0, 1, 2, 3};
inline const std::vector<int> kEnemyMoving[4] = {{0, 1}, {1, 2}, {2}, {3, 0}};
inline constexpr QSize kCursorFrame(8, 8);

// An author's own stage: a class with the level's methods and no map.
QByteArray authorStage(const QString& name);

struct GameFixture
{
    TempProject project;
    GameProject game;
    QString mapPath;

    GameFixture();

    QString bin() const { return project.folder(QStringLiteral("bin")); }
    QStringList binFiles() const; // the names of every file in bin

    // The level's map document written anew with guard points at the points, their patrols
    // and the entry point, and the level's two classes generated from it again.
    void guardLevel(const QList<QPoint>& guards, QPoint entry = kEntry,
                    const GuardRoutes& routes = {});
    // The level's map document written anew with another number of cells and entry point, and
    // its two classes generated from it again.
    void reshapeLevel(QSize cells, QPoint entry);
    // The enemies tab and the cursor tab given their sheets and values, as above.
    void giveEnemies();
    void giveCursor();
};

// Puts the game project's work into the engine editor's and the linker's states, where the
// windows and the project document keep it: the sheets as chosen (under the project folder),
// the storyboards' boxes, the cursor's numbers, the key table's cells, the weapon values, the
// code tab's values (the icon as chosen, under the project folder), the stages and the
// transitions.
void keepGameWork(const GameProject& game, EngineEditorState& engine, LinkerState& linker);

// The obstacle class's collision test as the level's text states it, for one rectangle with its
// corners ordered: which ways the map point (x, y) may go.
struct Ways
{
    bool left = true, right = true, up = true, down = true;

    // Whether the way of the direction (left, right, up, down) is free.
    bool free(int direction) const
    {
        const bool ways[4] = {left, right, up, down};
        return ways[direction];
    }
};
Ways waysPast(int x, int y, const QRect& obstacle);

// Keeps the game project's work in the project document of its folder, as «сохранить проект»
// saves it, for `brelvant build`; the editors' states are left empty.
void saveGameWork(const GameProject& game);

// One tick of a game played on the JVM with the tests' phone stand-ins: the stage shown, the
// map layer's position ("x y"), the hero's frame and its map point; the hero's health, lives
// and rounds and whether it shows ("1", "0", or "-" on a stage without the kit's hero), the end
// of the game, the aim's frame ("-" without one) and its place on the screen, the enemies, the
// shots in flight and the texts drawn.
struct TraceEnemy
{
    QPoint map;
    int health = 0;
    int frame = 0;
    bool shown = false;
};
struct TraceShot
{
    QPoint map;
    int direction = 0; // left, right, up, down
    bool byHero = false;
    friend bool operator==(const TraceShot&, const TraceShot&) = default;
};
struct TraceText
{
    QPoint at;
    int anchor = 0;
    int fontHeight = 0;
    int width = 0;
    QString text;
};
struct TraceImage
{
    QPoint at;
    int anchor = 0;
    QSize size;
};
// What the screen shows: the title, a stage, a pause, the end of the game (GameScreen's modes).
enum class TraceMode { title = 0, playing = 1, paused = 2, over = 3 };
struct TraceLine
{
    QString stage; // "-" on the title
    QString layer;
    QString frame;
    QPoint map;
    int health = 0;
    int lives = 0;
    int rounds = 0;
    QString heroShown;
    bool over = false;
    QString aimFrame;
    QPoint aimAt;
    QList<TraceEnemy> enemies;
    QList<TraceShot> shots;
    TraceMode mode = TraceMode::title;
    int chosen = 0;    // the menu's item chosen, from 0
    int destroyed = 0; // the MIDlet's calls of notifyDestroyed so far
    QString store;     // the game's record store: its records in hex, "x" for one deleted,
                       // "," between; "none" without records, "-" without the store
    QList<TraceText> drawn;
    QList<TraceImage> images;

    // The texts drawn, in their order.
    QStringList texts() const;
};

// The key a player presses on the title to choose «Играть», the menu's first item: the centre
// key, pressed and released.
inline constexpr char kPlayFromTitle[] = "press -5 release -5 ";

// Plays the JAR's MIDlet on a screen of the size, running the script (GameCheck's steps: "tick
// N", "press CODE", "release CODE", "frame MS", "hide 0", "show 0", "pauseApp 0", "restart 0",
// "record RECORDS", "full 0|1", "size WxH"); fills the trace a line a tick and a frame. The game
// opens on its title: a script that plays begins by choosing «Играть» (kPlayFromTitle). A shrunk
// JAR comes with the mapping of the names the shrinker gave its classes and members
// (BuiltGame::shrinkMapping). Returns what went wrong, empty when nothing.
QString playGame(const QString& jar, QSize screen, const QString& script, QList<TraceLine>* trace,
                 const QString& shrinkMapping = {});

// The main attributes of a manifest or a JAD as Java's own manifest reader
// (java.util.jar.Manifest) takes them from the bytes. Returns what went wrong, empty when
// nothing.
QString readDescriptorWithJava(const QByteArray& bytes, QMap<QString, QString>* attributes);

// An entry of a JAR as Java's own ZIP reader lists it.
struct JarEntryRead
{
    QString name;
    qint64 size = 0;
    qint64 packedSize = 0;
};
QString listJarWithJava(const QString& jar, QList<JarEntryRead>* entries);
