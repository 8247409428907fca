#include "core/game_code/hero_text.h"

#include "core/game_code/game_keys.h"
#include "core/game_code/game_template.h"
#include "core/kit_error.h"
#include "core/quoted_text.h"

#include <QStringList>

namespace {

const char* const kActionNames[kHeroActions] = {"дв. влево", "дв. вправо", "дв. вверх", "дв.вниз",
                                                "действие"};

void requireFrameSplit(const HeroCode& hero)
{
    if (hero.sheetSize.isEmpty())
        throw KitError(
            QStringLiteral("Лист героя пуст: загрузите спрайт героя на вкладке «Герой»"));
    if (hero.frameCount < 1 || hero.sheetSize.width() % hero.frameCount != 0)
        throw KitError(
            QStringLiteral("Ширина листа героя, %1 пикс., не делится на кол-во кадров %2: "
                           "кадры идут в один ряд и должны быть равны")
                .arg(hero.sheetSize.width())
                .arg(hero.frameCount));
}

// A box's frame (from 0), or -1 for an empty box.
int boxFrame(const QString& box, int frameCount, const QString& where)
{
    const QString text = box.trimmed();
    if (text.isEmpty())
        return -1;
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number < 1 || number > frameCount)
        throw KitError(QStringLiteral("В раскадровке героя (%1) стоит %2: номер кадра должен быть "
                                      "от 1 до %3, кол-ва кадров")
                           .arg(where, quotedText(text), QString::number(frameCount)));
    return number - 1;
}

} // namespace

QString heroDirectionName(int direction)
{
    static const char* const names[kHeroDirections] = {"влево", "вправо", "вверх", "вниз"};
    return QString::fromUtf8(names[direction]);
}

HeroFrames heroFrames(const HeroCode& hero)
{
    requireFrameSplit(hero);
    HeroFrames frames;
    for (int d = 0; d < kHeroDirections; ++d) {
        const int still = boxFrame(hero.staticFrames[d], hero.frameCount,
                                   QStringLiteral("статические, %1").arg(heroDirectionName(d)));
        for (int c = 0; c < kHeroMovementColumns; ++c) {
            const int frame = boxFrame(
                hero.movementFrames[d][c], hero.frameCount,
                QStringLiteral("движение, %1, столбец %2").arg(heroDirectionName(d)).arg(c + 1));
            if (frame >= 0)
                frames.moving[d].push_back(frame);
        }
        frames.still[d] = still >= 0 ? still : frames.moving[d].empty() ? 0 : frames.moving[d][0];
        if (frames.moving[d].empty())
            frames.moving[d].push_back(frames.still[d]);
    }
    return frames;
}

namespace {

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

QString heroJavaText(const HeroCode& hero)
{
    const HeroFrames frames = heroFrames(hero);
    QStringList moving;
    for (const std::vector<int>& row : frames.moving)
        moving << javaIntArray(row);
    QStringList keys;
    for (const auto& pair : actionKeys(hero))
        keys << javaIntArray({pair[0], pair[1]});
    return fillGameTemplate(
        u"Hero.java.in",
        TemplateValues()
            .set("sheetResource", QString::fromLatin1(kHeroSheetResource))
            .set("frameWidth", hero.sheetSize.width() / hero.frameCount)
            .set("frameHeight", hero.sheetSize.height())
            .set("heroStep", kHeroStep)
            .set("stillFrames", javaIntArray({frames.still.begin(), frames.still.end()}))
            .set("movingFrames", javaArray(moving))
            .set("actionKeys", javaArray(keys)));
}
