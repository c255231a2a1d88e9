import com.orvane.vela.pyl.VelaError;
import com.orvane.vela.pyl.VelaRoute;
import com.orvane.vela.pyl.VelaThemeInfo;
import com.orvane.vela.pyl.VelaTrailer;
import com.orvane.vela.pyl.VelaWorkflow;
import com.orvane.vela.pyl.VelaWorkflowService;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.LinkedList;

/** The table of theme buffers the object API reads, read by the Java marshalling. */
public final class ThemeBuffersTest {
  private ThemeBuffersTest() {}

  public static void main(String[] args) throws Exception {
    int rows = 0;
    for (String line : Files.readAllLines(Path.of(System.getProperty("fixtures")))) {
      if (line.isEmpty() || line.startsWith("#")) continue;
      String[] f = line.split(" ");
      String read;
      try {
        read = summary(ThemeProbe.themeInfo(bytes(f[2]), f[1].equals("1")));
      } catch (VelaError e) {
        read = "invalid";
      }
      JCheck.eq(f[3], read, f[0]);
      if (f[0].equals("older-workflow")) olderSourcesAreNull(bytes(f[2]));
      rows++;
    }
    JCheck.eq(6, rows, "rows");
    builtRecords();
    nameFields();
    textsFromBytes();
    JCheck.finish("ThemeBuffersTest");
  }

  private static void olderSourcesAreNull(byte[] result) {
    VelaWorkflow workflow = ThemeProbe.themeInfo(result, false).getWorkflow();
    VelaRoute route = (VelaRoute) workflow.getRoutesArray()[0];
    JCheck.eq(null, route.getSourceService(), "older route: no source service");
    JCheck.eq(null, route.getSourceFlow(), "older route: no source flow");
    JCheck.eq(null, route.getSourceOperation(), "older route: no source operation");
    JCheck.eq(null, workflow.getWorkflowService().getSourceService(), "older service: no source");
  }

  private static void builtRecords() {
    Object[] trailers = {new VelaTrailer(2, 10, "fives".getBytes()), new VelaTrailer(3, 11, "thr".getBytes())};
    JCheck.eq(60, ThemeProbe.trailerRecord(trailers).length, "trailers of 5 and 3 bytes");
    VelaError wrong = null;
    try {
      ThemeProbe.trailerRecord(new Object[] {"no trailer"});
    } catch (VelaError e) {
      wrong = e;
    }
    JCheck.check(wrong != null, "an element of another class");
    if (wrong != null)
      JCheck.eq("Internal error: IsInstanceOf(com/orvane/vela/pyl/VelaTrailer) returned FALSE",
          wrong.getMessage(), "instance check text");
    // A target queue of 140 characters is cut to 132 in the route.
    LinkedList<Object> routes = new LinkedList<>();
    routes.add(new VelaRoute(3, "Q".repeat(140), "E", "C", 0, "850", null, null, null));
    byte[] record = ThemeProbe.workflowRecord(new VelaWorkflow(new VelaWorkflowService("S", null, null, null, null, null), routes));
    JCheck.eq(812 + 944, record.length, "one route");
    int queueAt = 812 + 4;
    JCheck.eq('Q', (char) record[queueAt + 131], "132nd character kept");
    JCheck.eq(0, (int) record[queueAt + 132], "terminated at 132");
  }

  // Names go into 132-byte fields as at most 131 bytes and a terminator;
  // text crosses as UTF-8 from UTF-16, a character outside the BMP whole.
  private static void nameFields() {
    byte[] cut = ThemeProbe.nameField("N".repeat(132));
    JCheck.eq(132, cut.length, "field size");
    JCheck.eq('N', (char) cut[130], "131st byte kept");
    JCheck.eq(0, (int) cut[131], "terminated at 132");
    // A cut never splits a character: the one it falls in goes whole.
    String[][] cuts = {
      {"N".repeat(129) + "\u00e9", "N".repeat(129) + "\u00e9"},
      {"N".repeat(130) + "\u00e9", "N".repeat(130)},
      {"N".repeat(129) + "\u20ac", "N".repeat(129)},
      {"N".repeat(128) + "\uD834\uDD1E", "N".repeat(128)},
      {"N".repeat(130) + "\uD834\uDD1E", "N".repeat(130)},
    };
    for (String[] c : cuts) {
      byte[] field = ThemeProbe.nameField(c[0]);
      byte[] kept = c[1].getBytes(java.nio.charset.StandardCharsets.UTF_8);
      JCheck.check(java.util.Arrays.equals(kept, java.util.Arrays.copyOf(field, kept.length))
          && field[kept.length] == 0, c[0].length() + " characters cut to " + c[1].length());
    }
    byte[] clef = ThemeProbe.nameField("a\uD834\uDD1Eb");
    byte[] expected = "a\uD834\uDD1Eb".getBytes(java.nio.charset.StandardCharsets.UTF_8);
    JCheck.eq(6, expected.length, "four bytes for the clef");
    JCheck.check(java.util.Arrays.equals(expected, java.util.Arrays.copyOf(clef, 6)) && clef[6] == 0,
        "a character outside the BMP arrives whole");
    // A NUL crosses as the VM's two bytes for it, so it cannot end the text early.
    byte[] nul = ThemeProbe.nameField("A\u0000B");
    JCheck.eq("41c08042", hex(java.util.Arrays.copyOf(nul, 4)), "a NUL inside a name");
    JCheck.eq(0, (int) nul[4], "terminated after the whole name");
  }

  // The core's bytes become a Java string: C0 80 a NUL, four bytes two
  // units, and each bad, cut or overlong sequence one U+FFFD, the text
  // after it kept.
  private static void textsFromBytes() {
    String[][] cases = {
      {"", ""},
      {"41", "A"},
      {"c3a9e282ac", "\u00e9\u20ac"},
      {"61f09d849e62", "a\uD834\uDD1Eb"},
      {"41c08042", "A\u0000B"},
      {"ff41", "\uFFFDA"},
      {"e28241", "\uFFFDA"},
      {"41e282", "A\uFFFD"},
      {"e08080", "\uFFFD"},
      {"eda080", "\uFFFD"},
      {"f4908080", "\uFFFD"},
      {"f0", "\uFFFD"},
    };
    for (String[] c : cases) JCheck.eq(c[1], ThemeProbe.textOf(bytes(c[0])), "the text of " + c[0]);
  }

  private static byte[] bytes(String hex) {
    byte[] out = new byte[hex.length() / 2];
    for (int i = 0; i < out.length; i++) out[i] = (byte) Integer.parseInt(hex.substring(2 * i, 2 * i + 2), 16);
    return out;
  }

  private static String hex(byte[] data) {
    StringBuilder out = new StringBuilder();
    if (data != null) for (byte b : data) out.append(String.format("%02x", b & 0xFF));
    return out.toString();
  }

  private static String text(String s) {
    return s == null ? "" : s;
  }

  static String summary(VelaThemeInfo info) {
    StringBuilder out = new StringBuilder();
    byte[] id = info.getThemeId() != null ? info.getThemeId() : new byte[24];
    out.append("id=").append(hex(id)).append(";retry=").append(info.getRetryCount());
    out.append(";confirm=").append(info.getConfirmFlags()).append(";ete=").append(hex(info.getEteData()));
    out.append(";trailers=");
    String comma = "";
    for (Object o : info.getTrailersArray()) {
      VelaTrailer t = (VelaTrailer) o;
      out.append(comma).append(t.getType()).append('/').append(t.getMethod()).append('/').append(hex(t.getData()));
      comma = ",";
    }
    out.append(";wf=");
    VelaWorkflow workflow = info.getWorkflow();
    if (workflow == null) return out.append("none;routes=").toString();
    VelaWorkflowService service = workflow.getWorkflowService();
    out.append(text(service.getService())).append('/').append(text(service.getSourceService())).append(";routes=");
    comma = "";
    for (Object o : workflow.getRoutesArray()) {
      VelaRoute r = (VelaRoute) o;
      out.append(comma).append(r.getType()).append('/').append(r.getTargetQueue()).append('/')
          .append(r.getTargetCodePage()).append('/').append(r.getFlags()).append('/')
          .append(text(r.getSourceService()));
      comma = ",";
    }
    return out.toString();
  }

}
