// A whole order record: a fixed header with a date and a big-endian
// binary, a one-byte count, the counted array of delimited lines holding numbers and times, an
// optional note and a trailer. It reads and writes back byte for byte.
#include <gtest/gtest.h>

#include "groups/tests/group_fixture.h"

namespace {

using namespace zemtest;
using Scope = VobGroupDefScope;

struct OrderRecord {
  GroupDefs defs;
  VobGroupDefImpl& order;

  OrderRecord() : order(defs.group(u":fmt:Order")) {
    auto& header = defs.group(u":fmt:Header", Scope::FIXED_WIDTH);
    GroupDefs::add(header, defs.text(u":fmt:Id", VobRange(6)), u"id");
    auto& day = defs.make<VobDateTimeDefImpl>(u":fmt:Day");
    day.setTextPresentation(u"YYYYMMDD");
    day.setWidth(VobRange(8));
    GroupDefs::add(header, day, u"day");
    auto& branch = defs.binaryNumber(u":fmt:Branch", VobNumberDefScope::INT16);
    branch.setByteOrder(VobTypeHolder<VobByteOrder>(VobByteOrder(VobByteOrder::BIG_ENDIAN_ORDER)));
    GroupDefs::add(header, branch, u"branch");

    auto& line = defs.delimited(u":fmt:Line", Scope::BETWEEN, Scope::ORDERED, u";");
    line.setSuffix(literal(u"|"));
    GroupDefs::add(line, defs.text(u":fmt:Sku", VobRange(1, 8)), u"sku");
    GroupDefs::add(line, defs.textNumber(u":fmt:Qty", VobRange(1, 4)), u"qty");
    auto& at = defs.make<VobDateTimeDefImpl>(u":fmt:At");
    at.setTextPresentation(u"HH:mm");
    at.setWidth(VobRange(5));
    GroupDefs::add(line, at, u"at", VobRange(0, 1));

    auto& note = defs.text(u":fmt:Note", VobRange(1, 20));
    note.setPrefixType(VobPrimitiveDefScope::TAG);
    note.setTag(literal(u"N="));
    note.setSuffix(literal(u"\\n"));

    GroupDefs::add(order, header, u"header");
    GroupDefs::add(order, defs.binaryNumber(u":fmt:Count", VobNumberDefScope::UINT8), u"lines");
    GroupDefs::addCounted(order, line, u"line", VobRange(0, 9), u"lines");
    GroupDefs::add(order, note, u"note", VobRange(0, 1));
    GroupDefs::add(order, defs.text(u":fmt:End", VobRange(3)), u"end");
  }
  const VobDataDef& def() { return Defs::handle(order); }
};

std::string record(const std::string& lines, char count, const std::string& rest) {
  return std::string("ORD00120040229") + std::string("\x01\x02", 2) + std::string(1, count) +
         lines + rest;
}

TEST(RecordRoundTripTest, AnOrderReadsAndWritesBackByteForByte) {
  OrderRecord r;
  ASSERT_EQ(errorOf([&] { ZemFormatHandling::validate(r.def()); }), "");
  const std::string cases[] = {
      record("ABC;12;09:30|XY;7;|", 2, "N=rush\nEND"),
      record("", 0, "END"),
      record("Q;1;23:59|", 1, "N=x\nEND"),
  };
  // An ordered group keeps the delimiter of an absent optional item.
  for (const std::string& data : cases) {
    const auto tree = parse(r.def(), data);
    EXPECT_EQ(format(tree), data);
  }
  const auto tree = parse(r.def(), cases[0]);
  const auto header = child(tree, 0);
  VobRc rc;
  EXPECT_EQ(zemAsPrimitive(child(header, 2))->getInt(rc), 258);
  const auto lines = arrayOf(child(tree, 2));
  ASSERT_EQ(lines->getLen(), 2u);
  EXPECT_EQ(textOf(child(lines->getRawAt(0), 0)), u"ABC");
  EXPECT_EQ(zemAsPrimitive(child(lines->getRawAt(1), 1))->getInt(rc), 7);
  EXPECT_FALSE(child(lines->getRawAt(1), 2)->hasActualValue());
  EXPECT_EQ(textOf(child(tree, 3)), u"rush");
}

TEST(RecordRoundTripTest, ALineAddedToTheTreeUpdatesTheCount) {
  OrderRecord r;
  const auto tree = parse(r.def(), record("", 0, "END"));
  const auto added = arrayOf(child(tree, 2))->getRawAt(0);
  setText(child(added, 0), u"NEW");
  setText(child(added, 1), u"5");
  EXPECT_EQ(format(tree), record("NEW;5;|", 1, "END"));
}

TEST(RecordRoundTripTest, DamagedOrdersAreRefused) {
  OrderRecord r;
  for (const std::string& data :
       {record("ABC;12;09:30|", 2, "END"), record("ABC;x;09:30|", 1, "END"),
        record("ABC;1;25:30|", 1, "END"), std::string("ORD001200402")}) {
    uint32_t code = 0;
    errorOf([&] { parse(r.def(), data); }, &code);
    EXPECT_EQ(code, 20005u);
  }
}

}  // namespace

namespace {

// An implied group: a count of one to three digits, then one character.
// The count is written in its own length, so it must read back from there.
TEST(RecordRoundTripTest, AnOpenWidthCountReadsBackWhereItsDigitsEnd) {
  GroupDefs defs;
  auto& counted = defs.group(u":fmt:Counted");
  GroupDefs::add(counted, defs.textNumber(u":fmt:N", VobRange(1, 3)), u"n");
  GroupDefs::add(counted, defs.text(u":fmt:End", VobRange(1)), u"end");
  const VobDataDef& def = Defs::handle(counted);
  const struct {
    const char* record;
    const char* written;  // the count in its own length
  } cases[] = {{"000?", "0?"}, {"0?", "0?"}, {"042x", "42x"}, {"1234", "1234"}};
  for (const auto& c : cases) {
    const auto tree = parse(def, c.record);
    EXPECT_EQ(format(tree), c.written) << c.record;
    const auto again = parse(def, c.written);
    EXPECT_EQ(format(again), c.written) << c.record;
    EXPECT_EQ(textOf(child(again, 1)), textOf(child(tree, 1))) << c.record;
  }
  // A count with no digit at all is still refused.
  EXPECT_NE(errorOf([&] { parse(def, "??"); }), "");
}

}  // namespace

namespace {

// A count, the counted pairs '/' k '/' v (k one to three characters, v an
// optional number of up to four digits), one closing character.
struct PairsRecord {
  GroupDefs defs;
  VobGroupDefImpl& counted;

  PairsRecord() : counted(defs.group(u":fmt:Counted")) {
    auto& pair = defs.delimited(u":fmt:Pair", Scope::BEFORE, Scope::ORDERED, u"/");
    GroupDefs::add(pair, defs.text(u":fmt:K", VobRange(1, 3)), u"k");
    GroupDefs::add(pair, defs.textNumber(u":fmt:V", VobRange(0, 4)), u"v", VobRange(0, 1));
    GroupDefs::add(counted, defs.textNumber(u":fmt:N", VobRange(1, 3)), u"n");
    GroupDefs::addCounted(counted, pair, u"pair", VobRange(0, 99), u"n");
    GroupDefs::add(counted, defs.text(u":fmt:End", VobRange(1)), u"end");
  }
  const VobDataDef& def() { return Defs::handle(counted); }
};

// A missing leading delimiter ends the pair before v: v is absent. Written
// back, v keeps its place among the delimiters of the ordered pair.
TEST(RecordRoundTripTest, AnAbsentLastItemOfAPairIsWrittenWithItsDelimiter) {
  PairsRecord r;
  const struct {
    const char* record;
    const char* written;
    const char16_t* v;
  } cases[] = {
      {"1/abc!", "1/abc/!", u"<none>"},
      {"1/abc/!", "1/abc/!", u"<none>"},
      {"1/a/12!", "1/a/12!", u"12"},
      {"2/a//b/7!", "2/a//b/7!", u"7"},
  };
  for (const auto& c : cases) {
    const auto tree = parse(r.def(), c.record);
    const auto pairs = arrayOf(child(tree, 1));
    EXPECT_EQ(textOf(child(pairs->getRawAt(pairs->getLen() - 1), 1)), c.v) << c.record;
    EXPECT_EQ(format(tree), c.written) << c.record;
    EXPECT_EQ(format(parse(r.def(), c.written)), c.written) << c.record;
  }
}

// Only their widths end n and v: a digit read as end can be read as a
// count once the record is written back, with n in its own length or
// with the delimiter of the absent v. Such a definition splits the same
// bytes two ways; the written form is refused.
TEST(RecordRoundTripTest, ADigitForEndIsTakenByACountOnceWritten) {
  PairsRecord r;
  const struct {
    std::string record;
    std::string written;
  } cases[] = {{"1/k'\x02"
                "0",
                "1/k'\x02/0"},
               {"0000", "00"}};
  for (const auto& c : cases) {
    const auto tree = parse(r.def(), c.record);
    EXPECT_EQ(textOf(child(tree, 2)), u"0") << c.record;
    EXPECT_EQ(format(tree), c.written) << c.record;
    uint32_t code = 0;
    const std::string error = errorOf([&] { parse(r.def(), c.written); }, &code);
    EXPECT_EQ(code, 20005u) << c.record;
    EXPECT_EQ(firstLine(error),
              "Failed to parse group item 'end'. Field width (0) is smaller than specified by the "
              "definition (1).")
        << c.record;
  }
}

}  // namespace

namespace {

// The tree as text: groups in braces, arrays in brackets, absent fields
// as "-".
std::string shapeOf(const ZemDcRef<ZemDcRawField>& field) {
  if (const ZemDcRef<ZemDcRawArray> array = arrayOf(field)) {
    std::string text = "[";
    for (uint32_t i = 0; i < array->getLen(); ++i) text += shapeOf(array->getRawAt(i)) + " ";
    return text + "]";
  }
  if (field->isGroup()) {
    if (!field->hasActualValue()) return "-";
    std::string text = "{";
    for (uint32_t i = 0; i < groupOf(field)->getNumOfFields(0); ++i)
      text += shapeOf(child(field, i)) + " ";
    return text + "}";
  }
  return field->hasActualValue() ? "'" + VobUniString(textOf(field)).toString() + "'" : "-";
}

// Shapes of delimited records whose absent optional items and groups once
// wrote delimiters that read back as items: each message is parsed,
// written, parsed and written again; the trees and the writes agree.
TEST(RecordRoundTripTest, AbsentOptionalItemsWriteNothingThatReadsBackAsAnItem) {
  using Scope = VobGroupDefScope;
  GroupDefs defs;
  // {before '|' string(1)? {fixed zoned(4)?}?}
  auto& before = defs.delimited(u":fmt:Before", Scope::BEFORE, Scope::ORDERED, u"|");
  GroupDefs::add(before, defs.text(u":fmt:One", VobRange(1)), u"s", VobRange(0, 1));
  auto& fixed = defs.group(u":fmt:Fixed", Scope::FIXED_WIDTH);
  auto& zoned = defs.make<VobNumberDefImpl>(u":fmt:Zoned");
  zoned.setTextPresentation(VobNumberDefScope::ZONED_DECIMAL);
  zoned.setNumberOfDigits(4);
  GroupDefs::add(fixed, zoned, u"z", VobRange(0, 1));
  GroupDefs::add(before, fixed, u"g", VobRange(0, 1));
  // {implied string(0..6) string(0..8) {after ';' string(1)?}?}
  auto& implied = defs.group(u":fmt:Implied");
  GroupDefs::add(implied, defs.text(u":fmt:Six", VobRange(0, 6)), u"a");
  GroupDefs::add(implied, defs.text(u":fmt:Eight", VobRange(0, 8)), u"b");
  auto& after = defs.delimited(u":fmt:After", Scope::AFTER, Scope::ORDERED, u";");
  GroupDefs::add(after, defs.text(u":fmt:Last", VobRange(1)), u"c", VobRange(0, 1));
  GroupDefs::add(implied, after, u"g", VobRange(0, 1));
  // {between ',' string(1..4) string(1..4)? string(1..4)?}
  auto& between = defs.delimited(u":fmt:Between", Scope::BETWEEN);
  GroupDefs::add(between, defs.text(u":fmt:A", VobRange(1, 4)), u"a");
  GroupDefs::add(between, defs.text(u":fmt:B", VobRange(1, 4)), u"b", VobRange(0, 1));
  GroupDefs::add(between, defs.text(u":fmt:C", VobRange(1, 4)), u"c", VobRange(0, 1));
  // {after ';' string(1..4) string(1..4)?} with a suffix
  auto& closed = defs.delimited(u":fmt:Closed", Scope::AFTER, Scope::ORDERED, u";");
  closed.setSuffix(literal(u"."));
  GroupDefs::add(closed, defs.text(u":fmt:X", VobRange(1, 4)), u"x");
  GroupDefs::add(closed, defs.text(u":fmt:Y", VobRange(1, 4)), u"y", VobRange(0, 1));

  const struct {
    VobGroupDefImpl* def;
    std::string message;
    std::string written;
  } cases[] = {
      {&before, "", ""},
      {&before, "|a", "|a"},
      {&before, "|a|0012", "|a|0012"},
      {&implied, "", ""},
      {&implied, "abc", "abc"},
      {&implied, "abcdefghij", "abcdefghij"},
      {&between, "a", "a"},
      {&between, "a,b", "a,b"},
      {&between, "a,,c", "a,,c"},
      // A place followed by more of the record is kept.
      {&closed, "x;;.", "x;;."},
      {&closed, "x;y;.", "x;y;."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("[" + c.message + "]");
    const VobDataDef& def = Defs::handle(*c.def);
    ZemDcRef<ZemDcRawField> first;
    ASSERT_EQ(errorOf([&] { first = parse(def, c.message); }), "");
    const std::string written = format(first);
    EXPECT_EQ(written, c.written);
    ZemDcRef<ZemDcRawField> again;
    ASSERT_EQ(errorOf([&] { again = parse(def, written); }), "") << "[" << written << "]";
    EXPECT_EQ(shapeOf(again), shapeOf(first));
    EXPECT_EQ(format(again), written);
  }
}

}  // namespace
