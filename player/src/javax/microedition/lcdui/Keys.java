package javax.microedition.lcdui;

/**
 * The phone's keys: arrows -1 to -4 (up, down, left, right), centre -5, soft keys -6 (left)
 * and -7 (right), digits 48 to 57, star 42, pound 35. The arrows and the centre are the game
 * actions, and so are the digits 2, 4, 6, 8 and 5; 1, 3, 7 and 9 are GAME_A to GAME_D.
 */
final class Keys {
    private Keys() {}

    static final int SOFT_LEFT = -6, SOFT_RIGHT = -7;

    static boolean valid(int code) {
        return (code <= -1 && code >= -7) || (code >= 48 && code <= 57) || code == 42 || code == 35;
    }

    static int action(int code) {
        switch (code) {
        case -1: case 50: return Canvas.UP;
        case -2: case 56: return Canvas.DOWN;
        case -3: case 52: return Canvas.LEFT;
        case -4: case 54: return Canvas.RIGHT;
        case -5: case 53: return Canvas.FIRE;
        case 49: return Canvas.GAME_A;
        case 51: return Canvas.GAME_B;
        case 55: return Canvas.GAME_C;
        case 57: return Canvas.GAME_D;
        default: return 0;
        }
    }

    static int code(int action) {
        switch (action) {
        case Canvas.UP: return -1;
        case Canvas.DOWN: return -2;
        case Canvas.LEFT: return -3;
        case Canvas.RIGHT: return -4;
        case Canvas.FIRE: return -5;
        case Canvas.GAME_A: return 49;
        case Canvas.GAME_B: return 51;
        case Canvas.GAME_C: return 55;
        case Canvas.GAME_D: return 57;
        default: throw new IllegalArgumentException("no game action " + action);
        }
    }

    static String name(int code) {
        switch (code) {
        case -1: return "Вверх";
        case -2: return "Вниз";
        case -3: return "Влево";
        case -4: return "Вправо";
        case -5: return "Центр";
        case -6: return "Левая софт-клавиша";
        case -7: return "Правая софт-клавиша";
        case 42: return "*";
        case 35: return "#";
        default:
            if (code >= 48 && code <= 57) return String.valueOf((char) code);
            throw new IllegalArgumentException("no key " + code);
        }
    }
}
