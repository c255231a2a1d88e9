import com.orvane.vela.zem.ZemDate;
import com.orvane.vela.zem.ZemDuration;
import com.orvane.vela.zem.ZemException;
import com.orvane.vela.zem.ZemTimeZone;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;

/**
 * Natives called with handles that are not 0 yet name no live object of their class: a made-up
 * number, a freed handle, a handle of another class, a borrowed handle whose keeper is gone. Each
 * is refused by the handle check, never read; a finaliser given one frees nothing.
 */
public final class ForgedHandleTest {
  public static void main(String[] args) throws Exception {
    ZemDuration duration = new ZemDuration();
    ZemDate freed = new ZemDate();
    long freedHandle = freed.getNativeHandle();
    freed.close();
    ZemDate keeper = new ZemDate();
    long zoneHandle = keeper.getTimeZone().getNativeHandle();
    JTest.eq(0, call(ZemTimeZone.class, "jniGetHours", zoneHandle), "borrowed zone while its date lives");
    keeper.close();

    Object[][] cases = {
        {ZemDate.class, "jniGetYear", 0x1000L, "made-up number"},
        {ZemDate.class, "jniGetYear", freedHandle, "freed handle"},
        {ZemDate.class, "jniGetYear", duration.getNativeHandle(), "handle of another class"},
        {ZemTimeZone.class, "jniGetHours", zoneHandle, "borrowed zone of a freed date"},
    };
    for (Object[] c : cases) {
      JTest.failsCheck("handle", () -> call((Class<?>) c[0], (String) c[1], (Long) c[2]), (String) c[3]);
    }

    call(ZemDate.class, "jniFinalize", duration.getNativeHandle());
    JTest.eq(0, duration.getDays(), "a finaliser of another class frees nothing");
    call(ZemDate.class, "jniFinalize", 0x1000L);
    JTest.check(!duration.isClosed(), "a made-up handle finalises quietly");
    duration.close();
    JTest.finish("ForgedHandleTest");
  }

  /** Runs the private native of the class on a bare object of it, with only the handle. */
  static Object call(Class<?> type, String name, long handle) throws Exception {
    Method method = type.getDeclaredMethod(name, long.class);
    method.setAccessible(true);
    Object receiver = java.lang.reflect.Modifier.isStatic(method.getModifiers()) ? null : bare(type);
    try {
      return method.invoke(receiver, handle);
    } catch (InvocationTargetException e) {
      if (e.getCause() instanceof ZemException) throw (ZemException) e.getCause();
      throw e;
    }
  }

  static Object bare(Class<?> type) {
    if (type == ZemDate.class) return new ZemDate();
    return new ZemTimeZone(0, 0, 0);
  }
}
