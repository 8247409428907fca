#include "core/game_code/hero_text.h"

#include "core/game_code/game_keys.h"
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

QString javaIntList(const std::vector<int>& values)
{
    QStringList texts;
    for (int value : values)
        texts << QString::number(value);
    return QLatin1Char('{') + texts.join(QStringLiteral(", ")) + QLatin1Char('}');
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

// The Java text; %1 frame width, %2 frame height, %3 still frames, %4 movement frames, %5 keys,
// %6 the sheet resource, %7 the step.
const char kHeroTemplate[] = R"(import javax.microedition.lcdui.*;
import javax.microedition.lcdui.game.*;

// The hero of the game, as every level made by the Brelvant level kit expects it. The kit
// writes this file anew at every build, from the engine editor's hero tab and key table.
public class Hero {
    // Directions, in the order of the storyboard's rows.
    static final int LEFT = 0, RIGHT = 1, UP = 2, DOWN = 3;
    static final String SHEET = "%6";
    static final int FRAME_WIDTH = %1, FRAME_HEIGHT = %2;
    static final int STEP = %7;
    // Frames by direction: the still one, and those shown in turn while moving.
    static final int[] STILL = %3;
    static final int[][] MOVING = %4;
    // Two keys for each action: left, right, up, down, action; 0 is no key.
    static final int[][] KEYS = %5;

    // The game's screen, which tells the game action of a key code.
    static Canvas screen;
    // The hero's map point after the last tick.
    static int mapX, mapY;

    Sprite priz, bond;
    // The entry point, the map layer's position and its move in this tick.
    int bx, by, fonx, fony, peremfonx, peremfony;
    int width, height;
    boolean[] held = new boolean[4];
    int[] pressOrder = new int[4];
    int presses, facing = DOWN, step;

    public Hero() {
    }

    void paint0(Graphics g, int width1, int height1) {
        width = width1;
        height = height1;
        Image sheet;
        try {
            sheet = Image.createImage(SHEET);
        } catch (java.io.IOException e) {
            throw new RuntimeException("no picture " + SHEET);
        }
        priz = new Sprite(sheet, FRAME_WIDTH, FRAME_HEIGHT);
        priz.setPosition(width / 2 - FRAME_WIDTH / 2, height / 2 - FRAME_HEIGHT / 2);
        priz.setFrame(STILL[facing]);
        bond = new Sprite(Image.createImage(1, 1));
        bond.setVisible(false);
    }

    void init() {
        bx = GameScreen.entryX;
        by = GameScreen.entryY;
        mapX = bx;
        mapY = by;
    }

    // The level has set fonx and fony to the map layer's position; it moves the layer by
    // peremfonx and peremfony afterwards, so the map, not the hero, moves on the screen.
    void run1(int x, int y) {
        int kx = x - (width / 2 - bx);
        int ky = y - (height / 2 - by);
        int dx = 0, dy = 0;
        int moving = movingDirection();
        if (moving >= 0) {
            int free = GameScreen.free(bx, by, kx, ky);
            if (held[LEFT] && (free & 1) != 0) dx -= STEP;
            if (held[RIGHT] && (free & 2) != 0) dx += STEP;
            if (held[UP] && (free & 4) != 0) dy -= STEP;
            if (held[DOWN] && (free & 8) != 0) dy += STEP;
        }
        int x1 = bx - kx, y1 = by - ky;
        if (!onMap(x1 + dx, GameScreen.mapWidth())) dx = 0;
        if (!onMap(y1 + dy, GameScreen.mapHeight())) dy = 0;
        peremfonx = -dx;
        peremfony = -dy;
        mapX = x1 + dx;
        mapY = y1 + dy;
        if (moving >= 0) {
            facing = moving;
            priz.setFrame(MOVING[moving][step % MOVING[moving].length]);
            step++;
        } else {
            step = 0;
            priz.setFrame(STILL[facing]);
        }
    }

    // A size of 0 is a stage without a map the kit knows: no edge.
    static boolean onMap(int position, int size) {
        return size <= 0 || (position >= 0 && position < size);
    }

    // The held direction pressed last, or -1.
    int movingDirection() {
        int direction = -1;
        for (int d = 0; d < 4; d++)
            if (held[d] && (direction < 0 || pressOrder[d] > pressOrder[direction])) direction = d;
        return direction;
    }

    void keyPressed(int keyCode) {
        for (int d = 0; d < 4; d++) {
            if (is(keyCode, KEYS[d][0]) || is(keyCode, KEYS[d][1])) {
                held[d] = true;
                pressOrder[d] = ++presses;
                facing = d;
            }
        }
    }

    void keyReleased(int keyCode) {
        for (int d = 0; d < 4; d++)
            if (is(keyCode, KEYS[d][0]) || is(keyCode, KEYS[d][1])) held[d] = false;
    }

    // Whether the key code is the key the kit numbers so: 1 and 2 the soft keys, 3 to 7 the game
    // actions up, down, left, right and fire, 10 to 19 the digits, 20 star, 21 pound.
    static boolean is(int keyCode, int key) {
        if (key >= 10 && key <= 19) return keyCode == Canvas.KEY_NUM0 + (key - 10);
        switch (key) {
        case 1: return keyCode == -6 || keyCode == -21;
        case 2: return keyCode == -7 || keyCode == -22;
        case 3: return action(keyCode) == Canvas.UP;
        case 4: return action(keyCode) == Canvas.DOWN;
        case 5: return action(keyCode) == Canvas.LEFT;
        case 6: return action(keyCode) == Canvas.RIGHT;
        case 7: return action(keyCode) == Canvas.FIRE;
        case 20: return keyCode == Canvas.KEY_STAR;
        case 21: return keyCode == Canvas.KEY_POUND;
        }
        return false;
    }

    // A digit is never a game action here, whatever the phone maps to it.
    static int action(int keyCode) {
        if (screen == null || (keyCode >= Canvas.KEY_NUM0 && keyCode <= Canvas.KEY_NUM9)) return 0;
        try {
            return screen.getGameAction(keyCode);
        } catch (IllegalArgumentException e) {
            return 0;
        }
    }
}
)";

} // namespace

QString heroJavaText(const HeroCode& hero)
{
    const HeroFrames frames = heroFrames(hero);
    const auto keys = actionKeys(hero);
    QStringList moving;
    for (const std::vector<int>& row : frames.moving)
        moving << javaIntList(row);
    QStringList keyRows;
    for (const auto& pair : keys)
        keyRows << javaIntList({pair[0], pair[1]});
    return QString::fromUtf8(kHeroTemplate)
        .arg(QString::number(hero.sheetSize.width() / hero.frameCount),
             QString::number(hero.sheetSize.height()),
             javaIntList({frames.still.begin(), frames.still.end()}),
             QLatin1Char('{') + moving.join(QStringLiteral(", ")) + QLatin1Char('}'),
             QLatin1Char('{') + keyRows.join(QStringLiteral(", ")) + QLatin1Char('}'),
             QString::fromLatin1(kHeroSheetResource), QString::number(kHeroStep));
}
