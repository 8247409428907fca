#include "core/game_code/game_text.h"

#include "core/game_code/game_keys.h"
#include "core/game_code/game_template.h"
#include "core/kit_error.h"
#include "core/number_text.h"
#include "core/quoted_text.h"
#include "core/russian_plural.h"

#include <QDir>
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
        if (*condition == kPauseKey)
            throw KitError(where + QStringLiteral(": %1 — клавиша паузы игры, по ней этап не "
                                                  "сменится; выберите другое условие")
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

// The area's left, top, right and bottom, however its corners were dragged.
QString exitAreaArray(const Rect& area)
{
    return javaIntArray({std::min(area.left, area.right), std::min(area.top, area.bottom),
                         std::max(area.left, area.right), std::max(area.top, area.bottom)});
}

// The most guards a level of the game has; refuses a level with more than a level may hold.
int mostGuards(const GameCode& game)
{
    std::size_t most = 0;
    for (const KitLevel& level : game.levels) {
        if (level.guards.size() > std::size_t(kMostEnemiesPerLevel))
            throw KitError(
                QStringLiteral("На карте уровня «%1»%2 %3: в уровне может быть не больше %4 "
                               "противников; уберите лишнюю охрану в редакторе карт")
                    .arg(level.name,
                         level.mapFile.isEmpty()
                             ? QString()
                             : QStringLiteral(" (%1)").arg(QDir::toNativeSeparators(level.mapFile)),
                         countedNoun(qint64(level.guards.size()), {QStringLiteral("точка охраны"),
                                                                   QStringLiteral("точки охраны"),
                                                                   QStringLiteral("точек охраны")}))
                    .arg(kMostEnemiesPerLevel));
        most = std::max(most, level.guards.size());
    }
    return int(most);
}

void requireEnemiesSheet(const GameCode& game)
{
    for (const KitLevel& level : game.levels)
        if (!level.guards.empty() && game.engine.enemies.sheetSize.isEmpty())
            throw KitError(QStringLiteral("На карте уровня «%1» есть охрана, а спрайт противников "
                                          "не загружен: загрузите его на вкладке «%2»")
                               .arg(level.name, tabCaption(kEnemiesTab)));
}

// The engine's values, checked: the most guards of a level.
int checkedEngine(const GameCode& game)
{
    const int most = mostGuards(game);
    requireEnemiesSheet(game);
    requireEngineValues(game.engine, most > 0);
    return most;
}

// The guards of a level as the enemies' class reads them: four numbers each, the point and
// the route's far end (the point for a guard that stands).
QString guardsText(const KitLevel& level)
{
    QStringList numbers;
    for (const LevelGuard& guard : level.guards) {
        const QPoint end = guard.routeEnd.value_or(guard.point);
        for (int value : {guard.point.x(), guard.point.y(), end.x(), end.y()})
            numbers << numberText(value);
    }
    return numbers.join(QLatin1Char(','));
}

TemplateValues aimValues(const CursorCode& cursor)
{
    TemplateValues values;
    if (cursor.sheetSize.isEmpty())
        return values.set("aimSheet", QStringLiteral("null"))
            .set("aimWidth", 0)
            .set("aimHeight", 0)
            .set("aimFrames", javaIntArray({0, 0, 0}));
    const std::array<int, 3> frames = cursorFrames(cursor);
    return values.set("aimSheet", javaString(QString::fromLatin1(kCursorSheetResource)))
        .set("aimWidth", cursor.sheetSize.width() / cursor.frameCount)
        .set("aimHeight", cursor.sheetSize.height())
        .set("aimFrames", javaIntArray({frames.begin(), frames.end()}));
}

} // namespace

bool hasGuards(const GameCode& game)
{
    return std::any_of(game.levels.begin(), game.levels.end(),
                       [](const KitLevel& level) { return !level.guards.empty(); });
}

QString obstacleClassName(const QString& levelName)
{
    return QStringLiteral("Og") + levelName.toLower();
}

QString gameScreenJavaText(const GameCode& game)
{
    if (game.name.isEmpty())
        throw KitError(QStringLiteral("У игры нет названия: впишите «Название файла»"));
    if (game.firstStage.isEmpty())
        throw KitError(QStringLiteral("Первый этап не выбран: выберите его в компоновщике"));
    if (!game.stages.contains(game.firstStage))
        throw KitError(QStringLiteral("Первый этап %1 не входит в список этапов")
                           .arg(quoted(game.firstStage)));
    const QStringList stages = gameStages(game.stages);
    const std::vector<Move> moves = gameMoves(game, stages);
    const int mostEnemies = checkedEngine(game);

    QStringList names, exits, moveRows;
    std::vector<int> widths, heights;
    std::vector<TemplateValues> stageValues;
    for (int i = 0; i < stages.size(); ++i) {
        const QString& stage = stages[i];
        const KitLevel* level = levelOf(game, stage);
        names << QLatin1Char('"') + stage + QLatin1Char('"');
        widths.push_back(level ? level->mapWidth : 0);
        heights.push_back(level ? level->mapHeight : 0);
        exits << (level && level->exitArea ? exitAreaArray(*level->exitArea)
                                           : QStringLiteral("null"));
        stageValues.push_back(
            TemplateValues()
                .set("index", i)
                .set("stageClass", stage)
                .set("stageField", QStringLiteral("s%1").arg(i))
                .setSectionIf("level", level != nullptr,
                              TemplateValues()
                                  .set("obstacleClass", obstacleClassName(stage))
                                  .set("obstacleField", QStringLiteral("og%1").arg(i))
                                  .set("guards", level ? guardsText(*level) : QString())));
    }
    for (const Move& move : moves)
        moveRows << javaIntArray({move.from, move.condition, move.to});

    const WeaponCode& weapon = game.engine.weapon;
    TemplateValues values = aimValues(game.engine.cursor);
    values.set("ticksPerSecond", kTicksPerSecond)
        .set("catchUpTicks", kCatchUpTicks)
        .set("gameName", javaString(game.name))
        .set("recordVersion", kProgressRecordVersion)
        .set("pauseKey", kPauseKey)
        .set("chooseKey", kMenuChooseKey)
        .set("stageNames", javaArray(names))
        .set("firstStage", int(stages.indexOf(game.firstStage)))
        .set("mapWidths", javaIntArray(widths))
        .set("mapHeights", javaIntArray(heights))
        .set("exitAreas", javaArray(exits))
        .set("moves", javaArray(moveRows))
        .set("heroHealth", kHeroHealth)
        .set("heroLives", kHeroLives)
        .set("touchHarm", kTouchHarm)
        .set("touchPauseTicks", kTouchPauseTicks)
        .set("blinkTicks", kBlinkTicks)
        .set("magazine", weapon.magazine)
        .set("reloadTicks", kReloadTicks)
        .set("burstTicks", kBurstTicks)
        .set("burstFire", javaBoolean(weapon.burstFire))
        .set("showsHud", javaBoolean(mostEnemies > 0 || weapon.magazine > 0))
        .set("aimDistance", kAimDistance)
        .set("firingTicks", kFiringShowTicks)
        .setSection("stages", std::move(stageValues));
    return fillGameTemplate(u"GameScreen.java.in", values);
}

std::vector<KitClassText> engineJavaTexts(const GameCode& game)
{
    const int mostEnemies = checkedEngine(game);
    return {{QLatin1String(kEnemiesClass), enemiesJavaText(game.engine, mostEnemies)},
            {QLatin1String(kShotsClass), shotsJavaText(game.engine)},
            {QLatin1String(kHudClass), hudJavaText(game.titlePicture)}};
}

QString gameMidletJavaText()
{
    return fillGameTemplate(u"GameMidlet.java.in", {});
}
