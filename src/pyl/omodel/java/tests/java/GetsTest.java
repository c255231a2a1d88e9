import com.orvane.vela.pyl.VelaError;
import com.orvane.vela.pyl.raw.PylNativeConnection;
import java.nio.charset.StandardCharsets;
import java.util.Arrays;

/**
 * Gets whose later step fails, each followed by the commit of a caller that goes on: a message the
 * caller cannot take whole stays on its queue with the length to retry with, and one already taken
 * comes back in the slots. What waits on the queue is read from the queue manager's database by the
 * probe.
 */
public final class GetsTest {
  private static final int ANY_THEME = 0x20;
  private static final int INVALID_TRAILER = 25;
  private static final String QUEUE = "OM.REQUESTS";
  private static final int MAIN_TRAILER = 36;
  private static final int NO_MESSAGE = 20;
  private static final int FROM_PROFILE = 0x40000000;

  public static void main(String[] args) {
    long client = MessagingTest.init(0, "OmClient", null);
    long server = MessagingTest.init(1, "OmServer", null);
    if (client != 0 && server != 0) {
      arraysTooSmall(client, server);
      slotsTooFew(client, server);
      libraryBuffersOfTheProfile(client, server);
      interpretationRefused(client, server);
      keptByTheErrorProfile(client);
    }
    for (long handle : new long[] {client, server}) {
      Slots end = new Slots(2);
      end.lp[0] = handle;
      JCheck.eq(0, end.run(), "terminate: " + end.error());
    }
    JCheck.finish("GetsTest");
  }

  // One byte short, with and without interpretation: refused with the
  // length to retry with (data and trailers, as the queue holds it), the
  // message still waits and a get of that size takes it.
  private static void arraysTooSmall(long client, long server) {
    byte[] data = "one byte short".getBytes(StandardCharsets.UTF_8);
    for (int code : new int[] {4, 23}) {
      String name = "code " + code;
      putRequest(client, data);
      Slots small = request(code, server, data.length - 1);
      JCheck.eq(1, small.run(), name + ": a get into one byte less");
      JCheck.eq(21, small.returnCode(), name + ": buffer too small: " + small.error());
      JCheck.check(small.ip[33] >= data.length, name + ": the length to retry with: " + small.ip[33]);
      goesOn(server);
      Slots retry = request(code, server, small.ip[33]);
      JCheck.eq(0, retry.run(), name + ": a get of that length: " + retry.error());
      JCheck.eq(data.length, retry.ip[33], name + ": the message's length");
      JCheck.check(startsWith((byte[]) retry.op[5], data), name + ": the whole message");
      nothingWaits(server, name);
    }
  }

  // Object arrays the get cannot fill: one slot short of the message's
  // name, or typed so that they refuse the byte arrays or the strings it
  // writes. The contract is broken before the message is taken, so it stays
  // for a sound get.
  private static void slotsTooFew(long client, long server) {
    byte[] data = "too few slots".getBytes(StandardCharsets.UTF_8);
    String[] shapes = {"one slot short", "a String[]", "a byte[][]"};
    for (int code : new int[] {4, 23}) {
      for (String shape : shapes) {
        String name = "code " + code + ", " + shape;
        putRequest(client, data);
        Slots get = request(code, server, -1);
        JCheck.check(thrownBy(get.ip, broken(shape, get.op), get.lp), name + ": the broken contract is thrown");
        goesOn(server);
        Slots sound = request(code, server, -1);
        JCheck.eq(0, sound.run(), name + ": a sound get: " + sound.error());
        JCheck.check(Arrays.equals(data, (byte[]) sound.op[5]), name + ": the whole message");
        nothingWaits(server, name);
      }
    }
    // A put whose new ids could not be given back is refused before it is sent.
    for (String shape : new String[] {"a String[]", "a byte[][]"}) {
      Slots put = new Slots(3);
      put.lp[0] = client;
      put.op[0] = "OmService";
      // No data, so no slot the typed array drops is missed before the check.
      MessagingTest.message(put, new byte[0]);
      put.ip[23] = 1;
      Object[] op = broken(shape, put.op);
      JCheck.check(thrownBy(put.ip, op, put.lp), "a put into " + shape + " is thrown");
      JCheck.eq(0, MessagingTest.commit(client), "the client's commit");
      nothingWaits(server, "a put into " + shape);
    }
  }

  // The slots copied into an object array of the shape, its elements kept
  // where the type allows.
  private static Object[] broken(String shape, Object[] op) {
    if (shape.equals("one slot short")) return Arrays.copyOf(op, 30);
    Object[] typed = shape.equals("a String[]") ? new String[op.length] : new byte[op.length][];
    for (int i = 0; i < op.length; i++)
      if (op[i] != null && typed.getClass().getComponentType().isInstance(op[i])) typed[i] = op[i];
    return typed;
  }

  private static boolean thrownBy(int[] ip, Object[] op, long[] lp) {
    try {
      PylNativeConnection.nativeOper(ip, op, lp);
      return false;
    } catch (VelaError e) {
      return true;
    }
  }

  // Options from a profile that lets the library allocate: no array was
  // attached, and the message arrives in new arrays of its own length.
  private static void libraryBuffersOfTheProfile(long client, long server) {
    byte[] data = "options from the profile".getBytes(StandardCharsets.UTF_8);
    for (int code : new int[] {4, 23}) {
      String name = "code " + code + " from the profile";
      putRequest(client, data);
      Slots get = request(code, server, -1);
      get.ip[4] = FROM_PROFILE;
      get.op[27] = "OMGETALLOC";
      JCheck.eq(0, get.run(), name + ": " + get.error());
      JCheck.eq(data.length, get.ip[33], name + ": the message's length");
      JCheck.check(Arrays.equals(data, (byte[]) get.op[5]), name + ": the whole message");
      nothingWaits(server, name);
    }
  }

  // A request whose data is a message with trailers whose main trailer
  // counts two bytes in front of it that its message trailer does not: the
  // interpretation is refused, the message it took comes back in the slots
  // and the get's theme is closed (its slot is free for the next get).
  private static void interpretationRefused(long client, long server) {
    putRequest(client, "inner".getBytes(StandardCharsets.UTF_8));
    byte[] raw = waiting();
    JCheck.check(raw != null && raw.length > MAIN_TRAILER, "the raw bytes of a message with trailers");
    Slots first = request(4, server, -1);
    JCheck.eq(0, first.run(), "take the inner message: " + first.error());
    goesOn(server);
    MessagingTest.closeTheme(server, first.lp[2]);
    if (raw == null || raw.length <= MAIN_TRAILER) return;
    byte[] data = twoBytesInFront(raw);
    for (int size : new int[] {-1, 4096}) {
      String name = size == -1 ? "library arrays" : "own arrays";
      putRequest(client, data);
      putRequest(client, data);
      Slots get = request(23, server, size);
      JCheck.eq(1, get.run(), name + ": the interpretation is refused");
      JCheck.eq(INVALID_TRAILER, get.returnCode(), name + ": the interpretation's error: " + get.error());
      JCheck.eq(data.length, get.ip[33], name + ": the message's length");
      JCheck.check(startsWith((byte[]) get.op[5], data), name + ": the message comes back");
      goesOn(server);
      Slots next = request(4, server, -1);
      JCheck.eq(0, next.run(), name + ": the next get: " + next.error());
      JCheck.eq(MessagingTest.slotOf(first.lp[2]), MessagingTest.slotOf(next.lp[2]),
          name + ": the refused get's theme was closed");
      MessagingTest.closeTheme(server, next.lp[2]);
      nothingWaits(server, name);
    }
  }

  // A message taken while the JVM has no room for its arrays, with and
  // without interpretation: the caller is thrown the JVM's error, the error
  // profile the get names sends the message to its exception service, where
  // it waits once the caller's unit of work is committed, and the get's
  // theme, given to nobody, is closed.
  private static void keptByTheErrorProfile(long client) {
    long server = MessagingTest.init(1, "OmKeeper", null);
    long exceptions = MessagingTest.init(1, "OmExceptionsElement", null);
    JCheck.check(server != 0 && exceptions != 0, "the keeper and the exception service connect");
    if (server == 0 || exceptions == 0) return;
    for (int code : new int[] {4, 23}) {
      String name = "code " + code + " without room";
      putRequest(client, "before".getBytes(StandardCharsets.UTF_8));
      Slots first = request(code, server, -1);
      JCheck.eq(0, first.run(), name + ": a get before: " + first.error());
      goesOn(server);
      if (code == 4) MessagingTest.closeTheme(server, first.lp[2]);
      byte[] data = new byte[1 << 20];
      Arrays.fill(data, (byte) code);
      putRequest(client, data);
      Slots get = request(code, server, -1);
      get.op[28] = "OMKEEP";
      Throwable thrown = FullHeap.thrownBy(4, get::run);
      JCheck.check(thrown instanceof OutOfMemoryError, name + ": no room for the message: " + thrown);
      goesOn(server);
      putRequest(client, "after".getBytes(StandardCharsets.UTF_8));
      Slots next = request(code, server, -1);
      JCheck.eq(0, next.run(), name + ": a get after: " + next.error());
      // A get with interpretation hands out no theme of its own.
      if (code == 4) {
        JCheck.eq(MessagingTest.slotOf(first.lp[2]), MessagingTest.slotOf(next.lp[2]),
            name + ": the theme of the get without room was closed");
        MessagingTest.closeTheme(server, next.lp[2]);
      }
      nothingWaits(server, name);
      // Its theme goes with the connection.
      Slots kept = request(23, exceptions, -1);
      JCheck.eq(0, kept.run(), name + ": the exception service gets a message: " + kept.error());
      JCheck.check(startsWith((byte[]) kept.op[5], data), name + ": the message it gets");
      goesOn(exceptions);
    }
    for (long handle : new long[] {server, exceptions}) {
      Slots end = new Slots(2);
      end.lp[0] = handle;
      JCheck.eq(0, end.run(), "terminate: " + end.error());
    }
  }

  // "zz" and the raw message, its main trailer's core length (8 hex digits
  // 24 bytes before its end, in the trailer's own code: EBCDIC or local)
  // two more.
  private static byte[] twoBytesInFront(byte[] raw) {
    byte[] data = new byte[raw.length + 2];
    data[0] = 'z';
    data[1] = 'z';
    System.arraycopy(raw, 0, data, 2, raw.length);
    int at = data.length - MAIN_TRAILER + 12;
    boolean ebcdic = (data[at] & 0xF0) == 0xF0 || (data[at] & 0xF0) == 0xC0;
    StringBuilder hex = new StringBuilder();
    for (int i = 0; i < 8; i++) hex.append((char) (ebcdic ? fromEbcdic(data[at + i]) : data[at + i]));
    String longer = String.format("%08X", Long.parseLong(hex.toString(), 16) + 2);
    for (int i = 0; i < 8; i++) {
      char c = longer.charAt(i);
      data[at + i] = ebcdic ? toEbcdic(c) : (byte) c;
    }
    return data;
  }

  private static char fromEbcdic(byte b) {
    int v = b & 0xFF;
    return v >= 0xF0 ? (char) ('0' + v - 0xF0) : (char) ('A' + (v & 0x3F) - 0x01);
  }

  private static byte toEbcdic(char c) {
    return (byte) (c <= '9' ? 0xF0 + (c - '0') : 0xC1 + (c - 'A'));
  }

  private static boolean startsWith(byte[] array, byte[] data) {
    return array != null && array.length >= data.length
        && Arrays.equals(data, Arrays.copyOf(array, data.length));
  }

  // The server goes on and commits its unit of work.
  private static void goesOn(long server) {
    JCheck.eq(0, MessagingTest.commit(server), "the server's commit");
  }

  // After the commit a get that does not wait finds the queue empty.
  private static void nothingWaits(long server, String name) {
    goesOn(server);
    Slots get = request(4, server, -1);
    JCheck.eq(1, get.run(), name + ": no message left");
    JCheck.eq(NO_MESSAGE, get.returnCode(), name + ": no message left: " + get.error());
  }

  // Persistent, so it waits in the queue manager's database; nobody waits
  // for an answer, so its theme goes.
  private static void putRequest(long client, byte[] data) {
    MessagingTest.closeTheme(client, MessagingTest.putPersistent(client, data));
  }

  // A get of the waiting request (sync type 0) into an array of the size,
  // or library arrays for -1.
  private static Slots request(int code, long server, int size) {
    Slots s = new Slots(code);
    s.lp[0] = server;
    s.ip[4] = ANY_THEME;
    s.ip[56] = 1;
    s.ip[33] = size;
    s.ip[36] = -1;
    if (size >= 0) s.op[5] = new byte[size];
    return s;
  }

  private static byte[] waiting() {
    return QueueProbe.waitingMessage(System.getenv("ORVANE_QUVO_HOME"), QUEUE);
  }
}
