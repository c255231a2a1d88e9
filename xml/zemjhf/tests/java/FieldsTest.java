import com.orvane.vela.zem.ZemException;
import com.orvane.vela.zem.ZemField;
import com.orvane.vela.zem.ZemMessage;
import com.orvane.vela.zem.ZemMsgCreateOptions;
import java.nio.charset.StandardCharsets;
import java.util.Arrays;

/** Field navigation, description, arrays, ranges, formats and namespaces through the natives. */
public final class FieldsTest {
  public static void main(String[] args) {
    arrays();
    description();
    xmlFields();
    overlappingSet();
    JTest.finish("FieldsTest");
  }

  static ZemMessage stored(String format, String data) {
    try (ZemMsgCreateOptions o = new ZemMsgCreateOptions(ZemMsgCreateOptions.FORMAT_NAME)) {
      return data == null ? new ZemMessage(format, o)
                          : new ZemMessage(data.getBytes(StandardCharsets.US_ASCII), format, o);
    }
  }

  static void arrays() {
    ZemMessage list = stored("LIST", "AAAABBBBCCCC");
    ZemField codes = list.getField("code");
    JTest.check(codes.isArray(), "array field");
    JTest.eq(3, codes.getArrayLen(), "array length");
    JTest.eq("BBBB", codes.at(1).getString(), "element 1");
    JTest.eq("[1, 3]", Arrays.toString(codes.getArrayLenRange()), "bounded range");
    codes.setArrayLen(4);
    JTest.eq(4, codes.getArrayLen(), "a variable table left to its write");
    ZemField trio = stored("TRIO", "AAAABBBBCCCC").getField("code");
    for (int length : new int[] {-1, 4}) {
      ZemException refused = JTest.raised(() -> trio.setArrayLen(length));
      JTest.check(refused != null && refused.getReturnCode() == 20203,
          "a fixed table refuses length " + length);
      JTest.eq(3, trio.getArrayLen(), "a fixed table keeps its count");
    }
    trio.setArrayLen(3);
    ZemMessage bag = stored("BAG", null);
    ZemField any = bag.getField("code");
    long[] range = any.getArrayLenRange();
    JTest.eq(0L, range[0], "unbounded minimum");
    JTest.eq(Long.MAX_VALUE, range[1], "unlimited maximum");
    any.setArrayLen(2);
    JTest.eq(2, any.getArrayLen(), "resized");
    any.at(1).set("WXYZ");
    JTest.eq("WXYZ", any.at(1).getString(), "element set");
    ZemException index = JTest.raised(() -> any.at(-1));
    JTest.check(index != null && index.getReturnCode() == 20203, "index beyond 2147483647");
  }

  static void description() {
    ZemMessage item = stored("ITEM", "AB12000422024-02-29");
    ZemField qty = item.getField("qty");
    JTest.eq(ZemField.TYPE_NUMBER, qty.getType(), "number");
    JTest.eq(107, qty.getNumericType(), "zoned decimal reads as integer");
    JTest.eq(0, qty.getFlags(), "plain field flags");
    ZemField day = item.getField("day");
    JTest.eq(ZemField.TYPE_DATE, day.getType(), "date field");
    JTest.eq(1, day.getDateType(), "date kind");
    JTest.check(item.isGroup(), "record is a group");
    JTest.check((item.getFlags() & 1) != 0, "root flag");
    ZemField p1 = qty.getParent();
    ZemField p2 = qty.getParent();
    JTest.check(p1.getNativeHandle() != p2.getNativeHandle(), "a new handle per call");
    p1.close();
    JTest.eq(3, p2.getNumOfFields(), "other parent handle still usable");
    ZemField byName = item.getField("code", ZemField.SEARCH);
    JTest.eq("AB12", byName.getString(), "search option");
    ZemException opt = JTest.raised(() -> item.getField("code", 7));
    JTest.check(opt != null && opt.getReturnCode() == 20402, "invalid search option");
    for (JTest.Call noName : new JTest.Call[] {() -> item.getField((String) null),
             () -> item.getField(null, ZemField.SEARCH), () -> item.findField(null, ZemField.EXACT),
             () -> qty.getField((String) null)}) {
      JTest.check(JTest.nullRefused(noName), "a null field name is refused");
    }
    JTest.eq(3, item.getNumOfFields(), "the refused lookups changed nothing");
    qty.set(item.getField("qty"));
    ZemField code = item.getField("code");
    ZemField hex = code.applyFormat(ZemField.FORMAT_HEX);
    JTest.check(hex.getNativeHandle() != code.getNativeHandle(), "a view is a new handle");
    JTest.eq("[-85, 18]", Arrays.toString(hex.getByteArray()), "text read as hexadecimal bytes");
    JTest.failsCheck("field", () -> qty.set((ZemField) null), "null source field");
    ZemField defaults = qty.getDefault();
    JTest.check(defaults.isInvalid(), "no default value");
    JTest.check(!qty.isDefaultValue(), "not a default value");
    qty.setEmpty();
    JTest.check(qty.isEmpty(), "emptied");
  }

  static void xmlFields() {
    ZemMessage msg;
    try (ZemMsgCreateOptions o = new ZemMsgCreateOptions(ZemMsgCreateOptions.STANDALONE)) {
      msg = new ZemMessage("<p:a xmlns:p=\"urn:p\"><b>x</b><c/></p:a>".getBytes(StandardCharsets.UTF_8), "", o);
    }
    JTest.eq("p", msg.getNsPrefix(), "prefix");
    JTest.eq("urn:p", msg.getNsUri(), "namespace");
    JTest.eq("a", msg.getLocalPart(), "local part");
    JTest.check((msg.getField("b").getFlags() & 32) != 0, "element flag");
    msg.declareNs("b", "q", "urn:q");
    ZemField c = msg.getField("c");
    c.setNil();
    JTest.check(c.isNil(), "nil");
    ZemException notElement = JTest.raised(() -> msg.getField("b").getParent().getParent().declareNs("", "r", "urn:r"));
    JTest.check(notElement != null && notElement.getReturnCode() == 20208, "declareNs needs an element");
    String written = new String(msg.write(), StandardCharsets.UTF_8);
    JTest.check(written.contains("<c xsi:nil=\"true\"/>"), "nil written: " + written);
  }

  static ZemMessage standalone(String xml) {
    try (ZemMsgCreateOptions o = new ZemMsgCreateOptions(ZemMsgCreateOptions.STANDALONE)) {
      return new ZemMessage(xml.getBytes(StandardCharsets.UTF_8), "", o);
    }
  }

  static String written(ZemMessage msg) {
    return new String(msg.write(), StandardCharsets.UTF_8).replaceAll(">\\s+<", "><").trim();
  }

  // A field set from a field that holds it, and an element from its own
  // message: both read the source as it was before the call.
  static void overlappingSet() {
    String text = "<o><g><x>1</x><y>2</y></g></o>";
    ZemMessage msg = standalone(text);
    ZemField g = msg.getField("g");
    g.getField("x").set(g);
    JTest.check(written(msg).endsWith("<o><g><x><x>1</x><y>2</y></x><y>2</y></g></o>"),
        "element set from its parent: " + written(msg));
    ZemMessage whole = standalone("<o><g><id>7</id></g></o>");
    whole.getField("g").set(whole);
    JTest.check(written(whole).endsWith("<o><g><g><id>7</id></g></g></o>"),
        "element set from its message: " + written(whole));
  }
}
