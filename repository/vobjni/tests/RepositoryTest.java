import com.orvane.vela.vob.VobEntry;
import com.orvane.vela.vob.VobRepository;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;
import java.util.stream.Stream;

/**
 * The repository classes over a throw-away LDIF store: definitions stored, listed, read back,
 * validated and deleted, and every refusal a VobException with the repository's code.
 */
public final class RepositoryTest {
  private static final String CONTEXT = "cn=ctx,dc=Context,dc=Vela,dc=test";
  private static final String STORE = "dn: dc=test\nobjectclass: domain\ndc: test\n\n"
      + "dn: dc=Vela,dc=test\nobjectclass: domain\ndc: Vela\n\n"
      + "dn: dc=Context,dc=Vela,dc=test\nobjectclass: domain\ndc: Context\n\n"
      + "dn: cn=ctx,dc=Context,dc=Vela,dc=test\nobjectclass: context\ncn: ctx\n"
      + "commonroot: dc=test\nnamespace: ns1\nversion: 320\n\n";
  // Return codes of the repository.
  private static final int UNKNOWN_OBJECT = 21003;
  private static final int BAD_PARAM = 21032;
  private static final int INVALID_OBJECT = 21002;
  private static final int INVALID_XML = 21304;
  private static final int INVALID_IDSTR = 21014;
  private static final int UNEXPECTED_ROOT = 23202;
  private static final int ALREADY_EXISTS = 23208;

  private static void roundTrip(VobRepository repository) {
    Checks.check(repository.store(":jt", VobRepository.FORMAT, "s", "<String format=\"text\"/>", false),
        "a new format is stored");
    Checks.check(repository.store(":jt", VobRepository.FORMAT, "loop",
              "<Group type=\"implied\"><items><item definition=\":jt:loop\"/></items></Group>",
              false),
        "a format that includes itself is stored");
    Checks.check(repository.store(":jt", VobRepository.MAP, "m",
              "<Map source=\":jt:s\" target=\":jt:s\" type=\"user\"/>", false),
        "a map is stored");
    Checks.check(repository.store(":jt", VobRepository.MAP, "self",
              "<Map source=\":jt:s\" target=\":jt:s\" type=\"user\"><actions>"
                  + "<action>#target = map(\"self\", #source)</action></actions></Map>",
              false),
        "a self-calling map is stored");
    Checks.check(!repository.store(":jt", VobRepository.FORMAT, "s", "<String format=\"binary\"/>",
              false),
        "an existing format is skipped");
    Checks.check(repository.read(":jt", VobRepository.FORMAT, "s").contains("\"text\""),
        "the skipped format kept its text");
    Checks.check(repository.store(":jt", VobRepository.FORMAT, "s", "<String format=\"text\"/>", true),
        "an existing format is replaced");

    List<VobEntry> entries = repository.list(":jt");
    Checks.check(entries.equals(List.of(new VobEntry(VobRepository.FORMAT, "loop"),
              new VobEntry(VobRepository.FORMAT, "s"), new VobEntry(VobRepository.MAP, "m"),
              new VobEntry(VobRepository.MAP, "self"))),
        "the namespace lists its definitions: " + entries);
    String text = repository.read(":jt", VobRepository.FORMAT, "s");
    Checks.check(text.startsWith("<String") && text.contains("format=\"text\""), "read back: " + text);

    Checks.check(repository.validateFormat(":jt", "s").length == 0, "a good format is valid");
    String[] loop = repository.validateFormat(":jt", "loop");
    Checks.check(loop.length == 1 && loop[0].contains("Circular reference"),
        "a self-including format: " + Arrays.toString(loop));
    Checks.check(repository.validateMap(":jt", "m").length == 0, "a good map is valid");
    String[] self = repository.validateMap(":jt", "self");
    Checks.check(self.length == 1 && self[0].contains("recursively calls itself"),
        "a self-calling map: " + Arrays.toString(self));
    Checks.check(repository.validateCondition(":jt", "s", "#source == \"AB\"").length == 0,
        "a good condition is valid");
    String[] notBoolean = repository.validateCondition(":jt", "s", "\"abc\"");
    Checks.check(notBoolean.length == 1 && notBoolean[0].contains("Expression type is not boolean."),
        "a condition that is no boolean: " + Arrays.toString(notBoolean));

    Checks.check(repository.delete(":jt", VobRepository.MAP, "self"), "a map is deleted");
    Checks.check(!repository.delete(":jt", VobRepository.MAP, "self"), "a deleted map is gone");
    Checks.check(repository.list(":jt", VobRepository.MAP).length == 1, "one map is left");
  }

  private static final String EXPORT = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
      + "<VelaDirectory><Namespace name=\"ex\"><MessageFormats>"
      + "<String name=\"t\" format=\"text\" description=\"caf\u00e9\"/></MessageFormats>"
      + "<MessageMaps><Map name=\"m\" source=\":ex:t\" target=\":ex:t\" type=\"user\"/>"
      + "</MessageMaps></Namespace></VelaDirectory>";

  private static void exportText(VobRepository repository) {
    Checks.check(repository.importXml(EXPORT, false) == 3, "the namespace and two definitions added");
    Checks.check(repository.list(":ex").equals(List.of(new VobEntry(VobRepository.FORMAT, "t"),
              new VobEntry(VobRepository.MAP, "m"))),
        "the imported definitions are listed");
    Checks.check(repository.validateMap(":ex", "m").length == 0, "the imported map is valid");
    Checks.refused("an existing definition without overwrite", ALREADY_EXISTS,
        () -> repository.importXml(EXPORT, false));
    Checks.check(repository.importXml(EXPORT, true) == 2, "both definitions replaced");
    // The import tool stores a definition that does not load, with a warning.
    repository.importXml("<VelaDirectory><Namespace name=\"broken\"><MessageFormats>"
        + "<Group name=\"g\" type=\"delimited\"><items><item definition=\":ex:t\"/></items>"
        + "</Group></MessageFormats></Namespace></VelaDirectory>", false);
    for (String[] texts : List.of(repository.validateFormat(":broken", "g"),
             repository.validateCondition(":broken", "g", "true")))
      Checks.check(texts.length == 1 && texts[0].contains("missing property 'delimiter'"),
          "a stored format that does not load: " + Arrays.toString(texts));
    Checks.refused("a text that is no XML", INVALID_XML, () -> repository.importXml("<Vela", true));
    Checks.refused("a text that is no export file", UNEXPECTED_ROOT,
        () -> repository.importXml("<String format=\"text\"/>", true));
  }

  private static void refusals(VobRepository repository) {
    Checks.refused("a missing namespace", UNKNOWN_OBJECT, () -> repository.list(":none"));
    Checks.refused("a missing definition", UNKNOWN_OBJECT,
        () -> repository.read(":jt", VobRepository.FORMAT, "none"));
    Checks.refused("a bad RDF text", INVALID_OBJECT,
        () -> repository.store(":jt", VobRepository.FORMAT, "bad", "<String", false));
    Checks.refused("a definition that does not load", INVALID_OBJECT,
        () -> repository.store(":jt", VobRepository.FORMAT, "bad",
            "<Group type=\"delimited\"><items><item definition=\":jt:s\"/></items></Group>",
            false));
    Checks.refused("a null namespace", BAD_PARAM, () -> repository.list(null));
    Checks.refused("a null name", BAD_PARAM, () -> repository.read(":jt", VobRepository.FORMAT, null));
    Checks.refused("a null text", BAD_PARAM,
        () -> repository.store(":jt", VobRepository.FORMAT, "n", null, false));
    Checks.refused("a name too long", BAD_PARAM,
        () -> repository.read(":jt", VobRepository.FORMAT, "n".repeat(1025)));
    Checks.refused("an empty name", INVALID_IDSTR,
        () -> repository.store(":jt", VobRepository.FORMAT, "", "<String/>", false));
    Checks.refused("a name with a scope delimiter", INVALID_IDSTR,
        () -> repository.read(":jt", VobRepository.FORMAT, "a:b"));
    Checks.refused("namespaces nested too deep", BAD_PARAM,
        () -> repository.store(":d" + ".d".repeat(300), VobRepository.FORMAT, "s",
            "<String format=\"text\"/>", false));
    Checks.refused("an unknown kind", BAD_PARAM, () -> repository.list(":jt", 9));
    Checks.check(repository.list(":jt", VobRepository.FORMAT).length == 2, "nothing bad was stored");
  }

  public static void main(String[] args) throws Exception {
    Path folder = Files.createTempDirectory("vobjni");
    try {
      Path store = folder.resolve("store.ldif");
      Files.write(store, STORE.getBytes(StandardCharsets.US_ASCII));
      try (VobRepository repository = VobRepository.openLdif(store.toString(), CONTEXT)) {
        roundTrip(repository);
        refusals(repository);
        exportText(repository);
      }
      // What was stored is in the file for the next connection.
      VobRepository again = VobRepository.openLdif(store.toString(), CONTEXT);
      Checks.check(again.read(":jt", VobRepository.MAP, "m").startsWith("<Map"), "stored for good");
      again.close();
      again.close();
      Checks.refused("a closed repository", BAD_PARAM, () -> again.list(":jt"));
      Checks.refused("no store", BAD_PARAM, () -> VobRepository.openLdif(null, CONTEXT));
    } finally {
      try (Stream<Path> paths = Files.walk(folder)) {
        paths.sorted(Comparator.reverseOrder()).forEach(path -> path.toFile().delete());
      }
    }
    Checks.finish("vobjni java done");
  }
}
