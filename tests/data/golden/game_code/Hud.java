import javax.microedition.lcdui.*;

// What the game made by the Brelvant level kit shows beside its stages, written by the kit at
// every build: the line at the top of a level, the end of the game, the title and the menus,
// each laid out for the screen's size as the phone gives it.
//
// The line holds the hero's health ("100%"), its lives ("x3") and, when it has a weapon, the
// rounds left in the magazine ("12/30"), in the phone's smallest font on a dark band just as
// wide and high as the text, at the top-left corner.
//
// The title: the game's name at the top (in the largest font it fits in, else in lines of the
// smallest), the menu at the bottom, and between them the title's picture, centred, as large as
// it is, or made smaller to fit (never larger, never cut).
public class Hud {
    static final String GAME_OVER = "\u0418\u0433\u0440\u0430 \u043e\u043a\u043e\u043d\u0447\u0435\u043d\u0430";
    // The menus' items, by the numbers GameScreen chooses them by.
    static final String[] ITEMS = {"\u0418\u0433\u0440\u0430\u0442\u044c", "\u041f\u0440\u043e\u0434\u043e\u043b\u0436\u0438\u0442\u044c", "\u0412\u044b\u0445\u043e\u0434", "\u0412 \u043c\u0435\u043d\u044e"};
    static final int PLAY = 0, CONTINUE = 1, EXIT = 2, TO_TITLE = 3;
    // The title's picture in the JAR; null: none.
    static final String PICTURE = "/game_title.png";
    static final int MARGIN = 2;

    static Font small, large;
    // The line's characters, written anew each tick without making an object.
    static char[] line = new char[48];

    // The title as laid out for the screen's size: the name's font and lines, the menu's font and
    // its top, and the picture fitted between them.
    static int laidWidth, laidHeight, laidItems;
    static Font nameFont, menuFont;
    static int[] lineStart = new int[GameScreen.NAME.length()];
    static int[] lineEnd = new int[GameScreen.NAME.length()];
    static int lines, menuTop, pictureX, pictureY;
    static Image picture, fitted;

    static void paint(Graphics g, int health, int lives, int rounds, int magazine) {
        int n = digits(health > 0 ? health : 0, 0);
        line[n++] = '%';
        n = gap(n);
        line[n++] = 'x';
        n = digits(lives, n);
        if (magazine > 0) {
            n = gap(n);
            n = digits(rounds, n);
            line[n++] = '/';
            n = digits(magazine, n);
        }
        Font font = small();
        g.setColor(0);
        g.fillRect(0, 0, font.charsWidth(line, 0, n) + 2 * MARGIN, font.getHeight());
        g.setColor(0xFFFFFF);
        g.setFont(font);
        g.drawChars(line, 0, n, MARGIN, 0, Graphics.TOP | Graphics.LEFT);
    }

    static Font small() {
        if (small == null)
            small = Font.getFont(Font.FACE_SYSTEM, Font.STYLE_PLAIN, Font.SIZE_SMALL);
        return small;
    }

    static int gap(int n) {
        line[n++] = ' ';
        line[n++] = ' ';
        return n;
    }

    // Writes the number (0 or more) at n; returns where the line goes on.
    static int digits(int value, int n) {
        int end = n;
        for (int rest = value; rest >= 10; rest /= 10) end++;
        for (int at = end; at >= n; at--) {
            line[at] = (char) ('0' + value % 10);
            value /= 10;
        }
        return end + 1;
    }

    static void paintGameOver(Graphics g, int width, int height) {
        if (large == null)
            large = Font.getFont(Font.FACE_SYSTEM, Font.STYLE_BOLD, Font.SIZE_MEDIUM);
        g.setColor(0xFFFFFF);
        g.setFont(large);
        g.drawString(GAME_OVER, width / 2, (height - large.getHeight()) / 2,
                     Graphics.TOP | Graphics.HCENTER);
    }

    static void paintTitle(Graphics g, int width, int height, int[] menu, int count, int chosen) {
        if (width != laidWidth || height != laidHeight || count != laidItems)
            layOutTitle(width, height, count);
        g.setColor(0xFFFFFF);
        g.setFont(nameFont);
        for (int i = 0; i < lines; i++)
            g.drawSubstring(GameScreen.NAME, lineStart[i], lineEnd[i] - lineStart[i], width / 2,
                            MARGIN + i * nameFont.getHeight(), Graphics.TOP | Graphics.HCENTER);
        if (fitted != null) g.drawImage(fitted, pictureX, pictureY, Graphics.TOP | Graphics.LEFT);
        paintItems(g, width, menuTop, menuFont, menu, count, chosen);
    }

    // A pause's menu in the middle of the screen, on a dark band over the stage.
    static void paintMenu(Graphics g, int width, int height, int[] menu, int count, int chosen) {
        Font font = menuFont(height, count);
        int top = (height - count * (font.getHeight() + 2)) / 2;
        g.setColor(0);
        g.fillRect(0, top - MARGIN, width, count * (font.getHeight() + 2) + 2 * MARGIN);
        paintItems(g, width, top, font, menu, count, chosen);
    }

    // The items one under the other from the top, each on a band of its font's height and 2
    // pixels, centred; the chosen one dark on a light band.
    static void paintItems(Graphics g, int width, int top, Font font, int[] menu, int count,
                           int chosen) {
        g.setFont(font);
        int band = font.getHeight() + 2;
        for (int i = 0; i < count; i++) {
            g.setColor(0xFFFFFF);
            if (i == chosen) {
                g.fillRect(0, top + i * band, width, band);
                g.setColor(0);
            }
            g.drawString(ITEMS[menu[i]], width / 2, top + i * band + 1,
                         Graphics.TOP | Graphics.HCENTER);
        }
    }

    // The medium font, or the smallest where the items would take more than half the screen.
    static Font menuFont(int height, int count) {
        Font font = Font.getFont(Font.FACE_SYSTEM, Font.STYLE_PLAIN, Font.SIZE_MEDIUM);
        return count * (font.getHeight() + 2) > height / 2 ? small() : font;
    }

    static void layOutTitle(int width, int height, int count) {
        laidWidth = width;
        laidHeight = height;
        laidItems = count;
        int room = width - 2 * MARGIN;
        int[] sizes = {Font.SIZE_LARGE, Font.SIZE_MEDIUM, Font.SIZE_SMALL};
        for (int i = 0; i < sizes.length; i++) {
            nameFont = Font.getFont(Font.FACE_SYSTEM, Font.STYLE_BOLD, sizes[i]);
            if (nameFont.stringWidth(GameScreen.NAME) <= room) break;
        }
        breakName(room);
        menuFont = menuFont(height, count);
        menuTop = height - MARGIN - count * (menuFont.getHeight() + 2);
        int top = MARGIN + lines * nameFont.getHeight() + MARGIN;
        fitPicture(room, menuTop - MARGIN - top);
        if (fitted != null) {
            pictureX = (width - fitted.getWidth()) / 2;
            pictureY = top + (menuTop - MARGIN - top - fitted.getHeight()) / 2;
        }
    }

    // The name in lines that fit the room, broken after a blank where one is, else where the
    // room ends; a line holds a character at least.
    static void breakName(int room) {
        String name = GameScreen.NAME;
        lines = 0;
        int start = 0;
        while (start < name.length()) {
            if (name.charAt(start) == ' ') {
                start++;
                continue;
            }
            int end = start + 1;
            while (end < name.length() && nameFont.substringWidth(name, start, end + 1 - start) <= room)
                end++;
            if (end < name.length()) {
                for (int at = end; at > start; at--) {
                    if (name.charAt(at) == ' ') {
                        end = at;
                        break;
                    }
                }
            }
            lineStart[lines] = start;
            lineEnd[lines] = end;
            lines++;
            start = end;
        }
    }

    // The picture as it is when it fits the area, else made smaller to fit it, nearest pixel,
    // keeping its proportions; none when there is none, no room, or no memory for it.
    static void fitPicture(int areaWidth, int areaHeight) {
        fitted = null;
        if (PICTURE == null || areaWidth < 1 || areaHeight < 1) return;
        try {
            if (picture == null) picture = Image.createImage(PICTURE);
            int w = picture.getWidth(), h = picture.getHeight();
            if (w <= areaWidth && h <= areaHeight) {
                fitted = picture;
                return;
            }
            int fitWidth = areaWidth, fitHeight = h * areaWidth / w;
            if (w * areaHeight <= h * areaWidth) {
                fitHeight = areaHeight;
                fitWidth = w * areaHeight / h;
            }
            if (fitWidth < 1) fitWidth = 1;
            if (fitHeight < 1) fitHeight = 1;
            int[] row = new int[w];
            int[] pixels = new int[fitWidth * fitHeight];
            for (int y = 0; y < fitHeight; y++) {
                picture.getRGB(row, 0, w, 0, y * h / fitHeight, w, 1);
                for (int x = 0; x < fitWidth; x++) pixels[y * fitWidth + x] = row[x * w / fitWidth];
            }
            fitted = Image.createRGBImage(pixels, fitWidth, fitHeight, true);
        } catch (java.io.IOException e) {
            fitted = null;
        } catch (OutOfMemoryError e) {
            picture = null;
            fitted = null;
        }
    }

    // The title's pictures let go while the game plays: the levels have the heap.
    static void letTitleGo() {
        picture = null;
        fitted = null;
        laidWidth = 0;
    }
}
