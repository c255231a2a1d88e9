import com.orvane.vela.pyl.raw.PylNativeConnection;
import java.util.Arrays;

/** A Java client's 1-KB round trip through the raw natives: put, commit, get, commit. */
final class JavaRoundTrip {
  private static final int WAIT = 0x08, USE_THEME = 0x10, CLOSE_THEME = 0x80;

  private JavaRoundTrip() {}

  private static int run(int code, int[] ip, Object[] op, long[] lp) {
    ip[0] = code;
    return PylNativeConnection.nativeOper(ip, op, lp);
  }

  /** The client's connection handle, 0 on failure. */
  static long connect() {
    int[] ip = new int[80];
    Object[] op = new Object[48];
    long[] lp = new long[4];
    op[0] = "OmClient";
    return run(0, ip, op, lp) == 0 ? lp[0] : 0;
  }

  private static boolean commit(long client) {
    int[] ip = new int[80];
    long[] lp = {client, 0, 0, 0};
    ip[5] = 1;
    return run(7, ip, new Object[48], lp) == 0;
  }

  private static void requestSlots(int[] ip, Object[] op, byte[] data) {
    Arrays.fill(ip, 22, 29, -2);
    ip[5] = -2;
    ip[23] = 0;
    ip[24] = -1;
    op[0] = "OmService";
    op[7] = "OMREQ";
    op[5] = data;
    ip[33] = data.length;
    ip[36] = -1;
  }

  /** One request with the data and its response of the same length. */
  static boolean roundTrip(long client, byte[] data) {
    int[] ip = new int[80];
    Object[] op = new Object[48];
    long[] lp = {client, 0, 0, 0};
    requestSlots(ip, op, data);
    if (run(3, ip, op, lp) != 0 || !commit(client)) return false;
    int[] get = new int[80];
    Object[] got = new Object[48];
    long[] handles = {client, 0, lp[2], 0};
    get[4] = WAIT | USE_THEME | CLOSE_THEME;
    get[5] = -2;
    get[8] = 20_000;
    get[33] = -1;
    get[36] = -1;
    if (run(6, get, got, handles) != 0) return false;
    return ((byte[]) got[5]).length == data.length && commit(client);
  }

  /** A request on no connection: refused, its error and texts in the slots. */
  static boolean refusedPut(byte[] data) {
    int[] ip = new int[80];
    Object[] op = new Object[48];
    requestSlots(ip, op, data);
    return run(3, ip, op, new long[4]) == 1 && ip[44] != 0 && op[10] != null;
  }

  static void terminate(long client) {
    run(2, new int[80], new Object[48], new long[] {client, 0, 0, 0});
  }
}
