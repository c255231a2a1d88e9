import com.orvane.vela.zem.ZemDate;
import com.orvane.vela.zem.ZemDuration;
import com.orvane.vela.zem.ZemEncodingInfo;
import com.orvane.vela.zem.ZemException;
import com.orvane.vela.zem.ZemField;
import com.orvane.vela.zem.ZemMessage;
import com.orvane.vela.zem.ZemMsgCreateOptions;
import com.orvane.vela.zem.ZemMsgWriteOptions;
import com.orvane.vela.zem.ZemNativeObjects;
import com.orvane.vela.zem.ZemQName;
import java.nio.charset.StandardCharsets;

/**
 * Messages through the bindings: a record of a stored format and standalone XML parsed, read,
 * changed and written; repository and API errors as ZemExceptions; native memory of dropped
 * objects freed by the cleaner; closed handles refused, also while another thread is using them.
 */
public final class MessagesTest {
  static final String RECORD = "AB12000422024-02-29";

  public static void main(String[] args) throws Exception {
    record();
    xml();
    codePageNames();
    errors();
    copies();
    closedHandles();
    closedWhileInUse();
    droppedObjectsAreFreed();
    JTest.finish("MessagesTest");
  }

  static byte[] bytes(String s) {
    return s.getBytes(StandardCharsets.UTF_8);
  }

  static String text(byte[] b) {
    return new String(b, StandardCharsets.UTF_8);
  }

  static ZemMessage item(String data) {
    try (ZemMsgCreateOptions options = new ZemMsgCreateOptions(ZemMsgCreateOptions.FORMAT_NAME)) {
      return new ZemMessage(bytes(data), "ITEM", options);
    }
  }

  static ZemMessage standalone(String xml) {
    try (ZemMsgCreateOptions options = new ZemMsgCreateOptions(ZemMsgCreateOptions.STANDALONE)) {
      return new ZemMessage(bytes(xml), null, options);
    }
  }

  // A code page name that does not fit whole is refused, and the options
  // keep the encoding they had, byte order included.
  static void codePageNames() {
    String[] refused = {"UTF-8\u0000x", "\u0000", "U".repeat(65), "\u00e9".repeat(33)};
    ZemMessage msg = standalone("<a>x</a>");
    try (ZemMsgWriteOptions write = new ZemMsgWriteOptions(ZemMsgWriteOptions.NO_MARGINS);
        ZemMsgCreateOptions create = new ZemMsgCreateOptions(ZemMsgCreateOptions.STANDALONE)) {
      write.setEncoding("UTF-16", ZemEncodingInfo.BYTEORDER_BE);
      for (String name : refused) {
        String what = "name of " + name.length() + " characters refused";
        ZemException e = JTest.raised(() -> write.setEncoding(name, 2));
        JTest.check(e != null && e.getReturnCode() == 20219, "write " + what);
        e = JTest.raised(() -> create.setEncoding(name, 2));
        JTest.check(e != null && e.getReturnCode() == 20219, "create " + what);
      }
      create.setEncoding("\u00e9".repeat(32), 0);
      byte[] written = msg.write(write);
      ZemEncodingInfo used = msg.getLastEncoding();
      JTest.eq("UTF-16", used.getCodePage(), "the encoding kept");
      JTest.eq(ZemEncodingInfo.BYTEORDER_BE, used.getByteOrder(), "the byte order kept");
      JTest.check(written.length > 2 && written[0] == (byte) 0xFE, "written big-endian");
    }
  }

  static void record() {
    ZemMessage msg = item(RECORD);
    JTest.eq("ITEM", msg.getFormatName(), "format name");
    JTest.eq("", msg.getXmlDocName(), "no document name");
    JTest.check(msg.isRoot(), "message is its root field");
    JTest.eq(3, msg.getNumOfFields(), "three fields");
    JTest.eq("AB12", msg.getField("code").getString(), "code");
    ZemField qty = msg.getField("qty");
    JTest.eq(42L, qty.getLong(), "quantity");
    JTest.eq(42.0, qty.getDouble(), "quantity as double");
    JTest.eq(ZemField.TYPE_NUMBER, qty.getType(), "number type");
    ZemField day = msg.getField(2);
    JTest.eq("day", day.getName(), "third field by index");
    ZemDate date = day.getDate();
    JTest.eq(2024, date.getYear(), "year");
    JTest.eq(29, date.getDay(), "day of month");
    ZemDate again = day.getDate();
    date.close();
    JTest.eq(2, again.getMonth(), "second date handle independent of the first");
    msg.getField("code").set("ZZ99");
    qty.set(7L);
    again.setDate(2001, 12, 31);
    day.set(again);
    JTest.eq("ZZ99000072001-12-31", text(msg.write()), "written record");
    JTest.eq("windows-1252", msg.getLastEncoding().getCodePage(), "written record's code page");
    JTest.check(qty.getParent().isRoot(), "parent is the root");
    ZemException unknown = JTest.raised(() -> msg.getField("nosuch"));
    JTest.check(unknown != null && unknown.getReturnCode() == 20205, "unknown field 20205");
    JTest.check(msg.findField("nosuch", ZemField.EXACT).isInvalid(), "findField gives invalid");
    long[] range = msg.getField("code").getValueLenRange();
    JTest.eq(2, range.length, "range pair");
    JTest.eq(4L, range[0], "value length minimum");
    JTest.eq(4L, range[1], "value length maximum");
    JTest.failsCheck("date", () -> day.set((ZemDate) null), "null date handle");
  }

  static void xml() {
    ZemMessage msg = standalone("<a><b>x</b><c/></a>");
    JTest.eq("a", msg.getXmlDocName(), "document name");
    JTest.eq("a", msg.getName(), "root name");
    ZemField b = msg.getField("b");
    JTest.eq("x", b.getString(), "element text");
    b.set("y");
    String odd = "s\uD83D\uDE00t";
    msg.getField("c").set(odd);
    try (ZemMsgWriteOptions options = new ZemMsgWriteOptions(ZemMsgWriteOptions.NO_MARGINS)) {
      String written = text(msg.write(options));
      JTest.check(written.contains("<a><b>y</b><c>" + odd + "</c></a>"), "written XML: " + written);
    }
    ZemEncodingInfo encoding = msg.getLastEncoding();
    JTest.check(!encoding.getCodePage().isEmpty(), "last encoding named: " + encoding.getCodePage());
    JTest.eq(odd, msg.getField("c").getString(), "surrogate pair round trip");
    ZemMessage memo;
    try (ZemMsgCreateOptions options = new ZemMsgCreateOptions(ZemMsgCreateOptions.STANDALONE)) {
      memo = new ZemMessage("Memo", options);
    }
    memo.getField("to").set("you");
    memo.getField("to").setCharacterData("me");
    JTest.eq("me", memo.getField("to").getCharacterData(), "character data");
    // Text XML cannot hold would be written out as a document no parser reads back.
    for (String refused : new String[] {"x\uD800", "\uDC00y", "a\u0001"}) {
      ZemException e = JTest.raised(() -> memo.getField("to").setCharacterData(refused));
      JTest.check(e != null && e.getReturnCode() == 20202, "character data XML cannot hold refused");
      JTest.eq("me", memo.getField("to").getCharacterData(), "character data kept");
    }
    ZemQName name = new ZemQName("p:n", "urn:p");
    memo.getField("q").set(name);
    ZemQName back = memo.getField("q").getQName();
    JTest.eq("n", back.getLocalPart(), "qualified name read back");
    JTest.eq("urn:p", back.getNsUri(), "qualified name URI read back");
    ZemDuration duration = new ZemDuration();
    duration.setDays(3);
    duration.setNegative(true);
    memo.getField("d").set(duration);
    JTest.eq("-P3D", memo.getField("d").getString(), "duration text");
    ZemDuration durationBack = memo.getField("d").getDuration();
    JTest.eq(3, durationBack.getDays(), "duration read back");
    JTest.check(durationBack.isNegative(), "duration sign read back");
    memo.getField("flag").setBool(true);
    JTest.check(memo.getField("flag").getBool(), "boolean read back");
    memo.getField("bin").set((byte[]) null);
    JTest.eq(0, memo.getField("bin").getByteArray().length, "null bytes store an empty value");
    ZemException bad = JTest.raised(() -> standalone("<a>"));
    JTest.check(bad != null && bad.getReturnCode() == 20005, "bad XML: parse error");
    JTest.check(bad != null && bad.getSecondary() == null, "bad XML: no secondary");
  }

  static void errors() {
    ZemException e = JTest.raised(() -> item("AB"));
    JTest.check(e != null && e.getReturnCode() == 20005, "short record: parse error");
    e = JTest.raised(() -> {
      try (ZemMsgCreateOptions o = new ZemMsgCreateOptions(ZemMsgCreateOptions.FORMAT_NAME)) {
        new ZemMessage(bytes("ABCD"), "nothere", o);
      }
    });
    JTest.check(e != null && e.getReturnCode() == 21003, "unknown format: repository error");
    JTest.check(e != null && e.getMessage().contains("Unknown object: ':jt:nothere'"),
        "repository error text: " + (e == null ? null : e.getMessage()));
    e = JTest.raised(() -> {
      try (ZemMsgCreateOptions o = new ZemMsgCreateOptions(0)) {
        new ZemMessage(bytes("<a/>"), "", o);
      }
    });
    JTest.check(e != null, "option 0 raises");
    if (e != null) {
      JTest.eq(20402, e.getReturnCode(), "invalid options code");
      JTest.check(e.getMessage().contains("ZemMessage message type is invalid: 0 ."), e.getMessage());
      JTest.eq(8, e.getErrorType(), "API error type");
      JTest.check(e.getSecondary() == null, "no secondary");
    }
    ZemMessage msg = standalone("<a/>");
    e = JTest.raised(() -> msg.write(new ZemMsgWriteOptions(1)));
    JTest.check(e != null && e.getReturnCode() == 20402, "bad write options");
    JTest.failsCheck("optHandle", () -> msg.write(null), "write without options");
    JTest.failsCheck("optHandle", () -> new ZemMessage(bytes("<a/>"), "", null), "parse without options");
  }

  static void copies() {
    ZemMessage source = standalone("<a><b>x</b></a>");
    ZemMessage copy = source.copy();
    copy.getField("b").set("changed");
    JTest.eq("x", source.getField("b").getString(), "copy independent");
    ZemException e = JTest.raised(copy::getLastEncoding);
    JTest.check(e != null && e.getReturnCode() == 20702, "copy has no last encoding");
    source.close();
    JTest.eq("changed", copy.getField("b").getString(), "copy usable after the source closed");
    ZemMessage empty;
    try (ZemMsgCreateOptions o = new ZemMsgCreateOptions(ZemMsgCreateOptions.STANDALONE)) {
      ZemException nullData = JTest.raised(() -> new ZemMessage(null, "", o));
      ZemException emptyData = JTest.raised(() -> new ZemMessage(new byte[0], "", o));
      JTest.eq(nullData == null ? null : nullData.getReturnCode(),
          emptyData == null ? null : emptyData.getReturnCode(), "null data is no data");
    }
  }

  static void closedHandles() {
    ZemMessage msg = standalone("<a><b>x</b></a>");
    ZemField b = msg.getField("b");
    msg.close();
    msg.close();
    JTest.failsCheck("handle", msg::getFormatName, "closed message");
    JTest.failsCheck("msgHandle", msg::write, "closed message write");
    JTest.failsCheck("handle", () -> msg.getField("b"), "closed message navigation");
    JTest.eq("x", b.getString(), "field outlives its closed message");
    b.close();
    JTest.failsCheck("handle", b::getString, "closed field");
    ZemField other = item(RECORD).getField("qty");
    JTest.failsCheck("field", () -> other.set(b), "closed second handle");
  }

  /**
   * A message closed while another thread writes it out or reads its fields: each call either
   * answers whole or raises the closed handle's check, and the close never frees what a call is
   * using.
   */
  static void closedWhileInUse() throws InterruptedException {
    StringBuilder xml = new StringBuilder("<a>");
    for (int i = 0; i < 2000; i++) xml.append("<b>v").append(i).append("</b>");
    final String document = xml.append("</a>").toString();
    for (int round = 0; round < 40; round++) {
      final ZemMessage msg = standalone(document);
      final java.util.concurrent.atomic.AtomicInteger calls =
          new java.util.concurrent.atomic.AtomicInteger();
      final String[] wrong = new String[1];
      final boolean writer = round % 2 == 0;
      Thread user = new Thread(() -> {
        while (true) {
          try {
            if (writer) {
              if (text(msg.write()).indexOf("v1999") < 0) wrong[0] = "a partial write";
            } else {
              try (ZemField first = msg.getField("b")) {
                if (!"v0".equals(first.getString())) wrong[0] = "a wrong field";
              }
            }
          } catch (ZemException e) {
            if (e.getReturnCode() != 21020) wrong[0] = "code " + e.getReturnCode();
            return;
          }
          calls.incrementAndGet();
        }
      });
      user.start();
      long end = System.nanoTime() + 60_000_000_000L;
      while (calls.get() == 0 && user.isAlive() && System.nanoTime() < end) Thread.onSpinWait();
      msg.close();
      user.join(120_000);
      JTest.check(!user.isAlive(), "round " + round + ": the user of a closed message ended");
      JTest.check(wrong[0] == null, "round " + round + ": " + wrong[0]);
    }
  }

  static void droppedObjectsAreFreed() throws InterruptedException {
    System.gc();
    JTest.check(JTest.liveObjectsDropTo(ZemNativeObjects.live(), 60_000), "settled before");
    long before = ZemNativeObjects.live();
    for (int i = 0; i < 1000; i++) {
      ZemMessage m = item(RECORD);
      m.getField("code").set(String.format("%04d", i));
      ZemDate d = m.getField("day").getDate();
      JTest.check(d.getYear() == 2024, "loop date");
    }
    JTest.check(ZemNativeObjects.live() >= before, "objects were made");
    JTest.check(JTest.liveObjectsDropTo(before, 60_000),
        "native objects freed: " + ZemNativeObjects.live() + " left of " + before);
    // Threads with messages of their own, while the cleaner frees dropped ones.
    Thread[] threads = new Thread[4];
    boolean[] ok = new boolean[threads.length];
    for (int t = 0; t < threads.length; t++) {
      final int slot = t;
      threads[t] = new Thread(() -> {
        boolean good = true;
        for (int i = 0; i < 250; i++) {
          ZemMessage m = item(RECORD);
          m.getField("qty").set((long) i);
          good &= m.getField("qty").getLong() == i;
        }
        ok[slot] = good;
      });
      threads[t].start();
    }
    for (Thread thread : threads) thread.join(120_000);
    for (boolean good : ok) JTest.check(good, "thread read its own values");
    JTest.check(JTest.liveObjectsDropTo(before, 60_000),
        "native objects of all threads freed: " + ZemNativeObjects.live() + " left of " + before);
  }
}
