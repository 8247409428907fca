#include "core/game_code/hero_text.h"

#include "core/game_code/game_keys.h"
#include "core/game_code/game_template.h"
#include "core/kit_error.h"
#include "core/quoted_text.h"
#include "core/russian_plural.h"

#include <QStringList>

namespace {

const char* const kActionNames[kHeroActions] = {"дв. влево", "дв. вправо", "дв. вверх", "дв.вниз",
                                                "действие"};

// The two keys of each action, 0 for an empty cell.
std::array<std::array<int, 2>, kHeroActions> actionKeys(const HeroCode& hero)
{
    std::array<std::array<int, 2>, kHeroActions> keys{};
    for (int a = 0; a < kHeroActions; ++a) {
        for (int k = 0; k < 2; ++k) {
            const QString& name = hero.keyCells[a][k];
            if (name.isEmpty())
                continue;
            const std::optional<int> key = keyOfKeyTableName(name);
            if (!key)
                throw KitError(QStringLiteral("В таблице клавиш у действия «%1» стоит %2: такой "
                                              "клавиши у телефона нет")
                                   .arg(QString::fromUtf8(kActionNames[a]), quotedText(name)));
            if (*key == kPauseKey)
                throw KitError(QStringLiteral("В таблице клавиш у действия «%1» стоит %2 — "
                                              "клавиша паузы игры: выберите другую клавишу на "
                                              "вкладке «Настройка управления»")
                                   .arg(QString::fromUtf8(kActionNames[a]), quotedText(name)));
            keys[a][k] = *key;
        }
        if (a < kHeroDirections && keys[a][0] == 0 && keys[a][1] == 0)
            throw KitError(QStringLiteral("У действия «%1» нет клавиши: выберите её в таблице "
                                          "клавиш на вкладке «Настройка управления»")
                               .arg(QString::fromUtf8(kActionNames[a])));
    }
    return keys;
}

} // namespace

HeroFrames heroFrames(const HeroCode& hero)
{
    return spriteFrames(hero, kHeroTab);
}

void requireFireKey(const HeroCode& hero, int magazine)
{
    const std::array<int, 2> fire = actionKeys(hero)[kHeroActions - 1];
    if (magazine > 0 && fire[0] == 0 && fire[1] == 0)
        throw KitError(
            QStringLiteral("У действия «%1» нет клавиши, а у героя оружие (%2 в "
                           "магазине): выберите клавишу в таблице клавиш на вкладке "
                           "«Настройка управления» или задайте 0 патронов")
                .arg(QString::fromUtf8(kActionNames[kHeroActions - 1]),
                     countedNoun(magazine, {QStringLiteral("патрон"), QStringLiteral("патрона"),
                                            QStringLiteral("патронов")})));
}

QString heroJavaText(const HeroCode& hero)
{
    const HeroFrames frames = heroFrames(hero);
    QStringList keys;
    for (const auto& pair : actionKeys(hero))
        keys << javaIntArray({pair[0], pair[1]});
    TemplateValues values;
    values.set("sheetResource", QString::fromLatin1(kHeroSheetResource))
        .set("frameWidth", hero.sheetSize.width() / hero.frameCount)
        .set("frameHeight", hero.sheetSize.height())
        .set("heroStep", kHeroStep)
        .set("actionKeys", javaArray(keys));
    return fillGameTemplate(u"Hero.java.in", setSpriteFrameValues(values, frames));
}
