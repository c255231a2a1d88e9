import com.orvane.vela.pyl.VelaContext;
import com.orvane.vela.pyl.VelaError;
import com.orvane.vela.pyl.VelaThemeInfo;
import com.orvane.vela.pyl.raw.PylNativeConnection;
import java.nio.charset.StandardCharsets;

/**
 * The raw operations the round trip does not use, over the real core: rollback, the
 * publish/subscribe family, exceptions, error reports, alerts and system logs, the directory's
 * look-up, items, modification count, update and delete, and the workflow insert.
 */
public final class OperationsTest {
  private static final int WAIT = 0x08, ANY_THEME = 0x20, ALLOW_NATIVE = 0x2000;

  private OperationsTest() {}

  public static void main(String[] args) {
    long client = MessagingTest.init(0, "OmClient", null);
    long server = MessagingTest.init(1, "OmServer", null);
    if (client == 0 || server == 0) JCheck.finish("OperationsTest");
    rollback(client, server);
    publishSubscribe(client);
    exception(client, server);
    logs(client);
    directory(client);
    insertWorkflow(client, server);
    for (long h : new long[] {client, server}) {
      Slots end = new Slots(2);
      end.lp[0] = h;
      JCheck.eq(0, end.run(), "terminate: " + end.error());
    }
    JCheck.finish("OperationsTest");
  }

  private static Slots request(long client, int code, String subject, byte[] data) {
    return request(client, "OmService", code, subject, data);
  }

  private static Slots request(long client, String service, int code, String subject, byte[] data) {
    Slots s = new Slots(code);
    s.lp[0] = client;
    s.op[0] = service;
    MessagingTest.message(s, data);
    s.ip[5] = 1; // local unit of work
    s.op[29] = subject;
    return s;
  }

  // The next request the server finds, or null; its theme is closed.
  private static Slots nextRequest(long server, int code, int waitMillis) {
    Slots get = openRequest(server, code, waitMillis);
    if (get != null) closeTheme(server, get.lp[2]);
    return get;
  }

  // The next request with its theme still open, or null (its error shown
  // when one was awaited).
  private static Slots openRequest(long server, int code, int waitMillis) {
    return openRequest(server, code, waitMillis, 0);
  }

  private static Slots openRequest(long server, int code, int waitMillis, int moreOptions) {
    Slots get = new Slots(code);
    get.lp[0] = server;
    get.ip[4] = WAIT | ANY_THEME | moreOptions;
    get.ip[8] = waitMillis;
    get.ip[33] = -1;
    get.ip[36] = -1;
    get.ip[56] = 1;
    if (get.run() != 0) {
      if (waitMillis > 0) System.out.println("get " + code + ": " + get.error() + " / " + get.op[11]);
      return null;
    }
    MessagingTest.commit(server);
    return get;
  }

  // A committed request of the client as the server got it, its theme
  // open; null (and a failed check) when it does not arrive.
  private static Slots delivered(long client, long server, String data) {
    Slots put = request(client, 3, null, data.getBytes(StandardCharsets.UTF_8));
    JCheck.eq(0, put.run(), "put " + data + ": " + put.error());
    JCheck.eq(0, MessagingTest.commit(client), "commit " + data);
    closeTheme(client, put.lp[2]);
    Slots got = openRequest(server, 4, 20_000);
    JCheck.check(got != null, "the request " + data + " arrives");
    return got;
  }

  private static void closeTheme(long handle, long theme) {
    Slots close = new Slots(11);
    close.lp[0] = handle;
    close.lp[2] = theme;
    close.run();
  }

  // A rolled-back put never reaches the server; a committed one does.
  private static void rollback(long client, long server) {
    Slots put = request(client, 3, null, "undone".getBytes(StandardCharsets.UTF_8));
    JCheck.eq(0, put.run(), "put: " + put.error());
    Slots back = new Slots(8);
    back.lp[0] = client;
    back.ip[5] = 1;
    JCheck.eq(0, back.run(), "rollback: " + back.error());
    closeTheme(client, put.lp[2]);
    JCheck.eq(null, nextRequest(server, 4, 0), "no request after the rollback");
    Slots again = request(client, 3, null, "kept".getBytes(StandardCharsets.UTF_8));
    JCheck.eq(0, again.run(), "second put: " + again.error());
    JCheck.eq(0, MessagingTest.commit(client), "commit");
    closeTheme(client, again.lp[2]);
    Slots got = nextRequest(server, 4, 20_000);
    JCheck.check(got != null, "the committed request arrives");
    if (got != null) JCheck.eq("kept", new String((byte[]) got.op[5], StandardCharsets.UTF_8), "its data");
    Slots wrongHandle = new Slots(8);
    wrongHandle.lp[0] = 0x4444;
    wrongHandle.ip[5] = 1;
    JCheck.eq(1, wrongHandle.run(), "rollback of no connection");
    JCheck.check(wrongHandle.returnCode() != 0, "its error: " + wrongHandle.error());
  }

  // A request of the publish/subscribe family to the native server; no data
  // leaves the data slot without an array.
  private static Slots pubSubRequest(long client, int code, String subject, String data) {
    byte[] bytes = data == null ? new byte[0] : data.getBytes(StandardCharsets.UTF_8);
    Slots put = request(client, "OmPubSub", code, subject, bytes);
    if (data == null) put.ip[33] = -1;
    return put;
  }

  // The publish/subscribe family: each operation's option word and subject
  // list pass the core's checks (unsubscribe all with no subject) and the
  // request reaches the native server of the test directory with its
  // subject, a publication with its data; a wrong list or data with
  // anything but a publish is refused by the checks.
  private static void publishSubscribe(long client) {
    long broker = MessagingTest.init(1, "OmBroker", null);
    JCheck.check(broker != 0, "the native server connects");
    if (broker == 0) return;
    Object[][] delivered = {
      {25, "orders/new", null}, {24, "orders/new", "published"}, {26, "orders/new", null},
      {44, "orders/old", null}, {45, "orders/all", null}, {46, null, null},
    };
    for (Object[] c : delivered) {
      int code = (Integer) c[0];
      String what = "operation " + code + " subject " + c[1];
      Slots put = pubSubRequest(client, code, (String) c[1], (String) c[2]);
      JCheck.eq(0, put.run(), what + ": " + put.error() + " / " + put.op[8]);
      JCheck.eq(0, MessagingTest.commit(client), "commit " + what);
      closeTheme(client, put.lp[2]);
      Slots got = openRequest(broker, 4, 20_000, ALLOW_NATIVE);
      JCheck.check(got != null, what + " reaches the native server");
      if (got == null) continue;
      closeTheme(broker, got.lp[2]);
      JCheck.eq(c[1] == null ? "" : c[1], got.op[29], what + ": the subject it arrives with");
      byte[] arrived = got.op[5] == null ? new byte[0] : (byte[]) got.op[5];
      JCheck.eq(c[2] == null ? "" : c[2], new String(arrived, StandardCharsets.UTF_8),
          what + ": the data it arrives with");
    }
    final int options = 140, subjectError = 141;
    Object[][] refused = {
      {26, "orders/new", "data", options}, {45, "orders/new", "data", options},
      {25, "", null, subjectError},
    };
    for (Object[] c : refused) {
      int code = (Integer) c[0];
      String what = "operation " + code + " subject " + c[1] + " data " + c[2];
      Slots put = pubSubRequest(client, code, (String) c[1], (String) c[2]);
      put.lp[2] = 0;
      JCheck.eq(1, put.run(), what);
      JCheck.eq(c[3], put.returnCode(), what + ": " + put.error());
      JCheck.eq(0L, put.lp[2], what + " wrote no theme");
    }
    Slots end = new Slots(2);
    end.lp[0] = broker;
    JCheck.eq(0, end.run(), "terminate the native server: " + end.error());
  }

  // An exception with user data reaches the service, whose get-and-interpret
  // (23) gives the user data back; the server reports a failing request as
  // an error (20).
  private static void exception(long client, long server) {
    Slots put = request(client, 19, null, "failed order".getBytes(StandardCharsets.UTF_8));
    put.ip[11] = 0x10; // user data
    put.op[15] = "user bytes".getBytes(StandardCharsets.UTF_8);
    put.ip[14] = 10;
    JCheck.eq(0, put.run(), "put exception: " + put.error());
    JCheck.eq(0, MessagingTest.commit(client), "commit the exception");
    closeTheme(client, put.lp[2]);
    Slots got = nextRequest(server, 23, 20_000);
    JCheck.check(got != null, "the exception arrives");
    if (got == null) return;
    JCheck.check((got.ip[54] & 4) != 0, "interpreted as an exception: status " + got.ip[54]);
    JCheck.check((got.ip[11] & 0x10) != 0, "its user-data flag: " + got.ip[11]);
    JCheck.eq("user bytes", got.op[15] == null ? null : new String((byte[]) got.op[15], StandardCharsets.UTF_8),
        "its user data");
    JCheck.eq(10, got.ip[14], "its user-data length");

    // The server reports a request it cannot handle, on the request's theme.
    Slots bad = delivered(client, server, "bad order");
    if (bad == null) return;
    Slots report = new Slots(20);
    report.lp[0] = server;
    report.lp[2] = bad.lp[2];
    report.op[14] = "OMERRORS";
    report.ip[21] = bad.ip[21];
    report.ip[33] = 5;
    report.op[5] = "error".getBytes(StandardCharsets.UTF_8);
    report.ip[36] = 0;
    report.ip[5] = 1;
    report.ip[11] = 0;
    int result = report.run();
    JCheck.eq(0, result, "report error: " + report.error());
    if (result == 0) JCheck.eq("error", new String((byte[]) report.op[5], StandardCharsets.UTF_8), "the message written back");
    MessagingTest.commit(server);
    closeTheme(server, report.lp[2]);
    // Object arrays that cannot take the message back: refused as a broken
    // contract before the report is made.
    for (Object[] op : new Object[][] {new String[48], new byte[48][], new Object[30]}) {
      Slots typed = new Slots(20);
      typed.lp[0] = server;
      typed.ip[33] = 0;
      typed.ip[36] = 0;
      typed.ip[11] = 0;
      op[14] = op instanceof byte[][] ? null : "OMERRORS";
      VelaError thrown = null;
      try {
        PylNativeConnection.nativeOper(typed.ip, op, typed.lp);
      } catch (VelaError e) {
        thrown = e;
      }
      JCheck.check(thrown != null && thrown.getMessage().startsWith("pyljni assertion : '"),
          "a report into " + op.getClass().getSimpleName() + "[" + op.length + "]: " + thrown);
    }
    // Lengths beyond their arrays are refused before the core is called.
    Slots beyond = new Slots(20);
    beyond.lp[0] = server;
    beyond.ip[11] = 0x10;
    beyond.op[15] = new byte[2];
    beyond.ip[14] = 3;
    JCheck.eq(1, beyond.run(), "report with user data beyond its array");
    JCheck.check(String.valueOf(beyond.op[8]).contains("ip[14]"), "location names the slot: " + beyond.op[8]);
  }

  // Alert (22) and system log (47), each with data of ip[57] bytes.
  private static void logs(long client) {
    for (int code : new int[] {22, 47}) {
      Slots log = new Slots(code);
      log.lp[0] = client;
      log.ip[58] = 1;
      log.ip[59] = 0;
      log.op[26] = "operation " + code;
      log.op[25] = "abcdef".getBytes(StandardCharsets.UTF_8);
      log.ip[57] = 4;
      JCheck.eq(0, log.run(), "log " + code + ": " + log.error());
      log.ip[57] = 7;
      JCheck.eq(1, log.run(), "log " + code + " length beyond its array");
    }
    Slots noConnection = new Slots(22);
    noConnection.lp[0] = 0x4444;
    noConnection.op[26] = "to nobody";
    JCheck.eq(1, noConnection.run(), "alert without a connection");
  }

  private static Slots dir(int code, long client) {
    Slots s = new Slots(code);
    s.lp[0] = client;
    return s;
  }

  private static int lastModCount;

  private static int lookup(long client, String name) {
    Slots find = dir(27, client);
    find.ip[62] = 0;
    find.op[31] = "dc=Client,dc=Vela,o=demo";
    find.ip[63] = 2; // subtree
    find.op[32] = name;
    final int found = find.run();
    lastModCount = find.ip[65];
    if (found != 0) {
      JCheck.check(false, "look-up " + name + ": " + find.error());
      return -1;
    }
    return find.ip[64];
  }

  // An item built by 37 and 38 is stored (35, must not exist), found by a
  // subtree look-up (27), read back (28, 29, 32), refused a second time,
  // and deleted (36); the modification count (34) moves with the store.
  private static void directory(long client) {
    final String dn = "cn=JItem,dc=Client,dc=Vela,o=demo";
    Slots count = dir(34, client);
    JCheck.eq(0, count.run(), "modification count: " + count.error());
    int before = count.ip[65];
    JCheck.eq(0, lookup(client, "cn=JItem"), "not there yet");
    Slots item = dir(37, client);
    item.op[34] = dn;
    JCheck.eq(0, item.run(), "set the DN");
    for (String[] pair : new String[][] {{"objectclass", "Client"}, {"cn", "JItem"}, {"subnet", "OMNET@MQSeries"}}) {
      item.ip[0] = 38;
      item.op[35] = pair[0];
      item.op[36] = pair[1];
      JCheck.eq(0, item.run(), "add " + pair[0]);
    }
    Slots store = dir(35, client);
    store.ip[62] = 2; // must not exist
    store.op[33] = item.op[33];
    store.ip[66] = item.ip[66];
    JCheck.eq(0, store.run(), "store: " + store.error());
    JCheck.eq(1, store.run(), "a second store of an item that must not exist");
    JCheck.check(store.returnCode() != 0, "its error: " + store.error());
    JCheck.eq(0, count.run(), "modification count after the store");
    JCheck.check(count.ip[65] >= before, "the count never goes back: " + before + " -> " + count.ip[65]);

    JCheck.eq(1, lookup(client, "cn=JItem"), "one match");
    JCheck.eq(count.ip[65], lastModCount, "the look-up's modification count");
    Slots get = dir(28, client);
    get.ip[67] = 0;
    JCheck.eq(0, get.run(), "get item 0: " + get.error());
    JCheck.eq(get.ip[66], get.op[33] == null ? -1 : ((byte[]) get.op[33]).length, "an array of the item's length");
    get.ip[0] = 29;
    JCheck.eq(0, get.run(), "its DN");
    JCheck.check(dn.equalsIgnoreCase(String.valueOf(get.op[34])), "the DN: " + get.op[34]);
    get.ip[0] = 32;
    get.op[35] = "subnet";
    get.ip[67] = 0;
    JCheck.eq(0, get.run(), "its subnet");
    JCheck.eq("OMNET@MQSeries", get.op[36], "the value");
    Slots missing = dir(28, client);
    missing.ip[67] = 1;
    JCheck.eq(1, missing.run(), "no item 1");

    Slots delete = dir(36, client);
    delete.ip[62] = 1; // must exist
    delete.op[33] = get.op[33];
    delete.ip[66] = get.ip[66];
    JCheck.eq(0, delete.run(), "delete: " + delete.error());
    JCheck.eq(0, lookup(client, "cn=JItem"), "gone");
    JCheck.eq(1, delete.run(), "a second delete of an item that must exist");
  }

  // Insert (8) and replace (16) of a workflow service on the theme of a
  // request the server got: each gives a new theme whose workflow names
  // the service; with close the old theme is gone.
  private static void insertWorkflow(long client, long server) {
    Slots got = delivered(client, server, "workflow");
    if (got == null) return;
    long theme = got.lp[2];
    for (boolean replace : new boolean[] {false, true}) {
      long inserted = 0;
      TraceProbe.start("DETAIL");
      try {
        inserted = VelaContext.jniInsertWorkflow(server, theme, "OmService", false, replace);
      } catch (VelaError e) {
        JCheck.check(false, "insert (replace " + replace + "): " + e.getMessage());
      }
      java.util.List<String> lines = java.util.Arrays.asList(TraceProbe.stop());
      String args = String.format("Args - hPyl=%x hTheme=%x options=%x length=144", server, theme, replace ? 16 : 8);
      JCheck.check(lines.stream().anyMatch(l -> l.contains(args)), "the build's argument line " + args);
      JCheck.check(lines.stream().anyMatch(l -> l.contains("build data (144 bytes)")), "the service record dumped");
      JCheck.check(inserted != 0 && inserted != theme, "a new theme (replace " + replace + ")");
      if (inserted == 0) continue;
      VelaThemeInfo info = VelaContext.jniQueryTheme(server, inserted, false);
      JCheck.check(info.getWorkflow() != null, "a workflow (replace " + replace + ")");
      if (info.getWorkflow() != null)
        JCheck.eq("OmService", info.getWorkflow().getWorkflowService().getService(),
            "its service (replace " + replace + ")");
      closeTheme(server, inserted);
    }
    long closing = 0;
    try {
      closing = VelaContext.jniInsertWorkflow(server, theme, "OmService", true, false);
    } catch (VelaError e) {
      JCheck.check(false, "insert and close: " + e.getMessage());
    }
    JCheck.check(closing != 0, "an insert that closes the theme");
    VelaError refused = null;
    try {
      VelaContext.jniInsertWorkflow(server, theme, "OmService", false, false);
    } catch (VelaError e) {
      refused = e;
    }
    JCheck.check(refused != null, "an insert on the closed theme throws");
    if (refused != null) JCheck.eq(4, refused.getReturnCode(), "invalid theme");
    closeTheme(server, closing);
  }
}
