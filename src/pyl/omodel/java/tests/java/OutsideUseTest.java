import com.orvane.vela.pyl.VelaContext;
import com.orvane.vela.pyl.VelaError;
import com.orvane.vela.pyl.VelaThemeInfo;
import java.nio.charset.StandardCharsets;
import java.util.Arrays;
import java.util.concurrent.atomic.AtomicReference;

/**
 * A Java requester and a Java responder, each on its own thread and connection, as an application
 * uses them: data of every kind answered, a get without wait on an empty queue, and every call
 * on a connection that ended refused with the core's error, thrown by the theme natives.
 */
public final class OutsideUseTest {
  private static final int NO_MESSAGE = 20, INVALID_CONTEXT = 1;

  private OutsideUseTest() {}

  interface Call {
    Object run();
  }

  public static void main(String[] args) throws Exception {
    byte[][] cases = {
      new byte[0],
      "plain".getBytes(StandardCharsets.UTF_8),
      "nul\0in\0side".getBytes(StandardCharsets.UTF_8),
      "gr\u00fc\u00dfe \u2713 \uD834\uDD1E".getBytes(StandardCharsets.UTF_8),
      everyByte(1 << 20),
      everyByte(8 << 20),
    };
    AtomicReference<String> failure = new AtomicReference<>();
    Thread server = new Thread(() -> serve(cases.length, failure));
    server.start();
    long client = MessagingTest.init(0, "OmClient", null);
    for (byte[] data : cases) {
      long theme = MessagingTest.put(client, data);
      byte[] answer = theme == 0 ? null : MessagingTest.getResponse(client, theme, -1, null);
      JCheck.check(Arrays.equals(MessagingTest.echo(data), answer),
          "the answer to " + data.length + " bytes: " + (answer == null ? "none" : answer.length));
    }
    server.join(120_000);
    JCheck.check(!server.isAlive(), "the server ended");
    JCheck.eq(null, failure.get(), "server");

    Slots none = MessagingTest.anyGet(6, client, 0);
    JCheck.eq(1, none.run(), "a get without wait on an empty queue");
    JCheck.eq(NO_MESSAGE, none.returnCode(), "no message: " + none.error());
    JCheck.eq(null, none.op[5], "no data");

    Slots end = new Slots(2);
    end.lp[0] = client;
    JCheck.eq(0, end.run(), "terminate: " + end.error());
    ended(client);
    JCheck.finish("OutsideUseTest");
  }

  // Every operation on the ended connection fails alike: a raw put with
  // result 1 and the error in its slots, the theme natives by throwing it.
  static void ended(long client) {
    Slots put = new Slots(3);
    put.lp[0] = client;
    put.op[0] = "OmService";
    MessagingTest.message(put, "late".getBytes(StandardCharsets.UTF_8));
    JCheck.eq(1, put.run(), "a put on the ended connection");
    JCheck.eq(INVALID_CONTEXT, put.returnCode(), "its error: " + put.error());
    Object[][] natives = {
      {"query", (Call) () -> VelaContext.jniQueryTheme(client, 1, true)},
      {"build", (Call) () -> VelaContext.jniBuildTheme(client, 1, new VelaThemeInfo(), 2, false, true)},
      {"copy", (Call) () -> VelaContext.jniCopyTheme(client, 1)},
      {"insert", (Call) () -> VelaContext.jniInsertWorkflow(client, 1, "OmService", false, false)},
      {"merge", (Call) () -> VelaContext.jniMergeEteInfo(client, 1, new byte[4], false)},
      {"business flow", (Call) () -> {
        VelaContext.jniSetBusFlow(client, "flow", "operation");
        return null;
      }},
      {"interpret", (Call) () -> VelaContext.jniInterpretMsg(client, 0, 1, 0, 0, 0, 0, -1, 0, 0,
          new byte[24], new byte[24], 0, new byte[4], new byte[0], 0, 0, 0, 0, "OMREQ", "", "")},
    };
    for (Object[] call : natives) {
      VelaError thrown = null;
      try {
        ((Call) call[1]).run();
      } catch (VelaError e) {
        thrown = e;
      }
      JCheck.check(thrown != null, call[0] + " on the ended connection throws");
      if (thrown == null) continue;
      JCheck.eq(INVALID_CONTEXT, thrown.getReturnCode(), call[0] + ": " + thrown.getMessage());
      JCheck.check(thrown.getMessage().startsWith("Error(PYLRC_INVALID_CONTEXT)"),
          call[0] + ": the text " + thrown.getMessage());
      JCheck.eq(put.op[10], thrown.getMain().fullText, call[0] + ": the raw put's text");
    }
  }

  private static byte[] everyByte(int size) {
    byte[] data = new byte[size];
    for (int i = 0; i < size; i++) data[i] = (byte) (i * 7);
    return data;
  }

  // Answers count requests, committing each.
  private static void serve(int count, AtomicReference<String> failure) {
    long server = MessagingTest.init(1, "OmServer", null);
    if (server == 0) {
      failure.set("no server connection");
      return;
    }
    for (int i = 0; i < count; i++) {
      Slots get = MessagingTest.anyGet(4, server, 20_000);
      if (get.run() != 0) {
        failure.set("get " + i + ": " + get.error());
        return;
      }
      String refused = MessagingTest.answer(server, get);
      if (refused != null) {
        failure.set("put " + i + ": " + refused);
        return;
      }
    }
    Slots end = new Slots(2);
    end.lp[0] = server;
    if (end.run() != 0) failure.set("terminate: " + end.error());
  }
}
