import com.orvane.vela.zem.ZemDate;
import com.orvane.vela.zem.ZemDuration;
import com.orvane.vela.zem.ZemNativeObject;
import java.util.function.Supplier;

/**
 * A handle read just before its object was closed, as a call on another thread reads it, while
 * the next objects of its class are made: the call is refused, never answered by a later object
 * that the heap put at the same address.
 */
public final class ReusedAddressTest {
  public static void main(String[] args) throws Exception {
    Object[][] cases = {
        {ZemDate.class, "jniGetYear", (Supplier<ZemNativeObject>) ZemDate::new},
        {ZemDuration.class, "jniGetDays", (Supplier<ZemNativeObject>) ZemDuration::new},
    };
    for (Object[] c : cases) {
      Class<?> type = (Class<?>) c[0];
      @SuppressWarnings("unchecked")
      Supplier<ZemNativeObject> make = (Supplier<ZemNativeObject>) c[2];
      for (int round = 0; round < 64; ++round) {
        ZemNativeObject closed = make.get();
        long stale = closed.getNativeHandle();
        closed.close();
        try (ZemNativeObject next = make.get()) {
          String what = type.getSimpleName() + " round " + round;
          JTest.check(next.getNativeHandle() != stale, what + ": the next object got the address");
          JTest.failsCheck("handle", () -> ForgedHandleTest.call(type, (String) c[1], stale), what);
        }
      }
    }
    JTest.finish("ReusedAddressTest");
  }
}
