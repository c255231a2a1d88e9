import com.orvane.vela.pyl.VelaContext;
import com.orvane.vela.pyl.VelaError;
import com.orvane.vela.pyl.VelaThemeInfo;
import java.nio.charset.StandardCharsets;
import java.util.Arrays;
import java.util.concurrent.atomic.AtomicReference;

/**
 * A Java client and a Java business element over the real core: 100 requests through nativeOper,
 * gets into small and library arrays, a security block of op 39 at initialisation, and the theme
 * natives on a live theme.
 */
public final class MessagingTest {
  private static final int REQUESTS = 100;
  private static final int WAIT = 0x08, ANY_THEME = 0x20, USE_THEME = 0x10, CLOSE_THEME = 0x80;

  private MessagingTest() {}

  public static void main(String[] args) throws Exception {
    AtomicReference<String> serverFailure = new AtomicReference<>();
    Thread server = new Thread(() -> serve(REQUESTS + 1, serverFailure));
    server.start();

    long client = init(0, "OmClient", securityBlock());
    themes(client);
    storageQueue(client);
    textsAcross(client);
    for (int i = 0; i < REQUESTS; i++) {
      byte[] data = ("request " + i).getBytes(StandardCharsets.UTF_8);
      long theme = put(client, data);
      if (theme == 0) break;
      byte[] answer = i == 0 ? smallThenExact(client, theme) : getResponse(client, theme, -1, null);
      if (!Arrays.equals(echo(data), answer)) {
        JCheck.check(false, "answer " + i + ": " + (answer == null ? null : new String(answer, StandardCharsets.UTF_8)));
        break;
      }
    }
    server.join(120_000);
    JCheck.check(!server.isAlive(), "the server ended");
    JCheck.eq(null, serverFailure.get(), "server");
    Slots end = new Slots(2);
    end.lp[0] = client;
    JCheck.eq(0, end.run(), "terminate: " + end.error());
    JCheck.finish("MessagingTest");
  }

  static byte[] echo(byte[] data) {
    byte[] out = new byte[data.length + 3];
    out[0] = 'r';
    out[1] = 'e';
    out[2] = ':';
    System.arraycopy(data, 0, out, 3, data.length);
    return out;
  }

  private static byte[] securityBlock() {
    int[] ip = {39, 5, 3, 1, 2};
    Object[] op = {null, "fives".getBytes(), "thr".getBytes()};
    JCheck.eq(0, com.orvane.vela.pyl.raw.PylNativeConnection.nativeOper(ip, op, new long[0]), "security block");
    return (byte[]) op[1];
  }

  static long init(int code, String name, byte[] security) {
    Slots s = new Slots(code);
    s.op[0] = name;
    s.op[1] = security;
    if (s.run() != 0) {
      JCheck.check(false, "init " + name + ": " + s.error());
      return 0;
    }
    JCheck.check(s.lp[0] != 0 && (s.lp[0] >>> 32) == 0, "a 32-bit connection handle");
    return s.lp[0];
  }

  static void message(Slots s, byte[] data) {
    s.ip[5] = -2; // the profile's unit of work
    Arrays.fill(s.ip, 22, 29, -2);
    s.ip[23] = 0; // not persistent
    s.ip[24] = -1; // format by name
    s.op[7] = "OMREQ";
    s.op[5] = data;
    s.ip[33] = data.length;
    s.ip[36] = -1;
  }

  static long put(long client, byte[] data) {
    Slots s = new Slots(3);
    s.lp[0] = client;
    s.op[0] = "OmService";
    s.ip[4] = 0;
    message(s, data);
    if (s.run() != 0) {
      JCheck.check(false, "put: " + s.error());
      return 0;
    }
    JCheck.eq(24, ((byte[]) s.op[3]).length, "a new message id");
    JCheck.eq(0, commit(client), "commit the put");
    return s.lp[2];
  }

  // A get (4 a request, 6 a response) of any theme into new arrays.
  static Slots anyGet(int code, long handle, int waitMillis) {
    Slots s = new Slots(code);
    s.lp[0] = handle;
    s.ip[4] = WAIT | ANY_THEME;
    s.ip[8] = waitMillis;
    s.ip[33] = -1;
    s.ip[36] = -1;
    return s;
  }

  // The answer to a request got: "re:" and its data on its theme, committed;
  // null, or the failure.
  static String answer(long server, Slots request) {
    byte[] data = request.op[5] == null ? new byte[0] : (byte[]) request.op[5];
    Slots put = new Slots(5);
    put.lp[0] = server;
    put.lp[2] = request.lp[2];
    message(put, echo(data));
    if (put.run() != 0) return put.error();
    return commit(server) == 0 ? null : "commit";
  }

  // Persistent, so it waits in the queue manager's database.
  static long putPersistent(long client, byte[] data) {
    Slots s = new Slots(3);
    s.lp[0] = client;
    s.op[0] = "OmService";
    MessagingTest.message(s, data);
    s.ip[23] = 1;
    if (s.run() != 0) {
      JCheck.check(false, "put: " + s.error());
      return 0;
    }
    JCheck.eq(0, MessagingTest.commit(client), "commit the put");
    return s.lp[2];
  }

  // The profile's unit of work ends with a commit (operation 7).
  static int commit(long handle) {
    Slots s = new Slots(7);
    s.lp[0] = handle;
    s.ip[5] = 1;
    return s.run();
  }

  // Operation 8 undoes the profile's unit of work.
  static int rollback(long handle) {
    Slots s = new Slots(8);
    s.lp[0] = handle;
    s.ip[5] = 1;
    return s.run();
  }

  static byte[] getResponse(long client, long theme, int length, byte[] into) {
    Slots s = new Slots(6);
    s.lp[0] = client;
    s.lp[2] = theme;
    s.ip[4] = WAIT | USE_THEME | CLOSE_THEME;
    s.ip[8] = 20_000;
    s.ip[33] = length;
    s.ip[36] = -1;
    s.op[5] = into;
    if (s.run() != 0 || commit(client) != 0) {
      JCheck.check(false, "get response: " + s.error());
      return null;
    }
    return (byte[]) s.op[5];
  }

  // A get into 2 bytes is refused with the lengths needed; one with ip[33]
  // -1 gets new arrays of exactly those lengths.
  private static byte[] smallThenExact(long client, long theme) {
    Slots small = new Slots(6);
    small.lp[0] = client;
    small.lp[2] = theme;
    small.ip[4] = WAIT | USE_THEME;
    small.ip[8] = 20_000;
    small.ip[33] = 2;
    small.ip[36] = -1;
    small.op[5] = new byte[2];
    JCheck.eq(1, small.run(), "a get into 2 bytes");
    int needed = small.ip[33];
    // The core reports what the whole message needs, trailers included.
    JCheck.check(needed >= "re:request 0".length(), "the length needed: " + needed);
    JCheck.check(small.returnCode() != 0, "an error in the slots: " + small.error());
    Slots exact = new Slots(6);
    exact.lp[0] = client;
    exact.lp[2] = theme;
    exact.ip[4] = WAIT | USE_THEME | CLOSE_THEME;
    exact.ip[8] = 20_000;
    exact.ip[33] = -1;
    exact.ip[36] = -1;
    if (exact.run() != 0 || commit(client) != 0) {
      JCheck.check(false, "library get: " + exact.error());
      return null;
    }
    JCheck.eq(exact.ip[33], ((byte[]) exact.op[5]).length, "an array of exactly the message length");
    JCheck.eq(exact.ip[36], ((byte[]) exact.op[6]).length, "an array of exactly the tag length");
    return (byte[]) exact.op[5];
  }

  // Store "abc", a get into 2 bytes learns 3, a get into 3 takes it.
  private static void storageQueue(long client) {
    Slots open = new Slots(13);
    open.lp[0] = client;
    open.op[0] = "JKEEP";
    open.ip[4] = 3; // input and output
    if (open.run() != 0) {
      JCheck.check(false, "open storage queue: " + open.error());
      return;
    }
    long queue = open.lp[1];
    Slots store = new Slots(16);
    store.lp[0] = client;
    store.lp[1] = queue;
    message(store, "abc".getBytes(StandardCharsets.UTF_8));
    store.ip[5] = 0;
    store.ip[28] = 1;
    JCheck.eq(0, store.run(), "store: " + store.error());
    // The store is part of the client's unit of work.
    JCheck.eq(0, commit(client), "commit the store");
    Slots small = retrieve(client, queue, 2);
    JCheck.eq(1, small.run(), "a retrieve into 2 bytes");
    JCheck.eq(21, small.returnCode(), "buffer too small");
    JCheck.eq(3, small.ip[33], "the length needed");
    Slots whole = retrieve(client, queue, 3);
    JCheck.eq(0, whole.run(), "a retrieve into 3 bytes: " + whole.error());
    JCheck.eq("abc", new String((byte[]) whole.op[5], StandardCharsets.UTF_8), "the stored data");
    // The core keeps a stored message's encoding complemented; the native
    // complements it back, so Java reads the encoding it stored.
    JCheck.eq(1, whole.ip[28], "the stored encoding");
    JCheck.eq(0, commit(client), "commit the retrieve");
    Slots close = new Slots(14);
    close.lp[0] = client;
    close.lp[1] = queue;
    JCheck.eq(0, close.run(), "close: " + close.error());
    JCheck.eq(0L, close.lp[1], "the closed handle written back 0");
    closedQueue(client, queue);
    Slots delete = new Slots(17);
    delete.lp[0] = client;
    delete.op[0] = "JKEEP";
    JCheck.eq(0, delete.run(), "delete: " + delete.error());
  }

  // A closed storage queue handle, or the 0 its close wrote back, is not a
  // route any more: closing it again, storing to it and retrieving from it
  // fail as an invalid route, before anything is sent or taken.
  private static void closedQueue(long client, long closed) {
    for (long handle : new long[] {closed, 0}) {
      Slots close = new Slots(14);
      Slots store = new Slots(16);
      message(store, "x".getBytes(StandardCharsets.UTF_8));
      store.ip[5] = 0;
      Slots[] uses = {close, store, retrieve(client, handle, 4)};
      for (Slots use : uses) {
        use.lp[0] = client;
        use.lp[1] = handle;
        String what = "operation " + use.ip[0] + " on handle " + handle;
        JCheck.eq(1, use.run(), what);
        JCheck.eq(3, use.returnCode(), what + ": " + use.error());
        JCheck.eq(1, use.ip[50], what + ": the position");
        JCheck.check(String.valueOf(use.op[8]).startsWith("Data(Invalid Route structure)"),
            what + ": " + use.op[8]);
      }
    }
  }

  // Strings that are not ASCII cross a live connection both ways: a queue
  // name, format names stored and read back (a character outside the BMP,
  // a NUL, a cut on a character boundary), and a name in an error's texts.
  private static void textsAcross(long client) {
    String queueName = "JQ\u00e9\u20ac";
    Slots open = new Slots(13);
    open.lp[0] = client;
    open.op[0] = queueName;
    open.ip[4] = 3;
    if (open.run() != 0) {
      JCheck.check(false, "open " + queueName + ": " + open.error());
      return;
    }
    String[][] formats = {
      {"F\u00e9\u20ac\uD83D\uDE00", "F\u00e9\u20ac\uD83D\uDE00"},
      {"A\u0000B", "A\u0000B"},
      {"N".repeat(130) + "\u00e9", "N".repeat(130)},
    };
    for (String[] format : formats) {
      Slots store = new Slots(16);
      store.lp[0] = client;
      store.lp[1] = open.lp[1];
      message(store, format[0].getBytes(StandardCharsets.UTF_8));
      store.op[7] = format[0];
      store.ip[4] = CLOSE_THEME;
      store.ip[5] = 0;
      JCheck.eq(0, store.run(), "store " + format[1] + ": " + store.error());
      JCheck.eq(0, commit(client), "commit the store");
      Slots got = retrieve(client, open.lp[1], 1024);
      got.ip[4] |= CLOSE_THEME;
      got.op[5] = null;
      got.ip[33] = -1;
      JCheck.eq(0, got.run(), "retrieve " + format[1] + ": " + got.error());
      JCheck.eq(format[1], got.op[7], "the format name read back");
      JCheck.eq(format[0], new String((byte[]) got.op[5], StandardCharsets.UTF_8), "the data");
      JCheck.eq(0, commit(client), "commit the retrieve");
    }
    Slots close = new Slots(14);
    close.lp[0] = client;
    close.lp[1] = open.lp[1];
    JCheck.eq(0, close.run(), "close: " + close.error());
    Slots delete = new Slots(17);
    delete.lp[0] = client;
    delete.op[0] = queueName;
    JCheck.eq(0, delete.run(), "delete: " + delete.error());
    String unknown = "\u00c9l\u00e9ment\u20ac";
    Slots init = new Slots(0);
    init.op[0] = unknown;
    JCheck.eq(1, init.run(), "an unknown element");
    JCheck.eq(62, init.returnCode(), "unknown client");
    JCheck.check(((String) init.op[8]).contains(unknown), "the name in the location: " + init.op[8]);
    JCheck.check(((String) init.op[10]).contains(unknown), "the name in the text: " + init.op[10]);
  }

  private static Slots retrieve(long client, long queue, int size) {
    Slots s = new Slots(15);
    s.lp[0] = client;
    s.lp[1] = queue;
    s.ip[4] = ANY_THEME;
    s.ip[8] = 0;
    s.ip[33] = size;
    s.ip[36] = -1;
    s.op[5] = new byte[size];
    return s;
  }

  private static void themes(long client) {
    long theme = put(client, "theme".getBytes(StandardCharsets.UTF_8));
    VelaThemeInfo info = VelaContext.jniQueryTheme(client, theme, true);
    JCheck.check(info != null, "a live query");
    if (info == null) return;
    JCheck.eq(24, info.getThemeId().length, "a 24-byte theme id");
    JCheck.eq(0L, VelaContext.jniBuildTheme(client, theme, null, 0, true, true), "close and no info: nothing");
    long copy = VelaContext.jniCopyTheme(client, theme);
    JCheck.check(copy != 0 && copy != theme, "a copy");
    info.setRetryCount(5);
    long rebuilt = VelaContext.jniBuildTheme(client, theme, info, 0x02, true, true);
    JCheck.check(rebuilt != 0 && rebuilt != theme, "a new theme");
    JCheck.eq(5, VelaContext.jniQueryTheme(client, rebuilt, true).getRetryCount(), "retry 5");
    VelaError closed = null;
    try {
      VelaContext.jniQueryTheme(client, theme, true);
    } catch (VelaError e) {
      closed = e;
    }
    JCheck.check(closed != null, "the old theme was closed");
    if (closed != null) JCheck.eq(4, closed.getReturnCode(), "invalid theme");
    VelaContext.jniSetBusFlow(client, "OrderFlow", "Create");
    // A message without trailers interprets as itself: no parts.
    com.orvane.vela.pyl.VelaMessageInfo plain = VelaContext.jniInterpretMsg(client, 0, 1, -2, 0, -1,
        -2, -2, -2, -2, new byte[30], new byte[10], 0, "plain".getBytes(StandardCharsets.UTF_8),
        new byte[0], 0, 0L, 0, 0, "OMREQ", null, null);
    JCheck.check(plain != null && plain.message == null && plain.workflow == null
        && plain.theme == 0, "a plain message has no parts");
    // Null and empty ids are zero-filled ids to the core.
    for (byte[] id : new byte[][] {null, new byte[0]}) {
      com.orvane.vela.pyl.VelaMessageInfo noIds = VelaContext.jniInterpretMsg(client, 0, 1, -2, 0,
          -1, -2, -2, -2, -2, id, id, 0, "plain".getBytes(StandardCharsets.UTF_8), new byte[0], 0,
          0L, 0, 0, "OMREQ", null, null);
      JCheck.check(noIds != null && noIds.message == null, "ids " + Arrays.toString(id));
      VelaThemeInfo idless = new VelaThemeInfo();
      idless.setThemeId(id);
      long built = VelaContext.jniBuildTheme(client, copy, idless, 0x01, false, true);
      JCheck.check(built != 0 && built != copy, "a build with theme id " + Arrays.toString(id));
      Slots close = new Slots(11);
      close.lp[0] = client;
      close.lp[2] = built;
      JCheck.eq(0, close.run(), "close the build");
    }
    longWorkflow(client, copy);
    refusedBuilds(client, copy);
    long merged = 0;
    try {
      merged = VelaContext.jniMergeEteInfo(client, copy, info.getEteData(), false);
    } catch (VelaError e) {
      JCheck.check(false, "merge: " + e.getMessage());
    }
    JCheck.check(merged != 0 && merged != copy, "an end-to-end merge gives a new theme");
    for (long h : new long[] {copy, rebuilt, merged}) {
      Slots close = new Slots(11);
      close.lp[0] = client;
      close.lp[2] = h;
      JCheck.eq(0, close.run(), "close");
    }
  }

  // Builds refused after their first step, by a getter of the info that throws
  // and by the core: the failure reaches the caller and the copy the build
  // made first is closed. The core hands the slot of the handle it freed last
  // out first, so a copy made next takes the slot of one made before the
  // build only when the build's own copy went.
  private static void refusedBuilds(long client, long theme) {
    VelaThemeInfo throwing = new VelaThemeInfo() {
      @Override
      public int getRetryCount() {
        throw new IllegalStateException("no retry count");
      }
    };
    VelaThemeInfo badEte = new VelaThemeInfo();
    badEte.setEteData(new byte[] {1, 2, 3});
    Object[][] cases = {{"a throwing getter", throwing, 0x02}, {"refused end-to-end data", badEte, 0x08}};
    for (Object[] c : cases) {
      long before = VelaContext.jniCopyTheme(client, theme);
      closeTheme(client, before);
      Throwable thrown = null;
      long built = 0;
      try {
        built = VelaContext.jniBuildTheme(client, theme, (VelaThemeInfo) c[1], (Integer) c[2], false, true);
      } catch (IllegalStateException | VelaError e) {
        thrown = e;
      }
      JCheck.check(thrown != null && built == 0, c[0] + ": refused, " + thrown);
      if (c[1] == throwing) {
        JCheck.check(thrown instanceof IllegalStateException && "no retry count".equals(thrown.getMessage()),
            c[0] + ": the getter's own exception reaches the caller");
      }
      long after = VelaContext.jniCopyTheme(client, theme);
      JCheck.eq(slotOf(before), slotOf(after), c[0] + ": the build's copy was closed");
      closeTheme(client, after);
    }
  }

  static long slotOf(long handle) {
    return (handle ^ 0x5C3A96E5L) & 0xFFFFFL;
  }

  static void closeTheme(long client, long theme) {
    Slots close = new Slots(11);
    close.lp[0] = client;
    close.lp[2] = theme;
    JCheck.eq(0, close.run(), "close " + theme);
  }

  // A workflow of many routes built into a theme and read back: each route is
  // marshalled in both directions (the JVM's check of local references
  // watches both).
  private static void longWorkflow(long client, long theme) {
    final int routes = 2000;
    java.util.LinkedList<Object> list = new java.util.LinkedList<>();
    for (int i = 0; i < routes; i++) {
      list.add(new com.orvane.vela.pyl.VelaRoute(1, "Q" + i + "@OMQM@OMNET@MQSeries", "E" + i, "C" + i, 0, "1208", "S" + i,
          "F" + i, "O" + i));
    }
    VelaThemeInfo withRoutes = new VelaThemeInfo();
    withRoutes.setWorkflow(new com.orvane.vela.pyl.VelaWorkflow(
        new com.orvane.vela.pyl.VelaWorkflowService("Svc", "Comp", "Audit", null, null, null), list));
    long built = VelaContext.jniBuildTheme(client, theme, withRoutes, 0x04, false, true);
    JCheck.check(built != 0 && built != theme, "a theme with a long workflow");
    if (built == 0) return;
    VelaThemeInfo read = VelaContext.jniQueryTheme(client, built, true);
    JCheck.check(read != null && read.getWorkflow() != null, "the long workflow read back");
    if (read != null && read.getWorkflow() != null) {
      java.util.LinkedList<Object> back = read.getWorkflow().getRoutes();
      JCheck.eq(routes, back.size(), "routes read back");
      JCheck.eq("Q1999@OMQM@OMNET@MQSeries",
          ((com.orvane.vela.pyl.VelaRoute) back.getLast()).getTargetQueue(), "the last route");
    }
    Slots close = new Slots(11);
    close.lp[0] = client;
    close.lp[2] = built;
    JCheck.eq(0, close.run(), "close the long workflow's theme");
  }

  // The get has already taken the trailers off: the interpretation finds a
  // plain message and builds no theme; the data arrived in a new array.
  private static boolean interpreted(Slots get, AtomicReference<String> failure) {
    String data = get.op[5] == null ? null : new String((byte[]) get.op[5], StandardCharsets.UTF_8);
    if (get.ip[54] != 0 || get.ip[2] != 0 || !"theme".equals(data)) {
      failure.set("interpretation: status " + get.ip[54] + ", theme " + get.ip[2] + ", data " + data);
      return false;
    }
    return true;
  }

  private static void serve(int count, AtomicReference<String> failure) {
    long server = init(1, "OmServer", null);
    if (server == 0) {
      failure.set("no server connection");
      return;
    }
    for (int i = 0; i < count; i++) {
      // The first request (the theme test's, whose answer nobody reads) is
      // got and interpreted in one operation (23).
      boolean interpret = i == 0;
      Slots get = anyGet(interpret ? 23 : 4, server, 20_000);
      get.ip[56] = 1; // a theme from the trailers
      if (get.run() != 0) {
        failure.set("get request " + i + ": " + get.error());
        return;
      }
      if (interpret) {
        if (!interpreted(get, failure)) return;
        continue;
      }
      String refused = answer(server, get);
      if (refused != null) {
        failure.set("put response " + i + ": " + refused);
        return;
      }
    }
    Slots end = new Slots(2);
    end.lp[0] = server;
    if (end.run() != 0) failure.set("terminate: " + end.error());
  }
}
