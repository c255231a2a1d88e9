import com.orvane.vela.pyl.raw.PylNativeConnection;
import java.util.Arrays;
import java.util.List;

/**
 * The raw operations' trace: argument lines with handles in hexadecimal, dumps of data cut at
 * 256 bytes and of whole security definitions at the detail level, a masked password, and only
 * entries, notes and results at the flow level.
 */
public final class TraceTest {
  private TraceTest() {}

  public static void main(String[] args) {
    detail();
    flowOnly();
    JCheck.finish("TraceTest");
  }

  private static Slots bigLog() {
    Slots log = new Slots(21);
    log.ip[58] = 1;
    log.op[26] = "traced log";
    log.op[25] = new byte[1000];
    Arrays.fill((byte[]) log.op[25], (byte) 'a');
    log.ip[57] = 1000;
    return log;
  }

  private static List<String> traced(String setting, Runnable operations) {
    TraceProbe.start(setting);
    operations.run();
    return Arrays.asList(TraceProbe.stop());
  }

  private static boolean any(List<String> lines, String text) {
    return lines.stream().anyMatch(l -> l.contains(text));
  }

  // The rows of the dump under the header line.
  private static int rowsAfter(List<String> lines, String header) {
    int at = 0;
    while (at < lines.size() && !lines.get(at).contains(header)) at++;
    int rows = 0;
    for (int i = at + 1; i < lines.size() && lines.get(i).matches(".*[0-9a-f]{8} ( [0-9a-f]{2}|   ){16}  .*"); i++)
      rows++;
    return rows;
  }

  private static void detail() {
    int[] security = {39, 5, 3, 7, 9};
    Object[] securityOp = {null, "abcde".getBytes(), "xyz".getBytes()};
    List<String> lines = traced("DETAIL", () -> {
      bigLog().run();
      PylNativeConnection.nativeOper(security, securityOp, new long[0]);
      Slots end = new Slots(2);
      end.lp[0] = 0xABCDL;
      end.run();
      Slots init = new Slots(0);
      init.op[0] = "OmClient";
      init.op[37] = "tracer";
      init.op[38] = "s3cr3t-word";
      init.run();
    });
    JCheck.check(any(lines, "Args - operation=21"), "the dispatcher's argument line");
    JCheck.check(any(lines, "Args - operation=21 severity=1 format=0 text=traced log dataLength=1000"),
        "the log's argument line: " + lines);
    JCheck.check(any(lines, "log data (256 bytes)"), "data dumped up to 256 bytes");
    JCheck.eq(16, rowsAfter(lines, "log data (256 bytes)"), "16 rows of 16 bytes");
    JCheck.check(any(lines, "Args - entries=2"), "the security entries");
    JCheck.check(any(lines, "security definition (60 bytes)"), "the whole security definition dumped: "
        + lines.stream().filter(l -> l.contains("security")).toList());
    JCheck.check(any(lines, "Args - hPyl=abcd"), "a handle in hexadecimal");
    JCheck.check(any(lines, "password=********"), "the password masked");
    JCheck.check(!any(lines, "s3cr3t-word"), "the password never in the trace");
    JCheck.check(any(lines, "Exit: "), "result lines");
  }

  private static void flowOnly() {
    List<String> lines = traced("FLOW", () -> bigLog().run());
    JCheck.check(any(lines, "VelaJxOper::writeLog"), "the entry event at the flow level: " + lines);
    JCheck.check(any(lines, "Exit: "), "the result line at the flow level");
    JCheck.check(!any(lines, "Args - "), "no argument line at the flow level");
    JCheck.check(!any(lines, "log data"), "no dump at the flow level");
  }
}
