package brelvant.player;

import java.io.IOException;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;

/**
 * The player's messages on its standard output: each one line of UTF-8 text, a frame's line
 * ("frame W H") followed by exactly W·H·4 bytes, ARGB big-endian per pixel, row by row.
 */
final class Protocol {
    private final OutputStream out;

    Protocol(OutputStream out) {
        this.out = out;
    }

    synchronized void message(String line) {
        try {
            out.write((line.replace('\n', ' ').replace('\r', ' ') + "\n").getBytes(StandardCharsets.UTF_8));
            out.flush();
        } catch (IOException e) {
            // The reader has gone: the player ends with it.
            System.exit(0);
        }
    }

    synchronized void frame(int width, int height, int[] pixels) {
        byte[] bytes = new byte[pixels.length * 4];
        for (int i = 0, at = 0; i < pixels.length; i++) {
            int p = pixels[i];
            bytes[at++] = (byte) (p >>> 24);
            bytes[at++] = (byte) (p >>> 16);
            bytes[at++] = (byte) (p >>> 8);
            bytes[at++] = (byte) p;
        }
        try {
            out.write(("frame " + width + " " + height + "\n").getBytes(StandardCharsets.UTF_8));
            out.write(bytes);
            out.flush();
        } catch (IOException e) {
            System.exit(0);
        }
    }
}
