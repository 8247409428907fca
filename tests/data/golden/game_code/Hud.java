import javax.microedition.lcdui.*;

// What a level made by the Brelvant level kit shows beside the game, written by the kit at
// every build: the line at the top of the screen, and the end of the game. The line holds the
// hero's health ("100%"), its lives ("x3") and, when it has a weapon, the rounds left in the
// magazine ("12/30"), in the phone's smallest font on a dark band just as wide and high as the
// text, so that it covers nothing near the centre where the hero is.
public class Hud {
    static final String GAME_OVER = "\u0418\u0433\u0440\u0430 \u043e\u043a\u043e\u043d\u0447\u0435\u043d\u0430";
    static final int MARGIN = 2;

    static Font small, large;
    // The line's characters, written anew each tick without making an object.
    static char[] line = new char[48];

    static void paint(Graphics g, int health, int lives, int rounds, int magazine) {
        if (small == null)
            small = Font.getFont(Font.FACE_SYSTEM, Font.STYLE_PLAIN, Font.SIZE_SMALL);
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
        g.setColor(0);
        g.fillRect(0, 0, small.charsWidth(line, 0, n) + 2 * MARGIN, small.getHeight());
        g.setColor(0xFFFFFF);
        g.setFont(small);
        g.drawChars(line, 0, n, MARGIN, 0, Graphics.TOP | Graphics.LEFT);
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
}
