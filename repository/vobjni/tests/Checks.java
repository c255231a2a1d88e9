import com.orvane.vela.vob.VobException;
import java.util.function.Supplier;

/** The checks of the repository test programs: failures counted, the program's exit by them. */
final class Checks {
  private static int failures;

  private Checks() {}

  static void check(boolean condition, String what) {
    if (!condition) {
      ++failures;
      System.out.println("FAILED: " + what);
    }
  }

  /** The call raises a VobException with the return code and a text. */
  static void refused(String what, int code, Supplier<?> call) {
    try {
      call.get();
      check(false, what + ": no exception");
    } catch (VobException e) {
      check(e.getReturnCode() == code,
          what + ": code " + e.getReturnCode() + " (" + e.getMessage() + ")");
      check(e.getMessage() != null && !e.getMessage().isEmpty(), what + ": no text");
    }
  }

  static void finish(String done) {
    if (failures > 0) {
      System.out.println(failures + " check(s) failed");
      System.exit(1);
    }
    System.out.println(done);
  }
}
