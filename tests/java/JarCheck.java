import java.io.FileInputStream;
import java.io.InputStream;
import java.io.PrintStream;
import java.util.Enumeration;
import java.util.Map;
import java.util.TreeMap;
import java.util.jar.Attributes;
import java.util.jar.Manifest;
import java.util.zip.ZipEntry;
import java.util.zip.ZipFile;

/**
 * Reads a built game's descriptor and JAR with Java's own readers, as a phone's installer
 * reads them, and prints what they found in UTF-8, a line each:
 *
 *   manifest FILE   the main attributes of a manifest or a JAD (java.util.jar.Manifest):
 *                   NAME=VALUE, by name
 *   entries JAR     each entry of the JAR (java.util.zip.ZipFile), in its order:
 *                   NAME SIZE PACKED_SIZE
 */
public class JarCheck {
    public static void main(String[] args) throws Exception {
        PrintStream out = new PrintStream(System.out, true, "UTF-8");
        if (args[0].equals("manifest")) {
            InputStream in = new FileInputStream(args[1]);
            Attributes main = new Manifest(in).getMainAttributes();
            Map<String, String> sorted = new TreeMap<String, String>();
            for (Map.Entry<Object, Object> attribute : main.entrySet())
                sorted.put(attribute.getKey().toString(), attribute.getValue().toString());
            for (Map.Entry<String, String> attribute : sorted.entrySet())
                out.println(attribute.getKey() + "=" + attribute.getValue());
        } else if (args[0].equals("entries")) {
            ZipFile jar = new ZipFile(args[1]);
            for (Enumeration<? extends ZipEntry> e = jar.entries(); e.hasMoreElements();) {
                ZipEntry entry = e.nextElement();
                out.println(entry.getName() + " " + entry.getSize() + " " + entry.getCompressedSize());
            }
        } else {
            throw new IllegalArgumentException("unknown check " + args[0]);
        }
    }
}
