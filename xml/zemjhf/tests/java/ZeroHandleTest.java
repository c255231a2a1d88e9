import com.orvane.vela.zem.ZemDate;
import com.orvane.vela.zem.ZemDuration;
import com.orvane.vela.zem.ZemException;
import com.orvane.vela.zem.ZemField;
import com.orvane.vela.zem.ZemMessage;
import com.orvane.vela.zem.ZemMsgConvertOptions;
import com.orvane.vela.zem.ZemMsgCreateOptions;
import com.orvane.vela.zem.ZemMsgWriteOptions;
import com.orvane.vela.zem.ZemQName;
import com.orvane.vela.zem.ZemTimeZone;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.nio.charset.StandardCharsets;
import java.util.Map;

/**
 * Every native of the helper-function classes called with handle 0 (and null for every other
 * argument): the finalisers return quietly, the constructors build, and every other native raises
 * the ZemException of its first failed check, never a crash.
 */
public final class ZeroHandleTest {
  /** Natives whose first check is not named "handle". */
  static final Map<String, String> CHECK_NAMES = Map.of(
      "ZemMessage.jniWrite", "msgHandle",
      "ZemMessage.jniGetLastEncoding", "msgHandle",
      "ZemMessage.jniZemMessage", "optHandle");

  public static void main(String[] args) throws Exception {
    ZemMessage msg;
    try (ZemMsgCreateOptions o = new ZemMsgCreateOptions(ZemMsgCreateOptions.STANDALONE)) {
      msg = new ZemMessage("<a/>".getBytes(StandardCharsets.UTF_8), "", o);
    }
    Object[] receivers = {msg.getParent(), msg, new ZemDate(), new ZemDuration(),
        new ZemQName("a", "b"), new ZemTimeZone(0, 0, 0), new ZemMsgCreateOptions(0),
        new ZemMsgWriteOptions(0), new ZemMsgConvertOptions(0)};
    int called = 0;
    for (Object receiver : receivers) called += callAll(receiver);
    JTest.check(called > 140, "natives called: " + called);
    JTest.finish("ZeroHandleTest");
  }

  static int callAll(Object receiver) throws Exception {
    Class<?> type = receiver instanceof ZemMessage ? ZemMessage.class : receiver.getClass();
    int called = 0;
    for (Method method : type.getDeclaredMethods()) {
      if (!Modifier.isNative(method.getModifiers())) continue;
      String name = type.getSimpleName() + "." + method.getName();
      method.setAccessible(true);
      Object[] args = zeroArgs(method.getParameterTypes());
      Throwable thrown = null;
      try {
        method.invoke(receiver, args);
      } catch (InvocationTargetException e) {
        thrown = e.getCause();
      }
      called++;
      boolean quiet = method.getName().equals("jniFinalize") || method.getName().equals("jhfLibInit")
          || (method.getName().startsWith("jniZem") && !name.equals("ZemMessage.jniZemMessage"));
      if (quiet) {
        JTest.check(thrown == null, name + " raises nothing: " + thrown);
        continue;
      }
      JTest.check(thrown instanceof ZemException, name + " raises a ZemException: " + thrown);
      if (thrown instanceof ZemException) {
        ZemException e = (ZemException) thrown;
        String check = CHECK_NAMES.getOrDefault(name, "handle");
        JTest.eq(21020, e.getReturnCode(), name + " internal error");
        JTest.check(e.getMessage().contains("'" + check + "'"), name + " names " + check + ": " + e.getMessage());
      }
    }
    return called;
  }

  static Object[] zeroArgs(Class<?>[] types) {
    Object[] args = new Object[types.length];
    for (int i = 0; i < types.length; i++) {
      if (types[i] == long.class) args[i] = 0L;
      else if (types[i] == int.class) args[i] = 0;
      else if (types[i] == double.class) args[i] = 0.0;
      else if (types[i] == boolean.class) args[i] = false;
      else args[i] = null;
    }
    return args;
  }
}
