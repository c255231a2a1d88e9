import com.orvane.vela.pyl.raw.PylNativeConnection;

/** One raw operation's parameter arrays, long enough for every slot. */
final class Slots {
  final int[] ip = new int[80];
  final Object[] op = new Object[48];
  final long[] lp = new long[4];

  Slots(int code) {
    ip[0] = code;
  }

  int run() {
    return PylNativeConnection.nativeOper(ip, op, lp);
  }

  int returnCode() {
    return ip[44];
  }

  String error() {
    return "rc " + ip[44] + ": " + op[10];
  }
}
