import com.orvane.vela.pyl.VelaError;
import com.orvane.vela.pyl.raw.PylNativeConnection;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.util.Arrays;

/** The raw operations' slot contract, without a connection. */
public final class SlotsTest {
  private SlotsTest() {}

  public static void main(String[] args) {
    JCheck.eq(1, PylNativeConnection.nativeEncoding(), "encoding");
    unassignedCodes();
    brokenContracts();
    lengthSlotsBeyondTheirArrays();
    securityBlocks();
    fixedResults();
    directoryItems();
    inlineServiceData();
    JCheck.finish("SlotsTest");
  }

  private static void unassignedCodes() {
    for (int code : new int[] {9, 10, 12, 18, -1, 48}) {
      Slots s = new Slots(code);
      Arrays.fill(s.ip, 1, s.ip.length, 77);
      Arrays.fill(s.lp, 0x1234_5678_9ABCL);
      byte[] marker = {1, 2, 3};
      Arrays.fill(s.op, marker);
      JCheck.eq(2, s.run(), "code " + code);
      JCheck.eq(code, s.ip[0], "code " + code + " ip[0]");
      JCheck.check(Arrays.stream(s.ip, 1, s.ip.length).allMatch(v -> v == 77), "code " + code + " ip kept");
      JCheck.check(Arrays.stream(s.lp).allMatch(v -> v == 0x1234_5678_9ABCL), "code " + code + " lp kept");
      JCheck.check(Arrays.stream(s.op).allMatch(o -> o == marker), "code " + code + " op kept");
    }
  }

  private static void brokenContracts() {
    // A put reads slots far beyond one element: a Java exception, and the
    // JVM goes on.
    for (int code : new int[] {3, 4, 27}) {
      int[] ip = {code};
      VelaError raised = null;
      int result = -5;
      try {
        result = PylNativeConnection.nativeOper(ip, new Object[1], new long[0]);
      } catch (VelaError e) {
        raised = e;
      }
      JCheck.check(raised != null, "code " + code + " short arrays");
      if (raised != null) {
        JCheck.check(raised.getMessage().startsWith("pyljni assertion : '"), "assertion text " + raised.getMessage());
        JCheck.eq(code, ip[0], "slots left as they were");
      }
      JCheck.eq(-5, result, "no result after the exception");
    }
    // A string where a byte array belongs.
    Slots s = new Slots(21);
    s.op[25] = "not bytes";
    VelaError raised = null;
    try {
      s.run();
    } catch (VelaError e) {
      raised = e;
    }
    JCheck.check(raised != null, "a string in a byte-array slot");
  }

  private static void lengthSlotsBeyondTheirArrays() {
    // A log record whose data length says more than op[25] holds.
    Slots log = new Slots(21);
    log.op[25] = new byte[4];
    log.ip[57] = 1000;
    JCheck.eq(1, log.run(), "log length beyond its array");
    JCheck.eq(7, log.returnCode(), "invalid parameter");
    JCheck.eq(1, log.ip[41], "main result only");
    JCheck.check(String.valueOf(log.op[8]).contains("ip[57]"), "location names the slot: " + log.op[8]);
    // A directory item whose length is negative or beyond its bytes.
    for (int length : new int[] {-3, 29}) {
      Slots item = new Slots(30);
      item.op[33] = new byte[28];
      item.ip[66] = length;
      JCheck.eq(1, item.run(), "item length " + length);
      JCheck.eq(7, item.returnCode(), "item length " + length + " code");
    }
  }

  private static void securityBlocks() {
    int[] one = {39};
    Object[] ops = new Object[2];
    JCheck.eq(0, PylNativeConnection.nativeOper(one, ops, new long[0]), "an empty block");
    JCheck.eq(16, ((byte[]) ops[1]).length, "16 bytes, no entry");
    JCheck.eq(0, words((byte[]) ops[1])[2], "count 0");
    // Entries of 5 and 3 bytes, each padded to 4.
    int[] ip = {39, 5, 3, 7, 9};
    Object[] op = {null, "abcde".getBytes(), "xyz".getBytes()};
    JCheck.eq(0, PylNativeConnection.nativeOper(ip, op, new long[0]), "two entries");
    byte[] block = (byte[]) op[1];
    int[] w = words(block);
    JCheck.eq(16 + 16 + 8 + 16 + 4, block.length, "block length");
    JCheck.eq(0x4F5A5344, w[0], "signature");
    JCheck.eq(2, w[2], "count");
    JCheck.eq(block.length, w[3], "length word");
    JCheck.eq(0x4F5A5348, w[4], "first entry");
    JCheck.eq(7, w[6], "first type");
    JCheck.eq(5, w[7], "first length");
    JCheck.eq(0x4F5A5348, w[10], "second entry after padding");
    JCheck.eq(9, w[12], "second type");
    // A block of many entries: the natives hold no reference per entry, so
    // the JVM's checks see no more local references than room was asked for.
    int many = 1000;
    int[] manyIp = new int[1 + 2 * many];
    Object[] manyOp = new Object[1 + many];
    manyIp[0] = 39;
    for (int j = 1; j <= many; j++) {
      manyIp[j] = 1;
      manyIp[many + j] = j;
      manyOp[j] = new byte[] {(byte) j};
    }
    JCheck.eq(0, PylNativeConnection.nativeOper(manyIp, manyOp, new long[0]), "many entries");
    int[] manyWords = words((byte[]) manyOp[1]);
    JCheck.eq(16 + 20 * many, ((byte[]) manyOp[1]).length, "many entries' block length");
    JCheck.eq(many, manyWords[2], "many entries' count");
    JCheck.eq(many, manyWords[4 + 5 * (many - 1) + 2], "the last entry's type");
    // An entry length beyond its array is refused before a byte is read;
    // arrays this short hold no error slots, so the refusal is an exception.
    int[] bad = {39, 6, 7};
    Object[] badOp = {null, "abcde".getBytes()};
    VelaError refused = null;
    try {
      PylNativeConnection.nativeOper(bad, badOp, new long[0]);
    } catch (VelaError e) {
      refused = e;
    }
    JCheck.check(refused != null, "entry beyond its array");
    JCheck.eq(null, badOp[1] instanceof byte[] && ((byte[]) badOp[1]).length != 5 ? "replaced" : null, "op[1] kept");
  }

  private static void fixedResults() {
    JCheck.eq(1, new Slots(33).run(), "no modification count in an item");
    Slots query = new Slots(43);
    query.lp[0] = 0x7777;
    JCheck.eq(0, query.run(), "query context");
    JCheck.eq(0L, query.lp[0], "a handle that is no connection reads 0");
    Slots close = new Slots(11);
    close.lp[2] = 0x5555;
    JCheck.eq(0, close.run(), "close handle always 0");
    Slots end = new Slots(2);
    end.lp[0] = 0x4444;
    JCheck.eq(1, end.run(), "terminate of no connection");
    JCheck.check(end.returnCode() != 0, "an error in the slots: " + end.error());
    JCheck.check(end.lp[0] >>> 32 == 0, "the handle written back with the high half 0");
  }

  // An item built and read without a connection: a DN of 4 characters
  // takes 33 bytes, the pair ("x", "yz") 16 more.
  private static void directoryItems() {
    Slots dn = new Slots(37);
    dn.op[34] = "abcd";
    JCheck.eq(0, dn.run(), "set the DN");
    JCheck.eq(33, dn.ip[66], "the DN's item");
    Slots pair = new Slots(38);
    pair.op[33] = dn.op[33];
    pair.ip[66] = dn.ip[66];
    pair.op[35] = "x";
    pair.op[36] = "yz";
    JCheck.eq(0, pair.run(), "add a pair");
    JCheck.eq(49, pair.ip[66], "the item with the pair");
    JCheck.eq(49, ((byte[]) pair.op[33]).length, "a new array of the item's length");
    Slots read = new Slots(29);
    read.op[33] = pair.op[33];
    read.ip[66] = pair.ip[66];
    JCheck.eq(0, read.run(), "get the DN");
    JCheck.eq("abcd", read.op[34], "the DN");
    read.ip[0] = 30;
    JCheck.eq(0, read.run(), "count");
    JCheck.eq(1, read.ip[65], "one pair");
    read.ip[0] = 31;
    read.ip[67] = 0;
    JCheck.eq(0, read.run(), "the pair at 0");
    JCheck.eq("x", read.op[35], "its name");
    JCheck.eq("yz", read.op[36], "its value");
    read.ip[0] = 32;
    read.op[36] = null;
    JCheck.eq(0, read.run(), "the value of x");
    JCheck.eq("yz", read.op[36], "the value");
    read.ip[0] = 31;
    read.ip[67] = 1;
    JCheck.eq(1, read.run(), "no pair at 1");
  }

  // Inline-service data set (42), each on a handle of its own, then got by its type and method
  // (40): empty and large data come back as they went; a handle never handed out is refused.
  private static void inlineServiceData() {
    byte[] large = new byte[1 << 20];
    for (int i = 0; i < large.length; i++) large[i] = (byte) (i * 7);
    byte[][] cases = {"ils data".getBytes(), new byte[0], large, {0, 'a', 0}};
    for (byte[] data : cases) {
      Slots set = new Slots(42);
      set.ip[70] = 2; // type
      set.ip[69] = 7; // method
      set.op[39] = data;
      JCheck.eq(0, set.run(), "set " + data.length + ": " + set.error());
      JCheck.check(set.lp[3] != 0 && (set.lp[3] >>> 32) == 0, "a 32-bit data handle");
      Slots get = new Slots(40);
      get.lp[3] = set.lp[3];
      get.ip[70] = 2;
      get.ip[69] = 7;
      JCheck.eq(0, get.run(), "get " + data.length + ": " + get.error());
      JCheck.check(get.op[39] != null && Arrays.equals(data, (byte[]) get.op[39]),
          "the data of " + data.length + " bytes");
    }
    // A set that fails after making its handle hands the handle back, to be closed (11).
    Slots refused = new Slots(42);
    refused.ip[70] = 2;
    refused.ip[69] = 7;
    JCheck.eq(1, refused.run(), "a null array without the replace option");
    JCheck.eq(2, refused.returnCode(), "an unknown option: " + refused.error());
    JCheck.check(refused.lp[3] != 0, "the handle made comes back");
    Slots close = new Slots(11);
    close.lp[2] = refused.lp[3];
    JCheck.eq(0, close.run(), "close");
    JCheck.eq(0L, close.lp[2], "closed: " + close.error());
    Slots madeUp = new Slots(40);
    madeUp.lp[3] = 0x12345;
    madeUp.ip[70] = 2;
    madeUp.ip[69] = 7;
    JCheck.eq(1, madeUp.run(), "a made-up handle");
    JCheck.eq(10, madeUp.returnCode(), "an invalid handle: " + madeUp.error());
  }

  static int[] words(byte[] bytes) {
    ByteBuffer b = ByteBuffer.wrap(bytes).order(ByteOrder.LITTLE_ENDIAN);
    int[] out = new int[bytes.length / 4];
    for (int i = 0; i < out.length; i++) out[i] = b.getInt();
    return out;
  }
}
