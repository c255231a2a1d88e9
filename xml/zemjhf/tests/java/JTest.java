import com.orvane.vela.zem.ZemException;
import com.orvane.vela.zem.ZemNativeObjects;
import java.util.Objects;

/** The checks of the Java test programs: failures are counted, main exits non-zero on any. */
final class JTest {
  private static int failures;
  private static int checks;

  private JTest() {}

  interface Call {
    void run() throws Exception;
  }

  static void check(boolean ok, String what) {
    checks++;
    if (!ok) {
      failures++;
      System.out.println("FAILED: " + what);
      new Throwable().printStackTrace(System.out);
    }
  }

  static void eq(Object expected, Object actual, String what) {
    check(Objects.equals(expected, actual), what + ": expected <" + expected + "> got <" + actual + ">");
  }

  /** Runs the call and gives the exception of that kind it raised (null when none). */
  static <T extends Exception> T caught(Class<T> kind, Call call) {
    try {
      call.run();
    } catch (Exception e) {
      if (kind.isInstance(e)) return kind.cast(e);
      check(false, "unexpected " + e);
    }
    return null;
  }

  /** Runs the call and gives the ZemException it raised (null when none). */
  static ZemException raised(Call call) { return caught(ZemException.class, call); }

  /** Whether the call refused a null argument with a NullPointerException. */
  static boolean nullRefused(Call call) { return caught(NullPointerException.class, call) != null; }

  /** The call must raise the internal error of the named failed check. */
  static void failsCheck(String name, Call call, String what) {
    ZemException e = raised(call);
    check(e != null, what + ": no ZemException");
    if (e == null) return;
    eq(21020, e.getReturnCode(), what + " code");
    check(e.getMessage().contains("'" + name + "'"), what + ": message names " + name + ": " + e.getMessage());
  }

  /** Polls until the native object count is back at most at `limit`, within the time bound. */
  static boolean liveObjectsDropTo(long limit, long boundMillis) throws InterruptedException {
    long end = System.nanoTime() + boundMillis * 1_000_000L;
    while (ZemNativeObjects.live() > limit) {
      if (System.nanoTime() > end) return false;
      System.gc();
      Thread.sleep(20);
    }
    return true;
  }

  static void finish(String name) {
    System.out.println(name + ": " + checks + " checks, " + failures + " failed");
    System.exit(failures == 0 ? 0 : 1);
  }
}
