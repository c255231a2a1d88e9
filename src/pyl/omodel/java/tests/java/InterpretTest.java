import com.orvane.vela.pyl.VelaContext;
import com.orvane.vela.pyl.VelaError;
import com.orvane.vela.pyl.VelaMessageInfo;
import java.util.Arrays;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * A request interpreted with its trailers, as a business element holds it: while the JVM has no
 * room for the result the interpretation throws and the theme the core built for it is closed;
 * with room the same interpretation gives the message and its theme.
 */
public final class InterpretTest {
  private static final int THEME = 0x01;
  private static final int ANY_THEME = 0x20;

  public static void main(String[] args) {
    long client = MessagingTest.init(0, "OmClient", null);
    long server = MessagingTest.init(1, "OmServer", null);
    byte[] data = new byte[1 << 20];
    Arrays.fill(data, (byte) 'i');
    long theme = MessagingTest.putPersistent(client, data);
    byte[] raw = QueueProbe.waitingMessage(System.getenv("ORVANE_QUVO_HOME"), "OM.REQUESTS");
    JCheck.check(raw != null && raw.length > data.length, "the trailers travel with the data");
    if (raw != null) takeRequest(server);
    if (theme != 0 && raw != null) {
      // On a busy JVM the first try may run out before the core builds
      // anything (nothing to close then): leave it a little more room.
      Throwable thrown = null;
      long built = 0;
      for (int freed = 4; freed <= 64 && built == 0; freed *= 2) {
        TraceProbe.start("DETAIL");
        thrown = interpretWithoutRoom(client, raw, freed);
        built = builtTheme(TraceProbe.stop());
        if (!(thrown instanceof OutOfMemoryError)) break;
      }
      JCheck.check(thrown instanceof OutOfMemoryError, "no room for the result: " + thrown);
      JCheck.check(built != 0, "the core built a theme for the result");
      VelaError closed = null;
      try {
        VelaContext.jniQueryTheme(client, built, true);
      } catch (VelaError e) {
        closed = e;
      }
      JCheck.check(closed != null && closed.getReturnCode() == 4, "the interpretation's theme was closed: " + closed);
      VelaMessageInfo info = interpret(client, raw);
      JCheck.check(info.message != null && Arrays.equals(data, info.message.data), "the whole message");
      JCheck.check(info.theme != 0, "a theme from the trailers");
      closeTheme(client, info.theme);
    }
    for (long handle : new long[] {client, server}) {
      Slots end = new Slots(2);
      end.lp[0] = handle;
      JCheck.eq(0, end.run(), "terminate: " + end.error());
    }
    JCheck.finish("InterpretTest");
  }

  private static VelaMessageInfo interpret(long client, byte[] raw) {
    return VelaContext.jniInterpretMsg(client, THEME, 1, -2, 1, -1, -2, -2, -2, -2, null, null, 0,
        raw, null, 0, 0L, 0, 0, "OMREQ", null, null);
  }

  // The heap filled but for room for small objects, less than a copy of the data needs.
  private static Throwable interpretWithoutRoom(long client, byte[] raw, int freed) {
    return FullHeap.thrownBy(freed, () -> interpret(client, raw));
  }

  // The request leaves the queue at once (its bytes are read), for the programs after this one.
  private static void takeRequest(long server) {
    Slots get = new Slots(4);
    get.lp[0] = server;
    get.ip[4] = ANY_THEME;
    get.ip[33] = -1;
    get.ip[36] = -1;
    JCheck.eq(0, get.run(), "take the request: " + get.error());
    JCheck.eq(0, MessagingTest.commit(server), "commit the get");
  }

  // The theme of the result the natives traced as they began to make it.
  private static long builtTheme(String[] lines) {
    Matcher found = null;
    for (String line : lines) {
      Matcher m = Pattern.compile("Args - status=[0-9a-f]+ hTheme=([0-9a-f]+)").matcher(line);
      if (m.find()) found = m;
    }
    return found == null ? 0 : Long.parseLong(found.group(1), 16);
  }

  private static void closeTheme(long client, long theme) {
    Slots close = new Slots(11);
    close.lp[0] = client;
    close.lp[2] = theme;
    JCheck.eq(0, close.run(), "close " + theme);
  }
}
