#include "core/game_code/sprite_code.h"

#include "core/kit_error.h"
#include "core/quoted_text.h"

namespace {

// A box's frame (from 0), or -1 for an empty box.
int boxFrame(const QString& box, int frameCount, const SpriteTab& tab, const QString& where)
{
    const QString text = box.trimmed();
    if (text.isEmpty())
        return -1;
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number < 1 || number > frameCount)
        throw KitError(
            QStringLiteral("В раскадровке %1 (вкладка «%2», %3) стоит %4: номер кадра должен "
                           "быть от 1 до %5, кол-ва кадров")
                // One pass: a box's text holding "%1" takes no other value's place.
                .arg(whoseSheet(tab), tabCaption(tab), where, quotedText(text),
                     QString::number(frameCount)));
    return number - 1;
}

} // namespace

QString tabCaption(const SpriteTab& tab)
{
    return QString::fromUtf8(tab.caption);
}

QString whoseSheet(const SpriteTab& tab)
{
    return QString::fromUtf8(tab.whose);
}

QString spriteDirectionName(int direction)
{
    static const char* const names[kSpriteDirections] = {"влево", "вправо", "вверх", "вниз"};
    return QString::fromUtf8(names[direction]);
}

void requireFrameSplit(QSize sheetSize, int frameCount, const SpriteTab& tab)
{
    if (sheetSize.isEmpty())
        throw KitError(QStringLiteral("Лист %1 пуст: загрузите спрайт %1 на вкладке «%2»")
                           .arg(whoseSheet(tab), tabCaption(tab)));
    if (frameCount < 1)
        throw KitError(QStringLiteral("«кол-во кадров» %1 на вкладке «%2» — %3: лист шириной %4 "
                                      "пикс. режется на кадры, нужен хотя бы один")
                           .arg(whoseSheet(tab), tabCaption(tab))
                           .arg(frameCount)
                           .arg(sheetSize.width()));
    if (sheetSize.width() % frameCount != 0)
        throw KitError(QStringLiteral("Ширина листа %1, %2 пикс., не делится на «кол-во кадров» "
                                      "%3 (вкладка «%4»): кадры идут в один ряд и должны быть "
                                      "равны")
                           .arg(whoseSheet(tab))
                           .arg(sheetSize.width())
                           .arg(frameCount)
                           .arg(tabCaption(tab)));
}

SpriteFrames spriteFrames(const SpriteCode& sprite, const SpriteTab& tab)
{
    requireFrameSplit(sprite.sheetSize, sprite.frameCount, tab);
    SpriteFrames frames;
    for (int d = 0; d < kSpriteDirections; ++d) {
        const int still = boxFrame(sprite.staticFrames[d], sprite.frameCount, tab,
                                   QStringLiteral("статические, %1").arg(spriteDirectionName(d)));
        for (int c = 0; c < kSpriteMovementColumns; ++c) {
            const int frame = boxFrame(
                sprite.movementFrames[d][c], sprite.frameCount, tab,
                QStringLiteral("движение, %1, столбец %2").arg(spriteDirectionName(d)).arg(c + 1));
            if (frame >= 0)
                frames.moving[d].push_back(frame);
        }
        frames.still[d] = still >= 0 ? still : frames.moving[d].empty() ? 0 : frames.moving[d][0];
        if (frames.moving[d].empty())
            frames.moving[d].push_back(frames.still[d]);
    }
    return frames;
}
