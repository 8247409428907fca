// The Java text of the game's hero, screen and MIDlet, from plain values: golden files for the
// texts, the frames and keys they hold, and every refusal.

#include "core/engine_editor/control_keys.h"
#include "core/game_code/game_keys.h"
#include "core/game_code/game_template.h"
#include "core/game_code/game_text.h"
#include "core/game_code/hero_text.h"
#include "core/kit_error.h"
#include "core/linker/transition_table.h"
#include "support/golden.h"

#include <QDir>
#include <QTest>
#include <algorithm>
#include <map>

namespace {

// A sheet of four 16 × 24 frames; the storyboard leaves boxes empty on purpose.
HeroCode sampleHero()
{
    HeroCode hero;
    hero.sheetSize = QSize(64, 24);
    hero.frameCount = 4;
    hero.staticFrames = {"1", "2", "", " 4 "};
    hero.movementFrames[0] = {"1", "3", "", "", ""};
    hero.movementFrames[1] = {"", "2", "", "4", ""};
    hero.movementFrames[2] = {"", "", "", "", ""};
    hero.movementFrames[3] = {"4", "", "", "", "1"};
    hero.keyCells = {
        {{"влево", "4"}, {"вправо", "6"}, {"вверх", "2"}, {"вниз", "8"}, {"ентер", "5"}}};
    return hero;
}

GameCode sampleGame()
{
    GameCode game;
    game.name = QStringLiteral("Лесная тропа");
    game.titlePicture = true;
    game.stages = {"Menu", "Etap0", "Etap1", "Etap0"};
    game.firstStage = "Menu";
    game.transitions = {{"Menu", "любая", "Etap0"},
                        {"", "", ""},
                        {"Etap0", "по оконч.", "Etap1"},
                        {"Etap1", "решетка", "Menu"},
                        {"Etap1", "*", "Etap0"}};
    game.levels = {{"Etap0", 320, 240, Rect{300, 200, 280, 180}, {}, {}},
                   {"Etap1", 64, 64, std::nullopt, {}, {}}};
    game.levels[0].guards = {{QPoint(80, 100), std::nullopt}, {QPoint(200, 60), QPoint(260, -6)}};
    EngineCode& engine = game.engine;
    engine.enemies.sheetSize = QSize(48, 20);
    engine.enemies.frameCount = 4;
    engine.enemies.staticFrames = {"1", "", "3", "4"};
    engine.enemies.movementFrames[1] = {"2", "", "3", "", ""};
    engine.cursor = {QSize(24, 8), 3, {1, 0, 3}};
    engine.weapon = {true, 12, 25, 50, 10};
    return game;
}

QString refusalOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const KitError& error) {
        return error.text();
    }
    return {};
}

} // namespace

Q_DECLARE_METATYPE(HeroCode)
Q_DECLARE_METATYPE(GameCode)
using FrameNumbers = std::array<int, 3>;
Q_DECLARE_METATYPE(FrameNumbers)

class TestGameCode : public QObject
{
    Q_OBJECT

private slots:
    void heroTextIsGolden()
    {
        const QByteArray text = heroJavaText(sampleHero()).toLatin1();
        QCOMPARE(text, goldenFile("game_code/Hero.java", text));
    }

    void screenAndMidletTextsAreGolden()
    {
        const QByteArray screen = gameScreenJavaText(sampleGame()).toLatin1();
        QCOMPARE(screen, goldenFile("game_code/GameScreen.java", screen));
        const QByteArray midlet = gameMidletJavaText().toLatin1();
        QCOMPARE(midlet, goldenFile("game_code/GameMidlet.java", midlet));
    }

    void engineTextsAreGolden()
    {
        for (const KitClassText& engineClass : engineJavaTexts(sampleGame())) {
            const QByteArray text = engineClass.text.toLatin1();
            QCOMPARE(text, goldenFile("game_code/" + engineClass.className + ".java", text));
        }
    }

    // «номер курсора»: a number counts from 1; 0 takes «обычный»'s frame, «обычный» 0 the
    // first.
    void cursorNumbersGiveFrames_data()
    {
        QTest::addColumn<FrameNumbers>("numbers");
        QTest::addColumn<FrameNumbers>("frames");
        QTest::newRow("all given") << FrameNumbers{1, 2, 3} << FrameNumbers{0, 1, 2};
        QTest::newRow("none given") << FrameNumbers{0, 0, 0} << FrameNumbers{0, 0, 0};
        QTest::newRow("only «обычный»") << FrameNumbers{2, 0, 0} << FrameNumbers{1, 1, 1};
        QTest::newRow("«обычный» 0") << FrameNumbers{0, 3, 2} << FrameNumbers{0, 2, 1};
    }

    void cursorNumbersGiveFrames()
    {
        QFETCH(FrameNumbers, numbers);
        QFETCH(FrameNumbers, frames);
        QCOMPARE(cursorFrames({QSize(24, 8), 3, numbers}), frames);
    }

    // Each template file the kit carries, filled from what the C++ gives it for games and heroes
    // that write its sections no times, once and many times; the golden files hold the bytes.
    void everyTemplateTheKitCarriesFills()
    {
        std::vector<GameCode> games{sampleGame(),
                                    GameCode{"M", false, {"Menu"}, "Menu", {}, {}, {}}};
        GameCode allLevels;
        allLevels.name = QStringLiteral("Тридцать уровней, 32 знака в нём");
        for (int i = 0; i < 30; ++i) {
            allLevels.stages << QString("Etap%1").arg(i);
            allLevels.levels.push_back({allLevels.stages.last(), 16, 16, Rect{0, 0, 8, 8}, {}, {}});
            allLevels.transitions.push_back(
                {allLevels.stages.last(), "любая", allLevels.stages.first()});
        }
        allLevels.firstStage = "Etap29";
        games.push_back(allLevels);
        HeroCode bareHero = sampleHero();
        bareHero.staticFrames = {};
        bareHero.movementFrames = {};
        bareHero.frameCount = 1;
        bareHero.keyCells = {{{"влево", ""}, {"", "вправо"}, {"вверх", ""}, {"вниз", ""}, {}}};

        using Texts = std::function<QStringList()>;
        const auto each = [&](auto&& text, const auto& values) {
            QStringList texts;
            for (const auto& value : values)
                texts << text(value);
            return texts;
        };
        // The fight's classes, for games without guards, with one and with the most a level
        // holds.
        std::vector<GameCode> fights{games[1], sampleGame()};
        fights.push_back(sampleGame());
        fights.back().levels[1].guards.assign(kMostEnemiesPerLevel, {QPoint(1, 2), QPoint(3, 4)});
        const auto engineText = [&](const char* className) {
            QStringList texts;
            for (const GameCode& game : fights)
                for (const KitClassText& engineClass : engineJavaTexts(game))
                    if (engineClass.className == QLatin1String(className))
                        texts << engineClass.text;
            return texts;
        };
        const std::map<QString, Texts> fillings = {
            {"Enemies.java.in", [&] { return engineText(kEnemiesClass); }},
            {"Hud.java.in", [&] { return engineText(kHudClass); }},
            {"Shots.java.in", [&] { return engineText(kShotsClass); }},
            {"GameMidlet.java.in", [] { return QStringList{gameMidletJavaText()}; }},
            {"GameScreen.java.in",
             [&] { return each(gameScreenJavaText, games) + each(gameScreenJavaText, fights); }},
            {"Hero.java.in", [&] {
                 return each(heroJavaText, std::vector<HeroCode>{sampleHero(), bareHero});
             }}};

        QStringList filled;
        for (const auto& [name, texts] : fillings)
            filled << name;
        QCOMPARE(QDir(kGameTemplateFolder).entryList(QDir::Files), filled);
        for (const auto& [name, texts] : fillings) {
            QStringList made;
            const QString refusal = refusalOf([&] { made = texts(); });
            QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
            for (const QString& text : made) {
                QVERIFY2(!text.contains("${"), qPrintable(name));
                QVERIFY2(std::all_of(text.begin(), text.end(),
                                     [](QChar c) { return c.unicode() < 128; }),
                         qPrintable(name + ": the kit's classes are plain ASCII"));
            }
        }
    }

    void heroFramesFollowTheStoryboard()
    {
        const HeroFrames frames = heroFrames(sampleHero());
        // left: still 1, moves 1, 3; right: still 2, moves 2, 4; up: no boxes at all; down:
        // still 4, moves 4, 1.
        QCOMPARE(frames.still, (std::array<int, 4>{0, 1, 0, 3}));
        QCOMPARE(frames.moving[0], (std::vector<int>{0, 2}));
        QCOMPARE(frames.moving[1], (std::vector<int>{1, 3}));
        QCOMPARE(frames.moving[2], (std::vector<int>{0}));
        QCOMPARE(frames.moving[3], (std::vector<int>{3, 0}));

        // A direction with movement frames only stands in its first one.
        HeroCode hero = sampleHero();
        hero.staticFrames[1].clear();
        QCOMPARE(heroFrames(hero).still[1], 1);
    }

    void heroRefusals_data()
    {
        QTest::addColumn<HeroCode>("hero");
        QTest::addColumn<QStringList>("saying");

        HeroCode hero = sampleHero();
        hero.frameCount = 5;
        QTest::newRow("count not dividing the width") << hero << QStringList{"64", "5"};
        hero.frameCount = 0;
        QTest::newRow("no frames") << hero << QStringList{"64", "0"};
        hero = sampleHero();
        hero.sheetSize = QSize();
        QTest::newRow("no sheet") << hero << QStringList{"Лист героя пуст"};
        hero = sampleHero();
        hero.movementFrames[1][2] = "5";
        QTest::newRow("frame past the count")
            << hero << QStringList{"движение, вправо, столбец 3", "«5»", "от 1 до 4"};
        hero = sampleHero();
        hero.movementFrames[3][4] = "0";
        QTest::newRow("frame 0") << hero << QStringList{"движение, вниз, столбец 5", "«0»"};
        hero = sampleHero();
        hero.staticFrames[2] = "два";
        QTest::newRow("no number") << hero << QStringList{"статические, вверх", "«два»"};
        hero = sampleHero();
        hero.staticFrames[0] = "-1";
        QTest::newRow("negative") << hero << QStringList{"статические, влево", "«-1»"};
        for (int action = 0; action < 4; ++action) {
            hero = sampleHero();
            hero.keyCells[action] = {"", ""};
            static const char* const names[] = {"дв. влево", "дв. вправо", "дв. вверх", "дв.вниз"};
            QTest::addRow("no key for %s", names[action])
                << hero << QStringList{QString::fromUtf8(names[action]), "нет клавиши"};
        }
        hero = sampleHero();
        hero.keyCells[4] = {"вверх", "звезда"};
        QTest::newRow("unknown key") << hero << QStringList{"«действие»", "«звезда»"};
        // The right soft key pauses the game: an action of the hero cannot take it.
        hero = sampleHero();
        hero.keyCells[1] = {"пр. софт", "6"};
        QTest::newRow("the pause key")
            << hero << QStringList{"«дв. вправо»", "«пр. софт»", "клавиша паузы"};
    }

    void heroRefusals()
    {
        QFETCH(HeroCode, hero);
        QFETCH(QStringList, saying);
        const QString refusal = refusalOf([&] { heroJavaText(hero); });
        QVERIFY2(!refusal.isEmpty(), "not refused");
        for (const QString& part : saying)
            QVERIFY2(refusal.contains(part), qPrintable(refusal));
    }

    void anActionKeyMayBeLeftOut()
    {
        HeroCode hero = sampleHero();
        hero.keyCells[4] = {"", ""};
        QVERIFY(heroJavaText(hero).contains("{{5, 14}, {6, 16}, {3, 12}, {4, 18}, {0, 0}}"));
    }

    void everyKeypadKeyIsAGameKey()
    {
        QSet<int> keys;
        for (const KeypadKey& key : keypadKeys()) {
            const std::optional<int> id = keyOfKeyTableName(key.keyName);
            QVERIFY2(id.has_value(), qPrintable(key.keyName));
            keys.insert(*id);
        }
        QCOMPARE(keys.size(), 19);
        QCOMPARE(keyOfKeyTableName("ст. вверх"), std::nullopt);
    }

    void everyConditionOfTheKeypadIsUnderstood()
    {
        QSet<int> conditions;
        for (int column = 0; column < condition_keypad::columnCount; ++column)
            for (int row = 0; row < condition_keypad::rowCount; ++row)
                if (const QString text = keypadCondition(column, row); !text.isEmpty()) {
                    const std::optional<int> id = conditionOfTransitionText(text);
                    QVERIFY2(id.has_value(), qPrintable(text));
                    conditions.insert(*id);
                }
        QCOMPARE(conditions.size(), 21);
        // The same keys as the key table's names.
        QCOMPARE(conditionOfTransitionText("ст. влево"), keyOfKeyTableName("влево"));
        QCOMPARE(conditionOfTransitionText("*"), keyOfKeyTableName("звездочка"));
        QCOMPARE(conditionOfTransitionText("7"), keyOfKeyTableName("7"));
        QCOMPARE(conditionOfTransitionText("любая"), std::optional<int>(game_key::anyKey));
        QCOMPARE(conditionOfTransitionText("по оконч."), std::optional<int>(game_key::stageEnd));
        QCOMPARE(conditionOfTransitionText("вверх"), std::nullopt);
    }

    void gameRefusals_data()
    {
        QTest::addColumn<GameCode>("game");
        QTest::addColumn<QStringList>("saying");

        GameCode game = sampleGame();
        game.firstStage.clear();
        QTest::newRow("no first stage") << game << QStringList{"Первый этап не выбран"};
        game = sampleGame();
        game.firstStage = "Etap7";
        QTest::newRow("first stage not listed") << game << QStringList{"«Etap7»", "не входит"};
        game = sampleGame();
        game.stages.clear();
        QTest::newRow("no stages") << game << QStringList{"«Menu»", "не входит"};
        game = sampleGame();
        game.transitions[1] = {"Menu", "", "Etap1"};
        QTest::newRow("half a row") << game << QStringList{"Строка 2", "заполнена не вся"};
        game = sampleGame();
        game.transitions[4].toStage = "Finale";
        QTest::newRow("stage not listed") << game << QStringList{"Строка 5", "«Finale»"};
        game = sampleGame();
        game.transitions[0].condition = "ст.вверх";
        QTest::newRow("unknown condition") << game << QStringList{"Строка 1", "«ст.вверх»"};
        game = sampleGame();
        game.transitions[3].condition = "пр. софт";
        QTest::newRow("the pause key as a condition")
            << game << QStringList{"Строка 4", "«пр. софт»", "клавиша паузы"};
        game = sampleGame();
        game.stages << "Этап2";
        QTest::newRow("stage no class name") << game << QStringList{"«Этап2»", "латинские"};
        game = sampleGame();
        game.stages << "class";
        QTest::newRow("stage a keyword") << game << QStringList{"«class»"};
        game = sampleGame();
        game.stages << "GameScreen";
        QTest::newRow("stage named as the kit's class")
            << game << QStringList{"«GameScreen»", "переименуйте"};
    }

    void gameRefusals()
    {
        QFETCH(GameCode, game);
        QFETCH(QStringList, saying);
        const QString refusal = refusalOf([&] { gameScreenJavaText(game); });
        QVERIFY2(!refusal.isEmpty(), "not refused");
        for (const QString& part : saying)
            QVERIFY2(refusal.contains(part), qPrintable(refusal));
    }

    void obstacleClassesAreNamedAfterTheirFiles()
    {
        QCOMPARE(obstacleClassName("Etap0"), QString("Ogetap0"));
        QCOMPARE(obstacleClassName("Les2"), QString("Ogles2"));
    }
};

QTEST_APPLESS_MAIN(TestGameCode)
#include "tst_game_code.moc"
