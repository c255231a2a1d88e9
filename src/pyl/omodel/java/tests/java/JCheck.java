import java.util.Objects;

/** Checks of the Java test programs: failures counted, the program exits non-zero on any. */
final class JCheck {
  private static int failures;
  private static int checks;

  private JCheck() {}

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

  static void finish(String name) {
    System.out.println(name + ": " + checks + " checks, " + failures + " failed");
    System.exit(failures == 0 ? 0 : 1);
  }
}
