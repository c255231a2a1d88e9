import com.orvane.vela.zem.ZemException;
import java.nio.charset.StandardCharsets;

/** The shared native frame: errors and their chain, out of memory, other exceptions, strings. */
public final class FrameTest {
  static native int raiseChain(int depth);
  static native long raiseOutOfMemory();
  static native boolean raiseUnexpected();
  static native String roundTrip(String text);
  static native String nativeText(byte[] utf8);

  public static void main(String[] args) {
    System.load(System.getProperty("probe"));
    chains();
    outOfMemory();
    JTest.check(JTest.raised(FrameTest::raiseUnexpected).getReturnCode() == 21020,
        "other exceptions become an internal error");
    strings();
    JTest.finish("FrameTest");
  }

  static void chains() {
    ZemException none = JTest.raised(() -> raiseChain(0));
    JTest.eq(100, none.getReturnCode(), "code");
    JTest.eq(0, none.getPosition(), "position");
    JTest.eq(10, none.getFailedLayer(), "failed layer");
    JTest.eq(4, none.getErrorType(), "error type");
    JTest.eq(20, none.getReason(), "reason");
    JTest.eq("level 0 \u00e9", none.getMessage(), "message beyond ASCII");
    JTest.eq("place 0", none.getLocation(), "location");
    JTest.check(none.getSecondary() == null, "no secondary");
    ZemException one = JTest.raised(() -> raiseChain(1));
    JTest.eq(100, one.getReturnCode(), "outer code");
    JTest.eq(101, one.getSecondary().getReturnCode(), "secondary code");
    JTest.eq("place 1", one.getSecondary().getLocation(), "secondary location");
    JTest.eq("level 1 \u00e9", one.getSecondary().getMessage(), "secondary message");
    ZemException two = JTest.raised(() -> raiseChain(2));
    JTest.eq(101, two.getSecondary().getReturnCode(), "secondary of three");
    JTest.check(two.getSecondary().getSecondary() == null, "chain cut after one secondary");
  }

  static void outOfMemory() {
    ZemException e = JTest.raised(FrameTest::raiseOutOfMemory);
    JTest.eq(21011, e.getReturnCode(), "out of memory code");
    JTest.eq(1, e.getErrorType(), "critical");
    JTest.eq(0, e.getPosition(), "position 0");
    JTest.eq(0, e.getFailedLayer(), "layer 0");
    JTest.eq(0, e.getReason(), "reason 0");
    JTest.check(e.getSecondary() == null, "no secondary");
  }

  static void strings() {
    for (String s : new String[] {"", "plain", "a\u0000b", "\uD83D\uDE00x", "\u00e9\u4e2d"}) {
      JTest.eq(s, roundTrip(s), "round trip");
    }
    JTest.eq("", roundTrip(null), "null is empty");
    JTest.eq("\u00e9\uD83D\uDE00", nativeText("\u00e9\uD83D\uDE00".getBytes(StandardCharsets.UTF_8)),
        "native text");
    JTest.eq("a??b", nativeText(new byte[] {'a', (byte) 0xff, (byte) 0xfe, 'b'}), "bad native text");
  }
}
