import java.io.FileDescriptor;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.PrintStream;
import java.net.URI;
import java.util.Map;
import java.util.TreeMap;
import java.util.jar.Attributes;
import java.util.jar.JarFile;
import java.util.jar.Manifest;

/**
 * Reads a built game's descriptors with Java's own manifest reader: the JAR's manifest and the
 * JAD beside it, whose lines are attributes as a manifest's are. Prints, in UTF-8, one line an
 * attribute,
 *
 *   jar NAME=VALUE
 *   jad NAME=VALUE
 *
 * by name, and last "url-path=PATH": the path that the JAD's MIDlet-Jar-URL names, its escapes
 * decoded as a URL's are.
 *
 * Arguments: JAR JAD.
 */
public class DescriptorCheck {
    public static void main(String[] args) throws Exception {
        PrintStream out = new PrintStream(new FileOutputStream(FileDescriptor.out), true, "UTF-8");
        JarFile jar = new JarFile(args[0]);
        print(out, "jar", jar.getManifest().getMainAttributes());
        FileInputStream jadFile = new FileInputStream(args[1]);
        Attributes jad = new Manifest(jadFile).getMainAttributes();
        print(out, "jad", jad);
        out.println("url-path=" + new URI(jad.getValue("MIDlet-Jar-URL")).getPath());
    }

    static void print(PrintStream out, String where, Attributes attributes) {
        TreeMap<String, String> sorted = new TreeMap<String, String>();
        for (Map.Entry<Object, Object> attribute : attributes.entrySet())
            sorted.put(attribute.getKey().toString(), attribute.getValue().toString());
        for (Map.Entry<String, String> attribute : sorted.entrySet())
            out.println(where + " " + attribute.getKey() + "=" + attribute.getValue());
    }
}
