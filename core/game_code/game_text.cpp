#include "core/game_code/game_text.h"

#include "core/game_code/game_keys.h"
#include "core/kit_error.h"
#include "core/quoted_text.h"

#include <algorithm>

namespace {

QString quoted(const QString& name)
{
    return quotedText(name);
}

// The stage list without repeats, each checked as a class name of the game.
QStringList gameStages(const QStringList& list)
{
    QStringList stages;
    for (const QString& stage : list) {
        if (stages.contains(stage))
            continue;
        if (const QString problem = gameClassNameProblem(stage); !problem.isEmpty())
            throw KitError(QStringLiteral("Этап %1 не может быть классом игры: %2; переименуйте "
                                          "этап")
                               .arg(quoted(stage), problem));
        // The obstacle class of a level is named in lower case, and a file system that ignores
        // case holds one file of the two names.
        for (const QString& earlier : stages)
            if (earlier.compare(stage, Qt::CaseInsensitive) == 0)
                throw KitError(QStringLiteral("Этапы %1 и %2 различаются только регистром букв, "
                                              "а их классы в src должны различаться и без него: "
                                              "переименуйте один из них")
                                   .arg(quoted(earlier), quoted(stage)));
        stages << stage;
    }
    return stages;
}

struct Move
{
    int from = 0;
    int condition = 0;
    int to = 0;
};

std::vector<Move> gameMoves(const GameCode& game, const QStringList& stages)
{
    std::vector<Move> moves;
    for (std::size_t i = 0; i < game.transitions.size(); ++i) {
        const GameTransition& row = game.transitions[i];
        const int filled = int(!row.fromStage.isEmpty()) + int(!row.condition.isEmpty()) +
                           int(!row.toStage.isEmpty());
        if (filled == 0)
            continue;
        const QString where = QStringLiteral("Строка %1 таблицы переходов").arg(i + 1);
        if (filled < 3)
            throw KitError(where + QStringLiteral(" заполнена не вся: нужны этап, условие и этап "
                                                  "перехода, или очистите её"));
        for (const QString& stage : {row.fromStage, row.toStage})
            if (!stages.contains(stage))
                throw KitError(where + QStringLiteral(" называет этап %1, которого нет в списке "
                                                      "этапов")
                                           .arg(quoted(stage)));
        const std::optional<int> condition = conditionOfTransitionText(row.condition);
        if (!condition)
            throw KitError(where + QStringLiteral(": условия %1 нет на клавиатуре условий")
                                       .arg(quoted(row.condition)));
        moves.push_back(
            {int(stages.indexOf(row.fromStage)), *condition, int(stages.indexOf(row.toStage))});
    }
    return moves;
}

const KitLevel* levelOf(const GameCode& game, const QString& stage)
{
    const auto found = std::find_if(game.levels.begin(), game.levels.end(),
                                    [&](const KitLevel& level) { return level.name == stage; });
    return found == game.levels.end() ? nullptr : &*found;
}

QString javaList(const QStringList& items)
{
    return QLatin1Char('{') + items.join(QStringLiteral(", ")) + QLatin1Char('}');
}

// %1 stages, %2 first, %3 map widths, %4 map heights, %5 exits, %6 moves, %7 fields,
// %8 free cases, %9 reset lines, %10 start cases, %11 run cases, %12 paint cases,
// %13 press cases, %14 release cases.
const char kScreenTemplate[] = R"(import javax.microedition.lcdui.*;
import javax.microedition.lcdui.game.*;

// The game's screen, written by the Brelvant level kit from the linker's stage list and
// transition table at every build. It starts at the first stage and ticks TICKS_PER_SECOND
// times a second: run1 of the stage, the transitions, then paint1.
public class GameScreen extends GameCanvas implements Runnable {
    static final int TICKS_PER_SECOND = %15;
    static final String[] STAGES = %1;
    static final int FIRST = %2;
    // The map's pixel size of each stage the kit made; 0 for other stages.
    static final int[] MAP_WIDTH = %3;
    static final int[] MAP_HEIGHT = %4;
    // The exit area of each stage that has one: left, top, right, bottom.
    static final int[][] EXIT = %5;
    // The transitions: from stage, condition, to stage. A condition is a key as Hero.is
    // numbers them, -1 any key, -2 the hero's map point entering the stage's exit area.
    static final int[][] MOVES = %6;

    static int stage = -1;
    static int entryX, entryY;
%7
    Object level;
    int[] keys = new int[16];
    int keyCount;
    boolean inExit;
    Thread thread;

    GameScreen() {
        super(false);
        setFullScreenMode(true);
        Hero.screen = this;
    }

    // Which ways the obstacles of the stage leave free: 1 left, 2 right, 4 up, 8 down.
    static int free(int bx, int by, int kx, int ky) {
        switch (stage) {
%8        }
        return 15;
    }

    static int mapWidth() {
        return stage < 0 ? 0 : MAP_WIDTH[stage];
    }

    static int mapHeight() {
        return stage < 0 ? 0 : MAP_HEIGHT[stage];
    }

    static boolean inExitArea() {
        if (stage < 0 || EXIT[stage] == null) return false;
        int[] area = EXIT[stage];
        return Hero.mapX >= area[0] && Hero.mapX <= area[2] && Hero.mapY >= area[1]
            && Hero.mapY <= area[3];
    }

    void startStage(int index) {
%9        stage = index;
        entryX = 0;
        entryY = 0;
        Graphics g = getGraphics();
        int width = getWidth(), height = getHeight();
        switch (index) {
%10        }
        keyCount = 0;
        inExit = inExitArea();
    }

    synchronized void tick() {
        if (stage < 0) startStage(FIRST);
        switch (stage) {
%11        }
        boolean wasInExit = inExit;
        inExit = inExitArea();
        int next = -1;
        for (int i = 0; i < MOVES.length && next < 0; i++) {
            int[] move = MOVES[i];
            if (move[0] != stage) continue;
            if (move[1] == -2) {
                if (inExit && !wasInExit) next = move[2];
            } else {
                for (int k = 0; k < keyCount && next < 0; k++)
                    if (move[1] == -1 || Hero.is(keys[k], move[1])) next = move[2];
            }
        }
        keyCount = 0;
        if (next >= 0) startStage(next);
        Graphics g = getGraphics();
        g.setColor(0);
        g.fillRect(0, 0, getWidth(), getHeight());
        switch (stage) {
%12        }
        flushGraphics();
    }

    protected synchronized void keyPressed(int keyCode) {
        switch (stage) {
%13        }
        if (keyCount < keys.length) keys[keyCount++] = keyCode;
    }

    protected synchronized void keyReleased(int keyCode) {
        switch (stage) {
%14        }
    }

    void begin() {
        if (thread == null) {
            thread = new Thread(this);
            thread.start();
        }
    }

    void end() {
        thread = null;
    }

    public void run() {
        Thread self = Thread.currentThread();
        while (thread == self) {
            long started = System.currentTimeMillis();
            tick();
            long rest = 1000 / TICKS_PER_SECOND - (System.currentTimeMillis() - started);
            try {
                Thread.sleep(rest > 1 ? rest : 1);
            } catch (InterruptedException e) {
            }
        }
    }
}
)";

const char kMidletTemplate[] = R"(import javax.microedition.lcdui.*;
import javax.microedition.midlet.*;

// The game's MIDlet, written by the Brelvant level kit: it shows the game's screen and runs
// it while the game is active.
public class GameMidlet extends MIDlet {
    private GameScreen screen;

    protected void startApp() {
        if (screen == null) screen = new GameScreen();
        Display.getDisplay(this).setCurrent(screen);
        screen.begin();
    }

    protected void pauseApp() {
        if (screen != null) screen.end();
    }

    protected void destroyApp(boolean unconditional) {
        if (screen != null) screen.end();
    }
}
)";

} // namespace

QString obstacleClassName(const QString& levelName)
{
    return QStringLiteral("Og") + levelName.toLower();
}

QString gameScreenJavaText(const GameCode& game)
{
    if (game.firstStage.isEmpty())
        throw KitError(QStringLiteral("Первый этап не выбран: выберите его в компоновщике"));
    if (!game.stages.contains(game.firstStage))
        throw KitError(QStringLiteral("Первый этап %1 не входит в список этапов")
                           .arg(quoted(game.firstStage)));
    const QStringList stages = gameStages(game.stages);
    const std::vector<Move> moves = gameMoves(game, stages);

    QStringList names, widths, heights, exits, moveRows;
    QString fields, freeCases, resets, startCases, runCases, paintCases, pressCases, releaseCases;
    for (int i = 0; i < stages.size(); ++i) {
        const QString& stage = stages[i];
        const QString s = QStringLiteral("s%1").arg(i);
        const KitLevel* level = levelOf(game, stage);
        names << QLatin1Char('"') + stage + QLatin1Char('"');
        widths << QString::number(level ? level->mapWidth : 0);
        heights << QString::number(level ? level->mapHeight : 0);
        if (level && level->exitArea) {
            const Rect& r = *level->exitArea;
            exits << QStringLiteral("{%1, %2, %3, %4}")
                         .arg(std::min(r.left, r.right))
                         .arg(std::min(r.top, r.bottom))
                         .arg(std::max(r.left, r.right))
                         .arg(std::max(r.top, r.bottom));
        } else {
            exits << QStringLiteral("null");
        }
        fields += QStringLiteral("    %1 %2;\n").arg(stage, s);
        resets += QStringLiteral("        %1 = null;\n").arg(s);
        QString start;
        if (level) {
            const QString og = QStringLiteral("og%1").arg(i);
            const QString ogClass = obstacleClassName(stage);
            fields += QStringLiteral("    static %1 %2;\n").arg(ogClass, og);
            resets += QStringLiteral("        %1 = null;\n").arg(og);
            freeCases +=
                QStringLiteral(
                    "        case %1:\n"
                    "            %2.prov(bx, by, kx, ky);\n"
                    "            return (%2.left ? 1 : 0) | (%2.right ? 2 : 0) | (%2.up ? 4 : "
                    "0) | (%2.down ? 8 : 0);\n")
                    .arg(QString::number(i), og);
            start += QStringLiteral("            %1 = new %2();\n"
                                    "            %1.init();\n"
                                    "            entryX = %1.bx;\n"
                                    "            entryY = %1.by;\n")
                         .arg(og, ogClass);
        }
        startCases += QStringLiteral("        case %1:\n").arg(i) + start +
                      QStringLiteral("            %1 = new %2();\n"
                                     "            level = %1;\n"
                                     "            %1.paint0(g, width, height);\n"
                                     "            %1.init();\n"
                                     "            break;\n")
                          .arg(s, stage);
        const auto call = [&](const QString& what) {
            return QStringLiteral("        case %1:\n            %2.%3;\n            break;\n")
                .arg(QString::number(i), s, what);
        };
        runCases += call(QStringLiteral("run1()"));
        paintCases += call(QStringLiteral("paint1(g)"));
        pressCases += call(QStringLiteral("keyPressed(keyCode)"));
        releaseCases += call(QStringLiteral("keyReleased(keyCode)"));
    }
    for (const Move& move : moves)
        moveRows << QStringLiteral("{%1, %2, %3}").arg(move.from).arg(move.condition).arg(move.to);

    // QString::arg takes at most nine texts at once.
    return QString::fromUtf8(kScreenTemplate)
        .arg(javaList(names), QString::number(stages.indexOf(game.firstStage)), javaList(widths),
             javaList(heights), javaList(exits), javaList(moveRows), fields, freeCases, resets)
        .arg(startCases, runCases, paintCases, pressCases, releaseCases,
             QString::number(kTicksPerSecond));
}

QString gameMidletJavaText()
{
    return QString::fromUtf8(kMidletTemplate);
}
