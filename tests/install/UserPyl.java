// A user's own Java program over the installed messaging natives: compiled
// against the installed jar, its library found through java.library.path in
// the prefix alone, run with the object-API sessions' directory. A business
// element thread answers the requests of several client threads, each on a
// connection of its own; texts beyond the BMP, a message of some megabytes,
// the theme natives on a live theme, and refusals with their reason codes
// (made-up and ended handles, an unknown element, an unassigned operation).
// Prints "java messaging done" when all hold, else the first failure.
import com.orvane.vela.pyl.VelaContext;
import com.orvane.vela.pyl.VelaError;
import com.orvane.vela.pyl.VelaRoute;
import com.orvane.vela.pyl.VelaThemeInfo;
import com.orvane.vela.pyl.VelaWorkflow;
import com.orvane.vela.pyl.VelaWorkflowService;
import com.orvane.vela.pyl.raw.PylNativeConnection;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.LinkedList;
import java.util.List;
import java.util.concurrent.atomic.AtomicReference;

public final class UserPyl {
  private static final int CLIENTS = 4;
  private static final int REQUESTS = 6;
  private static final int BIG = 3 << 20;
  private static final int WAIT = 0x08, USE_THEME = 0x10, ANY_THEME = 0x20, CLOSE_THEME = 0x80;
  private static final int INVALID_CONTEXT = 1, INVALID_THEME = 4;
  private static final String TEXT = "\u00e9\u20ac\uD83D\uDE00\uD800\uDF48";

  private UserPyl() {}

  static void check(boolean condition, String what) {
    if (!condition) throw new AssertionError(what);
  }

  /** One operation's three parameter arrays. */
  static final class Call {
    final int[] ip = new int[80];
    final Object[] op = new Object[48];
    final long[] lp = new long[4];

    Call(int code, long connection) {
      ip[0] = code;
      lp[0] = connection;
    }

    int run() {
      return PylNativeConnection.nativeOper(ip, op, lp);
    }

    Call done(String what) {
      final int result = run();
      check(result == 0, what + " gave " + result + ": " + error());
      return this;
    }

    String error() {
      return "return code " + ip[44] + ", reason " + ip[48] + ": " + op[10];
    }
  }

  static long connect(int code, String element) {
    final Call init = new Call(code, 0);
    init.op[0] = element;
    init.done("connecting " + element);
    check(init.lp[0] != 0 && (init.lp[0] >>> 32) == 0, "a connection handle of 32 bits");
    return init.lp[0];
  }

  static void commit(long connection) {
    final Call commit = new Call(7, connection);
    commit.ip[5] = 1;
    commit.done("commit");
  }

  static void terminate(long connection) {
    final Call end = new Call(2, connection);
    end.done("terminate");
    check(end.lp[0] == 0, "an ended connection's handle was left " + end.lp[0]);
  }

  static void message(Call call, byte[] data) {
    call.ip[5] = -2; // the profile's unit of work
    Arrays.fill(call.ip, 22, 29, -2);
    call.ip[23] = 0; // not persistent
    call.ip[24] = -1; // format by name
    call.op[7] = "OMREQ";
    call.op[5] = data;
    call.ip[33] = data.length;
    call.ip[36] = -1;
  }

  static byte[] answerTo(byte[] request) {
    final byte[] prefix = ("re" + TEXT + ":").getBytes(StandardCharsets.UTF_8);
    final byte[] out = Arrays.copyOf(prefix, prefix.length + request.length);
    System.arraycopy(request, 0, out, prefix.length, request.length);
    return out;
  }

  // The request's theme; the put is left in the unit of work.
  static long putRequest(long client, byte[] data) {
    final Call put = new Call(3, client);
    put.op[0] = "OmService";
    message(put, data);
    put.done("put request");
    check(((byte[]) put.op[3]).length == 24, "no 24-byte message id");
    return put.lp[2];
  }

  static byte[] getResponse(long client, long theme) {
    final Call get = new Call(6, client);
    get.lp[2] = theme;
    get.ip[4] = WAIT | USE_THEME | CLOSE_THEME;
    get.ip[8] = 60_000;
    get.ip[33] = -1;
    get.ip[36] = -1;
    get.done("get response");
    commit(client);
    return (byte[]) get.op[5];
  }

  static void serve(int count) {
    final long server = connect(1, "OmServer");
    for (int i = 0; i < count; i++) {
      final Call get = new Call(4, server);
      get.ip[4] = WAIT | ANY_THEME;
      get.ip[8] = 60_000;
      get.ip[33] = -1;
      get.ip[36] = -1;
      get.done("get request " + i);
      final Call put = new Call(5, server);
      put.lp[2] = get.lp[2];
      message(put, answerTo((byte[]) get.op[5]));
      put.done("put response " + i);
      commit(server);
    }
    terminate(server);
  }

  static void converse(int id) {
    final long client = connect(0, "OmClient");
    for (int i = 0; i < REQUESTS; i++) {
      final byte[] data;
      if (id == 0 && i == 1) {
        final StringBuilder big = new StringBuilder(BIG + 64);
        while (big.length() < BIG) big.append("0123456789abcdef").append(TEXT);
        data = big.toString().getBytes(StandardCharsets.UTF_8);
      } else {
        data = ("client " + id + " request " + i + " " + TEXT).getBytes(StandardCharsets.UTF_8);
      }
      final long theme = putRequest(client, data);
      commit(client);
      final byte[] answer = getResponse(client, theme);
      check(Arrays.equals(answerTo(data), answer),
          "client " + id + " request " + i + " (" + data.length + " bytes) was answered with "
              + (answer == null ? "nothing" : answer.length + " other bytes"));
    }
    terminate(client);
  }

  static void conversations() throws InterruptedException {
    final AtomicReference<Throwable> failed = new AtomicReference<>();
    final List<Thread> threads = new ArrayList<>();
    threads.add(new Thread(() -> guarded(failed, () -> serve(CLIENTS * REQUESTS))));
    for (int c = 0; c < CLIENTS; c++) {
      final int id = c;
      threads.add(new Thread(() -> guarded(failed, () -> converse(id))));
    }
    for (Thread thread : threads) thread.start();
    for (Thread thread : threads) thread.join();
    if (failed.get() != null) throw new AssertionError("a conversation failed", failed.get());
  }

  static void guarded(AtomicReference<Throwable> failed, Runnable work) {
    try {
      work.run();
    } catch (Throwable e) {
      failed.compareAndSet(null, e);
    }
  }

  // A live theme's query; once closed, the theme natives refuse it with
  // its reason code.
  static void themes() {
    final long client = connect(0, "OmClient");
    final long theme = putRequest(client, ("theme " + TEXT).getBytes(StandardCharsets.UTF_8));
    final VelaThemeInfo info = VelaContext.jniQueryTheme(client, theme, false);
    check(info != null && info.getThemeId().length == 24, "a live theme's query");
    // Texts beyond the BMP go into a workflow and come back whole.
    final LinkedList<Object> routes = new LinkedList<>();
    routes.add(new VelaRoute(1, "Q@OMQM@OMNET@MQSeries", "E" + TEXT, "C", 0, "1208", "S", "F", "O"));
    final VelaThemeInfo withWorkflow = new VelaThemeInfo();
    withWorkflow.setWorkflow(new VelaWorkflow(
        new VelaWorkflowService("Svc" + TEXT, "Comp", "Audit", null, null, null), routes));
    final long built = VelaContext.jniBuildTheme(client, theme, withWorkflow, 0x04, false, true);
    check(built != 0 && built != theme, "no theme was built with a workflow");
    final VelaWorkflow read = VelaContext.jniQueryTheme(client, built, true).getWorkflow();
    check(read != null && ("Svc" + TEXT).equals(read.getWorkflowService().getService())
        && ("E" + TEXT).equals(((VelaRoute) read.getRoutes().getFirst()).getTargetElement()),
        "the workflow's texts came back changed");
    for (long open : new long[] {built, theme}) {
      final Call close = new Call(11, client);
      close.lp[2] = open;
      close.done("close a theme");
    }
    try {
      VelaContext.jniQueryTheme(client, theme, false);
      throw new AssertionError("a closed theme was queried");
    } catch (VelaError e) {
      check(e.getReturnCode() == INVALID_THEME, "a closed theme gave " + e.getReturnCode());
      check(e.getMessage() != null && !e.getMessage().isEmpty(), "a closed theme's error says nothing");
    }
    // The request nobody serves is taken back.
    final Call rollback = new Call(8, client);
    rollback.ip[5] = 1;
    rollback.done("rollback");
    terminate(client);
  }

  static void refusals() {
    check(PylNativeConnection.nativeEncoding() == 1, "the encoding is not 1");
    final Call unassigned = new Call(9, 0);
    unassigned.ip[44] = -7;
    check(unassigned.run() == 2 && unassigned.ip[44] == -7, "operation 9 was not refused alone");
    final Call madeUp = new Call(7, 0x13572468L);
    madeUp.ip[5] = 1;
    check(madeUp.run() == 1 && madeUp.ip[44] == INVALID_CONTEXT,
        "a made-up handle's commit: " + madeUp.error());
    check(madeUp.op[10] instanceof String && !((String) madeUp.op[10]).isEmpty(),
        "a made-up handle's commit has no error text");
    final Call stranger = new Call(0, 0);
    stranger.op[0] = "Nobody" + TEXT;
    check(stranger.run() == 1 && stranger.ip[44] != 0 && stranger.lp[0] == 0,
        "an unknown element connected: " + stranger.error());
    final long ended = connect(0, "OmClient");
    terminate(ended);
    final Call again = new Call(2, ended);
    check(again.run() == 1 && again.ip[44] == INVALID_CONTEXT && again.lp[0] == ended,
        "an ended connection's terminate: " + again.error() + ", handle " + again.lp[0]);
    final Call put = new Call(3, ended);
    put.op[0] = "OmService";
    message(put, new byte[] {1});
    check(put.run() == 1 && put.ip[44] == INVALID_CONTEXT && put.op[3] == null,
        "an ended connection's put: " + put.error());
    final Call query = new Call(43, ended);
    check(query.run() == 0 && query.lp[0] == 0, "an ended connection answered its query");
  }

  public static void main(String[] args) throws Exception {
    refusals();
    themes();
    conversations();
    System.out.println("java messaging done");
  }
}
