import com.orvane.vela.zem.ZemException;
import com.orvane.vela.zem.ZemMessage;
import com.orvane.vela.zem.ZemMsgCreateOptions;
import com.orvane.vela.zemspi.ZemBoolCond;
import com.orvane.vela.zemspi.ZemSpi;
import java.nio.charset.StandardCharsets;
import java.util.Arrays;

/** Conditions validated and evaluated, and formats listed, through zemjspi. */
public final class SpiTest {
  static final byte[] RECORD = "AB12000422024-02-29".getBytes(StandardCharsets.US_ASCII);

  public static void main(String[] args) throws Exception {
    conditions();
    conditionErrors();
    formatLists();
    conversions();
    JTest.finish("SpiTest");
  }

  static ZemMessage item(byte[] data) {
    try (ZemMsgCreateOptions options = new ZemMsgCreateOptions(ZemMsgCreateOptions.FORMAT_NAME)) {
      return new ZemMessage(data, "ITEM", options);
    }
  }

  static void conditions() {
    ZemBoolCond big = new ZemBoolCond(":jt:ITEM", "qty > 40");
    JTest.check(big.evaluate(RECORD), "condition over raw data");
    byte[] copy = RECORD.clone();
    big.evaluate(copy);
    JTest.check(Arrays.equals(RECORD, copy), "data unchanged");
    JTest.check(!big.evaluate("AB12000012024-02-29".getBytes(StandardCharsets.US_ASCII)), "false");
    ZemMessage msg = item(RECORD);
    JTest.check(big.evaluate(msg), "condition over a message");
    msg.getField("qty").set(3L);
    JTest.check(!big.evaluate(msg), "condition sees the changed message");
    ZemBoolCond code = new ZemBoolCond(":jt:ITEM", "code == \"AB12\" and qty lt 100");
    JTest.check(code.evaluate(RECORD), "word operators");
    // A message of another format: the condition is compiled for it.
    ZemMessage other;
    try (ZemMsgCreateOptions o = new ZemMsgCreateOptions(ZemMsgCreateOptions.FORMAT_NAME)) {
      other = new ZemMessage("AB12".getBytes(StandardCharsets.US_ASCII), ":jt.inner:DEEP", o);
    }
    ZemBoolCond deep = new ZemBoolCond(":jt:ITEM", "code == \"AB12\"");
    JTest.check(deep.evaluate(other), "message of another format");
    ZemException empty = JTest.raised(() -> big.evaluate(new byte[0]));
    JTest.check(empty != null && empty.getReturnCode() == 20005, "empty data does not parse as ITEM");
    big.close();
    JTest.failsCheck("jbcond", () -> big.evaluate(RECORD), "closed condition");
  }

  static void conditionErrors() {
    ZemException syntax = JTest.raised(() -> new ZemBoolCond(":jt:ITEM", "qty >"));
    JTest.check(syntax != null && syntax.getReturnCode() == 20009, "syntax error: engine code");
    JTest.check(syntax != null && syntax.getMessage().contains("Syntax error."), "syntax text");
    // The expression compiles; its type is judged when it is evaluated.
    ZemBoolCond text = new ZemBoolCond(":jt:ITEM", "code");
    ZemException notBool = JTest.raised(() -> text.evaluate(RECORD));
    JTest.check(notBool != null && notBool.getReturnCode() == 20008, "not boolean: engine code");
    JTest.check(notBool != null && notBool.getMessage().contains("Expression type is not boolean."),
        "not boolean text");
    ZemException unknown = JTest.raised(() -> new ZemBoolCond(":jt:NOPE", "true"));
    JTest.check(unknown != null && unknown.getReturnCode() == 21003, "unknown format: repository code");
    JTest.check(unknown != null && unknown.getMessage().contains("Unknown object: ':jt:NOPE'"),
        "unknown format text");
    ZemBoolCond cond = new ZemBoolCond(":jt:ITEM", "true");
    // Unlike the helper-function finalisers, finalising condition 0 is an error.
    JTest.failsCheck("jbcond", () -> {
      java.lang.reflect.Method finalizer = ZemBoolCond.class.getDeclaredMethod("doFinalize", long.class);
      finalizer.setAccessible(true);
      try {
        finalizer.invoke(null, 0L);
      } catch (java.lang.reflect.InvocationTargetException e) {
        throw (ZemException) e.getCause();
      }
    }, "finalising condition 0");
    JTest.failsCheck("jdata", () -> cond.evaluate((byte[]) null), "null data");
    JTest.failsCheck("hmsg", () -> cond.evaluate((ZemMessage) null), "null message");
    ZemMessage closed = item(RECORD);
    closed.close();
    JTest.failsCheck("hmsg", () -> cond.evaluate(closed), "closed message");
  }

  static void conversions() {
    byte[] converted = ZemSpi.convert(":jt:itemToXml", RECORD);
    String xml = new String(converted, StandardCharsets.UTF_8);
    for (String part : new String[] {"<code>AB12</code>", "<qty>42</qty>", "<day>2024-02-29</day>"}) {
      JTest.check(xml.contains(part), "converted " + part + ": " + xml);
    }
    ZemMessage target;
    try (ZemMsgCreateOptions o = new ZemMsgCreateOptions(ZemMsgCreateOptions.MDR)) {
      target = new ZemMessage(converted, ":jt:itemxml", o);
    }
    JTest.eq("ITEM", target.getXmlDocName(), "converted message parsed as its format");
    JTest.eq(42L, target.getField("qty").getLong(), "converted quantity");
    ZemException unknown = JTest.raised(() -> ZemSpi.convert(":jt:nomap", RECORD));
    JTest.check(unknown != null && unknown.getReturnCode() == 21003, "unknown map");
    ZemException shortData = JTest.raised(() -> ZemSpi.convert(":jt:itemToXml", null));
    JTest.check(shortData != null && shortData.getReturnCode() == 20005, "no data does not parse");
  }

  static void formatLists() {
    String[] jt = ZemSpi.getFormatList(":jt");
    Arrays.sort(jt);
    JTest.eq("[BAG, ITEM, LIST, TRIO, itemxml]", Arrays.toString(jt), "groups and XML documents of :jt only");
    JTest.eq("[DEEP]", Arrays.toString(ZemSpi.getFormatList(":jt.inner")), "nested namespace");
    JTest.eq(0, ZemSpi.getFormatList(":empty").length, "namespace without formats");
    String[] root = ZemSpi.getFormatList(null);
    Arrays.sort(root);
    JTest.eq("[GR\u00DCN, TOP]", Arrays.toString(root), "the root's own formats, name beyond ASCII");
    // Two threads listing at once share the one repository handle.
    String[][] lists = new String[4][];
    Thread[] threads = new Thread[lists.length];
    for (int i = 0; i < threads.length; i++) {
      final int slot = i;
      threads[i] = new Thread(() -> lists[slot] = ZemSpi.getFormatList(":jt"));
      threads[i].start();
    }
    for (Thread thread : threads) {
      try {
        thread.join(60_000);
      } catch (InterruptedException e) {
        Thread.currentThread().interrupt();
      }
    }
    for (String[] list : lists) {
      JTest.check(list != null && list.length == 5, "concurrent list: " + Arrays.toString(list));
    }
    ZemException bad = JTest.raised(() -> ZemSpi.getFormatList("::bad::"));
    JTest.check(bad != null && bad.getReturnCode() == 21014, "invalid namespace text");
  }
}
