package brelvant.player;

import java.io.FileDescriptor;
import java.io.FileOutputStream;
import java.io.BufferedOutputStream;
import java.nio.file.Path;
import java.nio.file.Paths;

/**
 * The kit's MIDP 2.0 player: java -jar player.jar (--scripted | --interactive) [--jad JAD]
 * [--records DIR] [--hang-limit MS] GAME.jar. The commands and messages are described in the
 * kit's docs/ARCHITECTURE.md.
 */
public final class Main {
    /** How long scripted play lets one game thread run without its clock moving. */
    static final long HANG_LIMIT_MILLIS = 10_000;

    private Main() {}

    public static void main(String[] args) throws Exception {
        Protocol out = new Protocol(new BufferedOutputStream(new FileOutputStream(FileDescriptor.out), 1 << 16));
        // Nothing but the messages may reach standard output.
        System.setOut(System.err);
        Boolean scripted = null;
        Path jad = null, jar = null;
        String records = null;
        long hangLimit = HANG_LIMIT_MILLIS;
        for (int i = 0; i < args.length; i++) {
            String a = args[i];
            if (a.equals("--scripted")) scripted = true;
            else if (a.equals("--interactive")) scripted = false;
            else if (a.equals("--jad") && i + 1 < args.length) jad = Paths.get(args[++i]);
            else if (a.equals("--records") && i + 1 < args.length) records = args[++i];
            else if (a.equals("--hang-limit") && i + 1 < args.length) hangLimit = Long.parseLong(args[++i]);
            else if (!a.startsWith("--") && jar == null) jar = Paths.get(a);
            else usage();
        }
        if (scripted == null || jar == null) usage();
        GameJar game;
        try {
            game = GameJar.read(jar, jad);
        } catch (GameJar.Refusal refusal) {
            out.message("refused " + refusal.getMessage());
            System.exit(1);
            return;
        }
        if (records == null) records = Session.temporaryRecords();
        new Session(game, out, scripted, hangLimit, records).run(System.in);
    }

    private static void usage() {
        System.err.println("usage: player (--scripted | --interactive) [--jad JAD] [--records DIR] GAME.jar");
        System.exit(2);
    }
}
