/*
 * Checks the value classes for names, dates, durations, ranges and binary formats. The cases pin
 * down how derived parts follow the stored ones, how milliseconds that are too large stay
 * recognisably out of range, and that changing a copy or a source leaves the other alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "testing/typed_message.h"
#include "zemphf/zem_date.h"
#include "zemphf/zem_duration.h"
#include "zemphf/zem_field_format.h"
#include "zemphf/zem_qname.h"
#include "zemphf/zem_range.h"

namespace {

std::string utf8(const ZemStr& text) { return std::string(text.getUtf8(), text.getUtf8Len()); }

TEST(QNameTest, SplitsAndComposes) {
  // A name is split at its first colon only, so "a:b:c" has the local part "b:c". A leading or
  // trailing colon leaves one part empty, and the stored name still keeps that colon.
  struct Case {
    const char* name;
    const char* prefix;
    const char* local;
    const char* stored;
  } cases[] = {{"xs:string", "xs", "string", "xs:string"},
               {"a:b:c", "a", "b:c", "a:b:c"},
               {"local", "", "local", "local"},
               {":x", "", "x", ":x"},
               {"x:", "x", "", "x:"}};
  for (const Case& c : cases) {
    const ZemQName name(ZemStr(c.name, ZemStr::UTF8), ZemStr("urn:u", ZemStr::UTF8));
    EXPECT_EQ(utf8(name.getNsPrefix()), c.prefix) << c.name;
    EXPECT_EQ(utf8(name.getLocalPart()), c.local) << c.name;
    EXPECT_EQ(utf8(name.getName()), c.stored) << c.name;
    EXPECT_EQ(utf8(name.getNsUri()), "urn:u");
  }
  // Changing a part rebuilds the name: "x:" with the local part "y" becomes "x:y", and emptying
  // the prefix drops the colon as well.
  ZemQName name(ZemStr("x:", ZemStr::UTF8), ZemStr());
  name.setLocalPart(ZemStr("y", ZemStr::UTF8));
  EXPECT_EQ(utf8(name.getName()), "x:y");
  name.setNsPrefix(ZemStr());
  EXPECT_EQ(utf8(name.getName()), "y");
  const ZemQName parts(ZemStr("p", ZemStr::UTF8), ZemStr("item", ZemStr::UTF8), ZemStr());
  EXPECT_EQ(utf8(parts.getName()), "p:item");
  ZemQName copy(parts);
  copy.setNsPrefix(ZemStr("q", ZemStr::UTF8));
  EXPECT_EQ(utf8(parts.getName()), "p:item");
}

TEST(DateTest, PartsAndStatus) {
  const ZemDateEx date(2012, 5, 15);
  EXPECT_TRUE(date.isDate());
  EXPECT_EQ(date.getHours(), 0);
  EXPECT_EQ(date.getTimeZone().getType(), ZemTimeZone::UNKNOWN);
  // Four numbers make a time where three make a date; the 250 milliseconds are stored as 250000
  // microseconds.
  const ZemDateEx time(10, 30, 15, 250);
  EXPECT_EQ(time.getMicroseconds(), 250000);
  EXPECT_EQ(time.getMsecs(), 250);
  EXPECT_TRUE(time.isTime());
  ZemDateEx fraction;
  fraction.setMicroseconds(1999);
  EXPECT_EQ(fraction.getMilliseconds(), 1);
  // Integer division truncates toward zero, so -1500 gives -1 and not -2.
  fraction.setMicroseconds(-1500);
  EXPECT_EQ(fraction.getMilliseconds(), -1);
  fraction.setMilliseconds(7);
  EXPECT_EQ(fraction.getMicroseconds(), 7000);
  fraction.setStatus(ZemDateEx::GYEAR);
  EXPECT_FALSE(fraction.isDate() || fraction.isTime() || fraction.isDateTime());
  ZemDateEx copy(date);
  copy.getTimeZone().setType(ZemTimeZone::UTC);
  EXPECT_EQ(date.getTimeZone().getType(), ZemTimeZone::UNKNOWN);
  const ZemDate old(8, 0, 0, 5);
  EXPECT_TRUE(old.isTime());
  EXPECT_EQ(old.getMsecs(), 5);
  EXPECT_EQ(old.getYear(), 0);
}

TEST(DateTest, MillisecondsSaturateInsteadOfWrapping) {
  ZemDateEx date;
  // 4294968 * 1000 is 4294968000, which modulo 2^32 would be 704 and pass for a valid fraction of
  // a second.
  date.setMilliseconds(4294968);
  EXPECT_GT(date.getMicroseconds(), 999999);
  ZemDuration duration;
  duration.setMilliseconds(4294968);
  EXPECT_GT(duration.getMicroseconds(), 999999u);
}

TEST(DurationTest, MillisecondsAreAViewOfMicroseconds) {
  ZemDuration duration;
  duration.setMicroseconds(2500);
  EXPECT_EQ(duration.getMilliseconds(), 2u);
  duration.setMilliseconds(3);
  EXPECT_EQ(duration.getMicroseconds(), 3000u);
  ZemDuration copy(duration);
  copy.setNegative(true);
  EXPECT_FALSE(duration.isNegative());
}

TEST(RangeFormatTest, ValuesAsGiven) {
  EXPECT_EQ(ZemRange(), ZemRange(0, 0));
  EXPECT_NE(ZemRange(1, 5), ZemRange(1, 6));
  // Bounds are neither ordered nor refused: a minimum of 5 above a maximum of 1 stays as given.
  EXPECT_EQ(ZemRange(5, 1).getMin(), 5u);
  ZemFieldFormat source(ZemFieldFormat::BINARY_HEX);
  const ZemFieldFormat copy(source);
  source = ZemFieldFormat(ZemFieldFormat::BINARY_BASE64);
  EXPECT_EQ(copy.getFormat(), ZemFieldFormat::BINARY_HEX);
  EXPECT_EQ(source.getFormat(), ZemFieldFormat::BINARY_BASE64);
}

}  // namespace
