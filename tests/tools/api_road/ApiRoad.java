import com.orvane.vela.zem.ZemException;
import com.orvane.vela.zem.ZemField;
import com.orvane.vela.zem.ZemMessage;
import com.orvane.vela.zem.ZemMsgCreateOptions;
import com.orvane.vela.zemspi.ZemSpi;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * A user's Java program over the helper-function bindings: each record of GOOD (records of
 * LENGTH bytes of FORMAT, as a COBOL program wrote them) is parsed and written, copied field by
 * field through the typed getters and setters (64-bit integers as longs, the unsigned ones and
 * decimals as their text, floats as doubles, bytes and texts as they are) into a new message,
 * and converted through the stored maps FORMAT_toXml and FORMAT_fromXml; every road must give
 * the record's bytes. Each record of RAW is parsed, written and copied unchanged, and its
 * conversion is refused with a message holding REFUSAL. LENGTH 0: records of varying length, each
 * after GnuCOBOL's header of four bytes. Exit status 0 when all of that holds.
 *
 * <p>java ApiRoad FORMAT LENGTH GOOD RAW REFUSAL
 */
public final class ApiRoad {
  private static final int UINT64 = 109;
  private static final int DECIMAL = 106;
  private static final int INTEGER = 107;
  private static final int DOUBLE = 108;
  private static final int FLOAT = 111;
  private static int failures = 0;

  private ApiRoad() {}

  private static void fail(String text) {
    System.err.println("FAIL: " + text);
    failures++;
  }

  private static void expectSame(String what, byte[] back, byte[] record, int index) {
    if (Arrays.equals(back, record)) return;
    int at = 0;
    while (at < back.length && at < record.length && back[at] == record[at]) at++;
    fail("record " + index + " " + what + ": " + back.length + " bytes, the first different at byte "
        + at);
  }

  private static ZemMessage parsed(byte[] record, String format) {
    return new ZemMessage(record, format, new ZemMsgCreateOptions(ZemMsgCreateOptions.MDR));
  }

  private static void copyValue(ZemField from, ZemField to) {
    int type = from.getType();
    int numeric = from.getNumericType();
    if (from.isArray() || type == ZemField.TYPE_GROUP) {
      to.set(from);
    } else if (type == ZemField.TYPE_BINARY) {
      to.set(from.getByteArray());
    } else if (type == ZemField.TYPE_NUMBER && (numeric == DOUBLE || numeric == FLOAT)) {
      to.set(from.getDouble());
    } else if (type == ZemField.TYPE_NUMBER
        && numeric != UINT64 && numeric != DECIMAL && numeric != INTEGER) {
      to.set(from.getLong());
    } else {
      to.set(from.getString());
    }
  }

  private static byte[] copied(ZemMessage from, String format) {
    try (ZemMessage to = new ZemMessage(format, new ZemMsgCreateOptions(ZemMsgCreateOptions.MDR))) {
      for (int i = 0; i < from.getNumOfFields(); i++) {
        ZemField field = from.getField(i);
        try {
          copyValue(field, to.getField(field.getName()));
        } catch (ZemException e) {
          fail(field.getName() + ": " + e.getMessage());
        }
      }
      return to.write();
    }
  }

  private static void goodRecord(String format, byte[] record, int index) {
    try (ZemMessage message = parsed(record, format)) {
      expectSame("parsed and written", message.write(), record, index);
      expectSame("copied field by field", copied(message, format), record, index);
    }
    byte[] xml = ZemSpi.convert(format + "_toXml", record);
    expectSame("through the stored maps", ZemSpi.convert(format + "_fromXml", xml), record, index);
  }

  private static void rawRecord(String format, byte[] record, String refusal, int index) {
    try (ZemMessage message = parsed(record, format)) {
      expectSame("parsed and written", message.write(), record, index);
      expectSame("copied field by field", copied(message, format), record, index);
    }
    try {
      ZemSpi.convert(format + "_toXml", record);
      fail("record " + index + " converted to XML");
    } catch (ZemException e) {
      if (!e.getMessage().contains(refusal)) {
        fail("record " + index + " refused without \"" + refusal + "\": " + e.getMessage());
      }
    }
  }

  /**
   * The records of a file: records of length bytes one after the other, or with length 0 records
   * of varying length as GnuCOBOL writes them, each after a header of its length in two
   * big-endian bytes and two zero bytes; null when the file holds no whole records.
   */
  private static List<byte[]> records(byte[] data, int length) {
    List<byte[]> records = new ArrayList<>();
    int at = 0;
    while (at < data.length) {
      int bytes = length;
      if (length == 0) {
        if (data.length - at < 4 || data[at + 2] != 0 || data[at + 3] != 0) return null;
        bytes = (data[at] & 0xFF) * 256 + (data[at + 1] & 0xFF);
        at += 4;
      }
      if (length < 0 || data.length - at < bytes) return null;
      records.add(Arrays.copyOfRange(data, at, at + bytes));
      at += bytes;
    }
    return records;
  }

  public static void main(String[] args) throws Exception {
    if (args.length != 5) {
      System.err.println("usage: java ApiRoad FORMAT LENGTH GOOD RAW REFUSAL");
      System.exit(2);
    }
    String format = args[0];
    int length = Integer.parseInt(args[1]);
    List<byte[]> good = records(Files.readAllBytes(Paths.get(args[2])), length);
    List<byte[]> raw = records(Files.readAllBytes(Paths.get(args[3])), length);
    if (good == null || good.isEmpty() || raw == null) {
      System.err.println("FAIL: the files hold no whole records");
      System.exit(1);
    }
    int index = 0;
    try {
      for (byte[] record : good) goodRecord(format, record, index++);
      for (byte[] record : raw) rawRecord(format, record, args[4], index++);
    } catch (ZemException e) {
      fail("record " + (index - 1) + ": " + e.getMessage());
    }
    if (failures == 0) System.out.println("ApiRoad: " + index + " records came back");
    System.exit(failures == 0 ? 0 : 1);
  }
}
