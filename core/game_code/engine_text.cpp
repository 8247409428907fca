#include "core/game_code/engine_text.h"

#include "core/game_code/game_template.h"
#include "core/kit_error.h"

namespace {

const char kWeaponTab[] = "Характеристики оружия";
const char* const kCursorNumberNames[3] = {"обычный", "при отаке", "действия"};

QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// A number box of the engine editor: its caption, its tab and what it holds.
struct NumberBox
{
    const char* caption;
    const char* tab;
    int value;
};

void requireNoNegativeNumber(const EngineCode& engine)
{
    const WeaponCode& weapon = engine.weapon;
    const NumberBox boxes[] = {
        {"кол-во кадров", kEnemiesTab.caption, engine.enemies.frameCount},
        {"кол-во кадров", kCursorTab.caption, engine.cursor.frameCount},
        {kCursorNumberNames[0], kCursorTab.caption, engine.cursor.numbers[0]},
        {kCursorNumberNames[1], kCursorTab.caption, engine.cursor.numbers[1]},
        {kCursorNumberNames[2], kCursorTab.caption, engine.cursor.numbers[2]},
        {"патронов в магазине", kWeaponTab, weapon.magazine},
        {"эффективность", kWeaponTab, weapon.effect},
        {"Скорость стрельбы противников, %", kWeaponTab, weapon.enemyRate},
        {"Эффективность оружия противников", kWeaponTab, weapon.enemyEffect}};
    for (const NumberBox& box : boxes)
        if (box.value < 0)
            throw KitError(QStringLiteral("«%1» на вкладке «%2» — %3: число не может быть "
                                          "отрицательным")
                               .arg(utf8(box.caption), utf8(box.tab))
                               .arg(box.value));
}

// A weapon that fires must take health: a 0 there is a value forgotten.
void requireHarmfulFire(const char* effectBox, int effect, const char* rateBox, int rate,
                        const QString& whose, const QString& remedy)
{
    if (rate > 0 && effect == 0)
        throw KitError(QStringLiteral("«%1» на вкладке «%2» — 0 при «%3» %4: выстрелы %5 не "
                                      "ранили бы; %6")
                           .arg(utf8(effectBox), utf8(kWeaponTab), utf8(rateBox))
                           .arg(rate)
                           .arg(whose, remedy));
}

void requireCursor(const CursorCode& cursor)
{
    requireFrameSplit(cursor.sheetSize, cursor.frameCount, kCursorTab);
    for (int i = 0; i < 3; ++i)
        if (cursor.numbers[i] > cursor.frameCount)
            throw KitError(QStringLiteral("Номер курсора «%1» на вкладке «%2» — %3: номер кадра "
                                          "должен быть от 1 до %4, кол-ва кадров, или 0 (кадр "
                                          "«обычный»)")
                               .arg(utf8(kCursorNumberNames[i]), tabCaption(kCursorTab))
                               .arg(cursor.numbers[i])
                               .arg(cursor.frameCount));
}

} // namespace

void requireEngineValues(const EngineCode& engine, bool hasGuards)
{
    requireNoNegativeNumber(engine);
    const WeaponCode& weapon = engine.weapon;
    requireHarmfulFire("эффективность", weapon.effect, "патронов в магазине", weapon.magazine,
                       QStringLiteral("героя"),
                       QStringLiteral("задайте эффективность от 1 или 0 патронов (герой без "
                                      "оружия)"));
    if (hasGuards) {
        spriteFrames(engine.enemies, kEnemiesTab);
        requireHarmfulFire("Эффективность оружия противников", weapon.enemyEffect,
                           "Скорость стрельбы противников, %", weapon.enemyRate,
                           QStringLiteral("противников"),
                           QStringLiteral("задайте эффективность от 1 или скорость 0 (противники "
                                          "не стреляют)"));
    }
    if (!engine.cursor.sheetSize.isEmpty())
        requireCursor(engine.cursor);
}

std::array<int, 3> cursorFrames(const CursorCode& cursor)
{
    const int normal = cursor.numbers[0] > 0 ? cursor.numbers[0] - 1 : 0;
    const auto frame = [&](int number) { return number > 0 ? number - 1 : normal; };
    return {normal, frame(cursor.numbers[1]), frame(cursor.numbers[2])};
}

QString enemiesJavaText(const EngineCode& engine, int mostEnemies)
{
    // A game without guards carries the class idle: it never loads a sheet.
    SpriteFrames frames;
    for (std::vector<int>& moving : frames.moving)
        moving = {0};
    QSize frame;
    if (mostEnemies > 0) {
        frames = spriteFrames(engine.enemies, kEnemiesTab);
        frame = QSize(engine.enemies.sheetSize.width() / engine.enemies.frameCount,
                      engine.enemies.sheetSize.height());
    }
    TemplateValues values;
    values.set("sheetResource", QString::fromLatin1(kEnemySheetResource))
        .set("frameWidth", frame.width())
        .set("frameHeight", frame.height())
        .set("mostEnemies", mostEnemies)
        .set("enemyStep", kEnemyStep)
        .set("enemyHealth", kEnemyHealth)
        .set("fireTicks", mostEnemies > 0 ? enemyFireTicks(engine.weapon.enemyRate) : 0);
    return fillGameTemplate(u"Enemies.java.in", setSpriteFrameValues(values, frames));
}

QString shotsJavaText(const EngineCode& engine)
{
    return fillGameTemplate(u"Shots.java.in", TemplateValues()
                                                  .set("mostShots", kMostShots)
                                                  .set("shotStep", kShotStep)
                                                  .set("shotTestStep", kShotTestStep)
                                                  .set("shotRange", kShotRange)
                                                  .set("heroHarm", engine.weapon.effect)
                                                  .set("enemyHarm", engine.weapon.enemyEffect));
}

QString hudJavaText(bool titlePicture)
{
    // In the order of Hud's numbers: PLAY, CONTINUE, EXIT, TO_TITLE.
    const QStringList items{
        javaString(QStringLiteral("Играть")), javaString(QStringLiteral("Продолжить")),
        javaString(QStringLiteral("Выход")), javaString(QStringLiteral("В меню"))};
    return fillGameTemplate(
        u"Hud.java.in",
        TemplateValues()
            .set("gameOver", javaString(QStringLiteral("Игра окончена")))
            .set("menuItems", javaArray(items))
            .set("titlePicture", titlePicture ? javaString(QLatin1String(kTitlePictureResource))
                                              : QStringLiteral("null")));
}
