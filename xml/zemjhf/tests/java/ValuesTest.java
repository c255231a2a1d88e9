import com.orvane.vela.zem.ZemDate;
import com.orvane.vela.zem.ZemDuration;
import com.orvane.vela.zem.ZemException;
import com.orvane.vela.zem.ZemMsgConvertOptions;
import com.orvane.vela.zem.ZemMsgCreateOptions;
import com.orvane.vela.zem.ZemMsgWriteOptions;
import com.orvane.vela.zem.ZemQName;
import com.orvane.vela.zem.ZemTimeZone;

/** The value classes and options over their natives: dates, durations, names, zones. */
public final class ValuesTest {
  public static void main(String[] args) throws Exception {
    dates();
    timeZones();
    durations();
    qualifiedNames();
    options();
    JTest.finish("ValuesTest");
  }

  static void dates() {
    ZemDate d = new ZemDate();
    JTest.eq(0, d.getYear(), "new date year");
    JTest.eq(0, d.getStatus(), "new date status");
    ZemTimeZone z = d.getTimeZone();
    JTest.eq(0, z.getType(), "new date zone type");
    JTest.eq(0, z.getHours(), "new date zone hours");
    d.setMilliseconds(1234);
    JTest.eq(1234, d.getMilliseconds(), "ms");
    JTest.eq(1234000, d.getMicroseconds(), "us from ms");
    d.setMicroseconds(1999);
    JTest.eq(1, d.getMilliseconds(), "ms from us");
    d.setMicroseconds(-1500);
    JTest.eq(-1, d.getMilliseconds(), "negative us truncate toward zero");
    d.set(2024, 2, 29, 23, 59, 58, 7);
    JTest.eq(ZemDate.DATETIME, d.getStatus(), "set status");
    z.setType(ZemTimeZone.POSITIVE);
    z.setHours(5);
    z.setMinutes(30);
    d.setTime(1, 2, 3, 4);
    JTest.eq(0, d.getYear(), "setTime clears year");
    JTest.eq(ZemDate.TIME, d.getStatus(), "setTime status");
    JTest.eq(4000, d.getMicroseconds(), "setTime microseconds");
    d.setDate(2001, 12, 31);
    JTest.eq(0, d.getHours(), "setDate clears hours");
    JTest.eq(ZemDate.DATE, d.getStatus(), "setDate status");
    JTest.eq(5, d.getTimeZone().getHours(), "zone survives setDate");
    d.setHours(7);
    JTest.eq(ZemDate.DATE, d.getStatus(), "single setter keeps status");
    d.setStatus(77);
    JTest.eq(77, d.getStatus(), "status unchecked");
    ZemDate copy = d.copy();
    copy.getTimeZone().setHours(9);
    copy.setYear(1999);
    JTest.eq(5, d.getTimeZone().getHours(), "clone zone independent");
    JTest.eq(2001, d.getYear(), "clone independent");
    ZemTimeZone owned = new ZemTimeZone(ZemTimeZone.NEGATIVE, 3, 0);
    d.setTimeZone(owned);
    owned.close();
    JTest.eq(ZemTimeZone.NEGATIVE, d.getTimeZone().getType(), "setTimeZone copies");
    JTest.failsCheck("tz", () -> d.setTimeZone(null), "setTimeZone null zone");
    JTest.eq(ZemTimeZone.NEGATIVE, d.getTimeZone().getType(), "failed setTimeZone leaves zone");
    ZemDate closed = new ZemDate();
    closed.close();
    JTest.failsCheck("handle", () -> closed.setTimeZone(null), "both handles 0 names handle");
    JTest.failsCheck("handle", closed::getYear, "closed date");
    closed.close();
    // A zone borrowed from a date dies with it, without touching freed memory.
    ZemTimeZone borrowed = copy.getTimeZone();
    copy.close();
    JTest.check(borrowed.isClosed(), "borrowed zone closed with its date");
    JTest.failsCheck("handle", borrowed::getHours, "borrowed zone of a closed date");
    borrowed.close();
  }

  static void timeZones() {
    ZemTimeZone z = new ZemTimeZone(2, 5, 30);
    JTest.eq(2, z.getType(), "type");
    JTest.eq(30, z.getMinutes(), "minutes");
    z.setType(1);
    JTest.eq(5, z.getHours(), "setType keeps hours");
    JTest.eq(30, z.getMinutes(), "setType keeps minutes");
    JTest.eq(7, new ZemTimeZone(7, 0, 0).getType(), "type unchecked");
    ZemTimeZone c = z.copy();
    c.setHours(11);
    JTest.eq(5, z.getHours(), "zone clone independent");
    z.close();
    JTest.failsCheck("handle", z::getHours, "closed zone");
  }

  static void durations() {
    ZemDuration d = new ZemDuration();
    JTest.eq(0, d.getYears(), "new duration");
    JTest.check(!d.isNegative(), "new duration positive");
    d.setNegative(true);
    d.setDays(3);
    JTest.check(d.isNegative(), "sign kept");
    JTest.eq(3, d.getDays(), "days");
    d.setMilliseconds(250);
    JTest.eq(250, d.getMilliseconds(), "duration ms");
    JTest.eq(250000, d.getMicroseconds(), "duration us");
    d.setMicroseconds(1999);
    JTest.eq(1, d.getMilliseconds(), "duration ms from us");
    d.setYears(-1);
    JTest.eq(-1, d.getYears(), "32 bits unchanged");
    ZemDuration c = d.copy();
    JTest.check(c.isNegative(), "clone keeps sign");
    c.setDays(9);
    JTest.eq(3, d.getDays(), "duration clone independent");
    d.close();
    ZemException e = JTest.raised(d::isNegative);
    JTest.check(e != null && e.getReturnCode() == 21020, "closed duration raises");
  }

  static void qualifiedNames() {
    ZemQName q = new ZemQName("p:local", "urn:x");
    JTest.eq("p", q.getNsPrefix(), "prefix");
    JTest.eq("local", q.getLocalPart(), "local");
    JTest.eq("p:local", q.getName(), "name");
    JTest.eq("urn:x", q.getNsUri(), "uri");
    ZemQName plain = new ZemQName("plain", null);
    JTest.eq("", plain.getNsPrefix(), "no prefix is empty, not null");
    JTest.eq("plain", plain.getLocalPart(), "whole local part");
    JTest.eq("", plain.getNsUri(), "null uri is empty");
    ZemQName abc = new ZemQName("a:b:c", "");
    JTest.eq("a", abc.getNsPrefix(), "split at first colon");
    JTest.eq("b:c", abc.getLocalPart(), "rest is local part");
    ZemQName built = new ZemQName("p", "x", "urn:y");
    JTest.eq("p:x", built.getName(), "composed");
    JTest.eq("x", new ZemQName("", "x", "").getName(), "empty prefix");
    built.setNsPrefix("q");
    JTest.eq("q:x", built.getName(), "new prefix");
    built.setLocalPart("y");
    JTest.eq("q:y", built.getName(), "new local part");
    built.setNsPrefix(null);
    JTest.eq("y", built.getName(), "null prefix");
    q.setName("x");
    JTest.eq("", q.getNsPrefix(), "setName clears prefix");
    q.setNsUri("urn:z");
    JTest.eq("x", q.getName(), "setNsUri keeps name");
    String odd = "a\u0000b\uD83D\uDE00c";
    ZemQName text = new ZemQName(odd, "");
    JTest.eq(odd, text.getName(), "NUL and surrogate pair survive");
    ZemQName copy = text.copy();
    copy.setName("other");
    JTest.eq(odd, text.getName(), "qname clone independent");
    text.close();
    JTest.failsCheck("handle", text::getName, "closed qname");
  }

  static void options() {
    ZemMsgCreateOptions c = new ZemMsgCreateOptions(ZemMsgCreateOptions.MDR);
    c.setOptions(0x7fff0002);
    JTest.eq(0x7fff0002, c.getOptions(), "word unchecked");
    c.setNsUri(null);
    JTest.eq("", c.getNsUri(), "null uri");
    c.setNsUri("urn:a");
    ZemMsgCreateOptions cc = c.copy();
    cc.setNsUri("urn:b");
    cc.setOptions(1);
    JTest.eq("urn:a", c.getNsUri(), "options clone independent uri");
    JTest.eq(0x7fff0002, c.getOptions(), "options clone independent word");
    c.setEncoding("x".repeat(64), 2);
    ZemMsgWriteOptions w = new ZemMsgWriteOptions(ZemMsgWriteOptions.NO_MARGINS);
    JTest.eq(2, w.getOptions(), "write options");
    w.setEncoding(null, 0);
    ZemMsgConvertOptions v = new ZemMsgConvertOptions(ZemMsgConvertOptions.TO_XML);
    v.setNsUri("urn:v");
    JTest.eq("urn:v", v.copy().getNsUri(), "convert options clone");
    v.close();
    v.close();
    JTest.failsCheck("handle", v::getOptions, "closed options");
    JTest.failsCheck("handle", () -> v.setNsUri("x"), "closed options set");
  }
}
