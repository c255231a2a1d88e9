// Date-time fields in records: read and written through their pattern,
// padded like strings, checked against their width, refused in binary.
#include <gtest/gtest.h>

#include "groups/tests/group_fixture.h"
#include "zemdata/date_time.h"
#include "zemfmt/raw_datetime.h"
#include "zemfmt/validator.h"

namespace {

using namespace zemtest;

// Tests that make several definitions in one Defs pass an id of their own for the later ones.
VobDateTimeDefImpl& dateTime(Defs& defs, const char16_t* pattern, VobRange width,
                             const char16_t* id = u":fmt:D") {
  auto& def = defs.make<VobDateTimeDefImpl>(id);
  def.setTextPresentation(pattern);
  def.setWidth(width);
  return def;
}

std::string lexical(const ZemDcRef<ZemDcRawField>& field) {
  const auto value = zemAsPrimitive(field)->getValue();
  if (!value) return "<none>";
  auto* g = static_cast<ZemDcGBase*>(value->cast(ZEMDC_GBASE));
  return g->getComponents().print(g->getComponentsType(), 0, 3).toString();
}

TEST(RawDateTimeTest, ADateReadsAndWritesBackTheSameText) {
  Defs defs;
  const VobDataDef& def = Defs::handle(dateTime(defs, u"YYYY-MM-DD", VobRange(10)));
  EXPECT_EQ(ZemFormatHandling::validate(def), nullptr);
  const auto tree = parse(def, "2004-01-07");
  EXPECT_EQ(lexical(tree), "2004-01-07");
  EXPECT_EQ(format(tree), "2004-01-07");
}

TEST(RawDateTimeTest, TextsThePatternRefusesAreParseErrors) {
  Defs defs;
  const VobDataDef& def = Defs::handle(dateTime(defs, u"YYYY-MM-DD", VobRange(10)));
  uint32_t code = 0;
  // The message quotes the text from the first wrong delimiter on, hence '/02/29' without the
  // year.
  std::string text = errorOf([&] { parse(def, "2004/02/29"); }, &code);
  EXPECT_EQ(code, 20005u);
  EXPECT_EQ(firstLine(text), "Delimiter is incorrect: '/02/29'. Expected: '-'.") << text;
  // The delimiters are right here and the day is not: 2004 is a leap year, so 29 February is
  // accepted below while the 30th is refused.
  text = errorOf([&] { parse(def, "2004-02-30"); }, &code);
  EXPECT_EQ(code, 20005u);
  EXPECT_NE(text, "");
  EXPECT_EQ(lexical(parse(def, "2004-02-29")), "2004-02-29");
}

TEST(RawDateTimeTest, APatternNarrowerThanTheFieldNeedsAPad) {
  Defs defs;
  // The pattern yields 8 characters for a field of exactly 10, and nothing says how to fill the
  // other 2.
  auto& bare = dateTime(defs, u"YYYYMMDD", VobRange(10));
  uint32_t code = 0;
  const std::string text = errorOf([&] { ZemFormatHandling::validate(Defs::handle(bare)); }, &code);
  EXPECT_EQ(code, 21002u);
  EXPECT_EQ(firstLine(text), "Pattern does not meet primitive width. Pattern width: '8'") << text;

  auto& padded = dateTime(defs, u"YYYYMMDD", VobRange(10), u":fmt:P");
  padded.setPad(literal(u"*"));
  padded.setJustify(VobPrimitiveDefScope::RIGHT);
  const VobDataDef& def = Defs::handle(padded);
  EXPECT_EQ(ZemFormatHandling::validate(def), nullptr);
  // Right-justified, the two pad characters stand before the 8 digits; they are dropped on reading
  // and put back on writing.
  const auto tree = parse(def, "**20040107");
  EXPECT_EQ(lexical(tree), "2004-01-07");
  EXPECT_EQ(format(tree), "**20040107");

  // A pad cannot help a pattern that is too long: 16 characters never fit in 10.
  auto& wide = dateTime(defs, u"YYYY-MM-DD HH:mm", VobRange(10), u":fmt:W");
  EXPECT_EQ(firstLine(errorOf([&] { ZemFormatHandling::validate(Defs::handle(wide)); })),
            "Pattern does not meet primitive width. Pattern width: '16'");
}

TEST(RawDateTimeTest, MeasuringAValueThenWritingItGivesTheSameText) {
  Defs defs;
  auto& padded = dateTime(defs, u"HH:mm", VobRange(8));
  padded.setPad(literal(u"*"));
  padded.setJustify(VobPrimitiveDefScope::CENTER);
  const VobDataDef& def = Defs::handle(padded);
  // Five characters centred in 8 leave 3 pads, one on the left and two on the right.
  const auto tree = parse(def, "*09:30**");
  ZemValidator actor{VobFastHeapRef()};
  ZemRawDateTime item(vobRefCast<VobDateTimeDef>(const_cast<VobDataDef&>(def)));
  const auto value = zemAsPrimitive(tree)->getValue();
  // The same value object is measured first and formatted next, so the text remembered for a value
  // must agree with the length reported for it.
  EXPECT_EQ(item.getOutLength(actor, ZemDcObjectRef(value.get())), 8);
  EXPECT_EQ(item.formatTextDateTimeToStr(actor, value).toString(), "*09:30**");
  EXPECT_EQ(format(tree), "*09:30**");
}

TEST(RawDateTimeTest, DefinitionsWithoutAUsablePatternAreRefused) {
  Defs defs;
  // Pattern and width are usable here, which leaves the binary format as the only reason to
  // refuse.
  auto& binary = dateTime(defs, u"YYYY-MM-DD", VobRange(10));
  binary.setFormat(VobPrimitiveDefScope::BINARY);
  EXPECT_EQ(firstLine(errorOf([&] { ZemFormatHandling::validate(Defs::handle(binary)); })),
            "Unsupported feature: Binary DateTime.");
  auto& none = defs.make<VobDateTimeDefImpl>(u":fmt:N");
  none.setWidth(VobRange(10));
  EXPECT_EQ(firstLine(errorOf([&] { ZemFormatHandling::validate(Defs::handle(none)); })),
            "Date/Time pattern is not specified.");
  // The width of 7 matches the length of the pattern, so the refusal comes from the pattern itself
  // and not from the width check.
  auto& wrong = dateTime(defs, u"YYYY-MM", VobRange(7), u":fmt:X");
  EXPECT_EQ(firstLine(errorOf([&] { ZemFormatHandling::validate(Defs::handle(wrong)); })),
            "Wrong date/time pattern: YYYY-MM");
}

TEST(RawDateTimeTest, AValueOfAnotherDateClassIsWrittenInThePatternsKind) {
  Defs defs;
  // Hours without minutes: the field holds a date, the pattern a dateTime.
  const VobDataDef& def = Defs::handle(dateTime(defs, u"YYYYMMDDHH", VobRange(10)));
  const auto tree = parse(def, "2004010712");
  // Only the day is compared, because the hour need not survive the value's conversion to a date.
  EXPECT_EQ(format(tree).substr(0, 8), "20040107");
  const auto fresh = newTree(def);
  VobRc rc;
  // The string is in the date's lexical form, not the pattern's. Writing turns the date into a
  // dateTime at midnight, which is where the final 00 comes from.
  zemAsPrimitive(fresh)->setString(rc, VobUniString(u"2001-02-03"), 0);
  ASSERT_TRUE(rc.isOk()) << (rc.getMsg() ? rc.getMsg() : "");
  EXPECT_EQ(format(fresh), "2001020300");
}

TEST(RawDateTimeTest, DatesInADelimitedGroupEndAtTheDelimiter) {
  GroupDefs defs;
  auto& group = defs.delimited(u":fmt:G", VobGroupDefScope::BETWEEN);
  GroupDefs::add(group, defs.text(u":fmt:s"), u"s");
  // The width range lets the times differ in length, 5 and 6 characters in the text below, so the
  // comma has to end each one.
  GroupDefs::add(group, dateTime(defs, u"HH mm", VobRange(5, 8)), u"t", VobRange(0, 3));
  const auto tree = parse(Defs::handle(group), "a,09 30,10  15");
  const auto times = arrayOf(child(tree, 1));
  ASSERT_EQ(times->getLen(), 2u);
  EXPECT_EQ(lexical(times->getRawAt(1)).substr(0, 5), "10:15");
  // The two blanks in "10  15" are accepted on reading, but the pattern writes one.
  EXPECT_EQ(format(tree), "a,09 30,10 15");
}

}  // namespace
