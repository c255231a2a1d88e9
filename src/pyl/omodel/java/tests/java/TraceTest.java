import com.orvane.vela.pyl.VelaContext;
import com.orvane.vela.pyl.VelaError;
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
    directoryItems();
    interpretAndConvert();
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

  // The item operations set and read an item in Java arrays, no connection needed.
  private static void directoryItems() {
    List<String> lines = traced("DETAIL", () -> {
      Slots dn = new Slots(37);
      dn.op[34] = "cn=traced";
      dn.run();
      Slots pair = new Slots(38);
      pair.op[33] = dn.op[33];
      pair.ip[66] = dn.ip[66];
      pair.op[35] = "color";
      pair.op[36] = "blue";
      pair.run();
      Slots read = new Slots(29);
      read.op[33] = pair.op[33];
      read.ip[66] = pair.ip[66];
      read.run();
      read.ip[0] = 30;
      read.run();
      read.ip[0] = 31;
      read.ip[67] = 0;
      read.run();
      read.ip[0] = 32;
      read.op[35] = "color";
      read.run();
    });
    String[][] expected = {
        {"VelaJxOper::dirSetItemDN", "Args - itemLength=0 dn=cn=traced"},
        {"VelaJxOper::dirSetDirItem", "name=color value=blue"},
        {"VelaJxOper::dirGetDN", "Args - itemLength="},
        {"VelaJxOper::dirCountAttribs", "Args - itemLength="},
        {"VelaJxOper::dirGetAttributeAt", " index=0"},
        {"VelaJxOper::dirGetValue", " name=color index=0"},
    };
    for (String[] row : expected) {
      JCheck.check(any(lines, row[0]), row[0] + " entered: " + lines);
      JCheck.check(any(lines, row[1]), row[0] + " argument line " + row[1] + ": " + lines);
    }
  }

  // Interpreting over no connection fails: its arguments and the error's conversion are traced.
  private static void interpretAndConvert() {
    byte[] data = new byte[300];
    Arrays.fill(data, (byte) 'm');
    boolean[] thrown = {false};
    List<String> lines = traced("DETAIL", () -> {
      try {
        VelaContext.jniInterpretMsg(0, 0, 8, 4, 1, 0, 0, -1, 1208, 546, new byte[24], new byte[24],
            0, data, new byte[5], 0, 0, 0, 0, "fmt", "subj", "traced name");
      } catch (VelaError e) {
        thrown[0] = true;
      }
    });
    JCheck.check(thrown[0], "interpreting over no connection throws");
    JCheck.check(any(lines, "Args - hPyl=0 options=0 msgType=8 dataLength=300 tagLength=5"
        + " format=fmt subject=subj name=traced name"), "the interpret argument line: " + lines);
    JCheck.check(any(lines, "message data (256 bytes)"), "message data dumped up to 256 bytes");
    JCheck.check(any(lines, "pyljni::newVelaError"), "the error's conversion entered");
    JCheck.check(any(lines, "Args - status="), "the error's conversion argument line: " + lines);
  }

  private static void flowOnly() {
    List<String> lines = traced("FLOW", () -> bigLog().run());
    JCheck.check(any(lines, "VelaJxOper::writeLog"), "the entry event at the flow level: " + lines);
    JCheck.check(any(lines, "Exit: "), "the result line at the flow level");
    JCheck.check(!any(lines, "Args - "), "no argument line at the flow level");
    JCheck.check(!any(lines, "log data"), "no dump at the flow level");
  }
}
