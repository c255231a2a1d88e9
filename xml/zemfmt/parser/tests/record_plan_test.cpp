// The parse plan of flat record layouts: which layouts get one, and that a
// record read through it gives the values, the bytes written back and the
// errors of the general walk.
#include "zemfmt/record_plan.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "groups/tests/group_fixture.h"
#include "numbers/tests/number_fixture.h"
#include "vobutil/text_conversion.h"
#include "zemfmt/cached_fmt.h"
#include "zemfmt/def_text.h"
#include "zemfmt/nls.h"
#include "zemfmt/parser.h"
#include "zemutil/return_codes.h"

namespace {

using namespace zemtest;
using Scope = VobGroupDefScope;
using Kind = ZemRecordPlan::Kind;

const VobTypeHolder<VobByteOrder> kBig{VobByteOrder(VobByteOrder::BIG_ENDIAN_ORDER)};

// A fixed record of every kind of step: a padded text, a big-endian
// integer, a native integer, a packed and a zoned decimal, a date and a
// restricted text (visited).
struct FlatRecord {
  GroupDefs defs;
  VobGroupDefImpl& group;

  FlatRecord() : group(defs.group(u":fmt:Flat", Scope::FIXED_WIDTH)) {
    auto& name = defs.text(u":fmt:Name", VobRange(6));
    name.setPad(literal(u"*"));
    GroupDefs::add(group, name, u"name");
    auto& big = defs.binaryNumber(u":fmt:Big", VobNumberDefScope::INT32);
    big.setByteOrder(kBig);
    GroupDefs::add(group, big, u"big");
    GroupDefs::add(group, defs.binaryNumber(u":fmt:Small", VobNumberDefScope::UINT16), u"small");
    auto& amount = defs.binaryNumber(u":fmt:Amount", VobNumberDefScope::PACKED_DECIMAL);
    amount.setNumberOfDigits(5);
    amount.setPointLocation(2);
    GroupDefs::add(group, amount, u"amount");
    auto& zone = defs.make<VobNumberDefImpl>(u":fmt:Zone");
    zone.setTextPresentation(VobNumberDefScope::ZONED_DECIMAL);
    zone.setNumberOfDigits(4);
    GroupDefs::add(group, zone, u"zone");
    auto& day = defs.make<VobDateTimeDefImpl>(u":fmt:Day");
    day.setTextPresentation(u"YYYYMMDD");
    day.setWidth(VobRange(8));
    GroupDefs::add(group, day, u"day");
    auto& flag = defs.text(u":fmt:Flag", VobRange(1));
    flag.setRestriction(Defs::values({u"Y", u"N"}));
    GroupDefs::add(group, flag, u"flag");
  }
  const VobDataDef& def() { return Defs::handle(group); }
};

std::string flat(const std::string& name, const std::string& amount, const std::string& zone,
                 const std::string& day, const std::string& flag) {
  return name + std::string("\x00\x01\xE2\x40", 4) + std::string("\x07\x00", 2) + amount + zone +
         day + flag;
}

// What a parse gives: each field's class and text and the record written
// back, or the error.
std::string outcome(const std::function<ZemDcRef<ZemDcRawField>()>& parse) {
  std::string out;
  const std::string error = errorOf([&] {
    const ZemDcRef<ZemDcRawField> tree = parse();
    const ZemDcRef<ZemDcRawGroup> group = groupOf(tree);
    for (uint32_t i = 0; i < group->getNumOfFields(0); ++i) {
      const ZemDcRef<ZemDcRawPrimitive> field = zemAsPrimitive(group->getRawFieldAt(i));
      const auto value = field->getValue();
      VobRc rc;
      out += value ? std::to_string(value->getClassId()) + ":" + field->getString(rc).toString()
                   : "<none>";
      out += '|';
    }
    out += format(tree);
  });
  return error.empty() ? out : "error: " + error;
}

// The general walk alone, as the record road runs it without a plan.
ZemDcRef<ZemDcRawField> generalParse(const VobDataDef& def, const std::string& data,
                                     const ZemEncoding& encoding) {
  const ZemDcRef<ZemDcRawField> tree = newTree(def);
  ZemDataBuffer input = bytes(data);
  ZemParser parser(input, nullptr, tree->getFastHeap(), tree->getFastHeap());
  parser.parse(tree, &encoding);
  if (parser.getReader().getPosition() < input.getDataLen())
    zemThrowRawError(ZEMRC_PARSE_ERROR, "(20000+5)", 0, nullptr, "Extra data in message.", parser,
                     zemDefText(def));
  return tree;
}

TEST(RecordPlanTest, AFlatLayoutGetsOneStepPerItem) {
  FlatRecord r;
  const ZemCachedFmtPtr format(new ZemCachedFmt(r.def()));
  ASSERT_NE(format->getPlan(), nullptr);
  EXPECT_EQ(format->getPlan()->kinds(),
            (std::vector<Kind>{Kind::TEXT, Kind::BINARY_NUMBER, Kind::BINARY_NUMBER, Kind::DECIMAL,
                               Kind::DECIMAL, Kind::DATE_TIME, Kind::VISIT}));
}

// A record of a group repeated twice and a text repeated three times
// reads to one text per occurrence, and leaves parsing to the general walk;
// a field that does not read to its text (a text integer that counts
// items, a text of listed values) leaves it without a plan.
TEST(RecordPlanTest, GroupsAndFixedRepeatsReadToOneTextPerOccurrence) {
  GroupDefs defs;
  auto& line = defs.group(u":fmt:Line", Scope::FIXED_WIDTH);
  GroupDefs::add(line, defs.text(u":fmt:Sku", VobRange(3)), u"sku");
  GroupDefs::add(line, defs.text(u":fmt:Qty", VobRange(2)), u"qty");
  auto& record = defs.group(u":fmt:Order", Scope::FIXED_WIDTH);
  auto& count = defs.text(u":fmt:Count", VobRange(1));
  GroupDefs::add(record, count, u"count");
  GroupDefs::add(record, line, u"line", VobRange(2));
  GroupDefs::add(record, defs.text(u":fmt:Note", VobRange(1)), u"note", VobRange(3));
  const ZemCachedFmtPtr format(new ZemCachedFmt(Defs::handle(record)));
  const ZemRecordPlan* plan = format->getPlan();
  ASSERT_NE(plan, nullptr);
  EXPECT_FALSE(plan->flat());
  EXPECT_TRUE(plan->readsTexts());
  // count, line (sku, qty) twice, note three times.
  std::string shape;
  for (const ZemRecordPlan::Node& node : plan->nodes())
    shape += VobUniString(node.item->itemName()).toString() + "<" +
             (node.parent == ZemRecordPlan::kNoStep ? "-" : std::to_string(node.parent)) + ":" +
             (node.step == ZemRecordPlan::kNoStep ? "-" : std::to_string(node.step)) + " ";
  EXPECT_EQ(shape,
            "count<-:0 line<-:- sku<1:1 qty<1:2 line<-:- sku<4:3 qty<4:4 note<-:5 note<-:6 "
            "note<-:7 ");
  std::string bytes = "2ABC01DEF02xyz";
  ZemDataBuffer input(bytes.data(), static_cast<uint32_t>(bytes.size()));
  ZemRecordPlan::Texts texts;
  ASSERT_TRUE(plan->readTexts(input, VobFastHeapRef(), texts));
  std::string read;
  for (const auto& [from, length] : texts.spans)
    read += VobUniString(texts.units.substr(from, length)).toString() + "|";
  EXPECT_EQ(read, "2|ABC|01|DEF|02|x|y|z|");
  ZemDataBuffer out;
  ASSERT_TRUE(plan->writeTexts(texts, VobFastHeapRef(), out));
  EXPECT_EQ(std::string(out.getBuffer(), out.getDataLen()), bytes);
  // The general walk parses the record.
  ZemParser parser(input, nullptr, VobFastHeapRef(), VobFastHeapRef());
  EXPECT_FALSE(plan->parse(parser, newTree(Defs::handle(record)), nullptr));

  GroupDefs counted;
  auto& other = counted.group(u":fmt:Counted", Scope::FIXED_WIDTH);
  GroupDefs::add(other, counted.textNumber(u":fmt:N", VobRange(1)), u"n");
  GroupDefs::addCounted(other, counted.text(u":fmt:Item", VobRange(2)), u"item", VobRange(0, 9),
                        u"n");
  EXPECT_EQ(ZemCachedFmtPtr(new ZemCachedFmt(Defs::handle(other)))->getPlan(), nullptr);
  GroupDefs visited;
  auto& flagged = visited.group(u":fmt:Flagged", Scope::FIXED_WIDTH);
  auto& flag = visited.text(u":fmt:Flag", VobRange(1));
  flag.setRestriction(Defs::values({u"Y", u"N"}));
  GroupDefs::add(flagged, flag, u"flag", VobRange(2));
  EXPECT_EQ(ZemCachedFmtPtr(new ZemCachedFmt(Defs::handle(flagged)))->getPlan(), nullptr);
}

// Items counted by an earlier number read as many occurrences as it says,
// the others with no text; texts write back only when they hold as many
// occurrences as their counts say.
TEST(RecordPlanTest, CountedItemsReadAsManyOccurrencesAsTheirCountSays) {
  GroupDefs defs;
  auto& record = defs.group(u":fmt:Counted", Scope::FIXED_WIDTH);
  auto& count = defs.binaryNumber(u":fmt:Count", VobNumberDefScope::INT32);
  count.setByteOrder(kBig);
  GroupDefs::add(record, count, u"n");
  GroupDefs::addCounted(record, defs.text(u":fmt:Item", VobRange(2)), u"item", VobRange(0, 3),
                        u"n");
  GroupDefs::add(record, defs.text(u":fmt:End", VobRange(1)), u"end");
  const ZemCachedFmtPtr format(new ZemCachedFmt(Defs::handle(record)));
  const ZemRecordPlan* plan = format->getPlan();
  ASSERT_NE(plan, nullptr);
  EXPECT_TRUE(plan->counted());
  EXPECT_FALSE(plan->flat());
  ASSERT_EQ(plan->nodes().size(), 5u);
  EXPECT_EQ(plan->nodes()[3].count, 0u);
  EXPECT_EQ(plan->nodes()[3].occurrence, 2u);
  const auto counted = [](char n) { return std::string("\0\0\0", 3) + n; };
  const struct {
    std::string bytes;
    const char* texts;  // nullptr: not read
  } cases[] = {
      {counted(2) + "ABCDz", "2|AB|CD|-|z|"},
      {counted(0) + "z", "0|-|-|-|z|"},
      {counted(3) + "ABCDEFz", "3|AB|CD|EF|z|"},
      {counted(4) + "ABCDEFGHz", nullptr},
      {counted(2) + "ABz", nullptr},
      {counted(1) + "ABCDz", nullptr},
      {std::string("\xFF\xFF\xFF\xFF") + "z", nullptr},
  };
  for (const auto& c : cases) {
    ZemDataBuffer input(const_cast<char*>(c.bytes.data()), static_cast<uint32_t>(c.bytes.size()));
    ZemRecordPlan::Texts texts;
    const bool read = plan->readTexts(input, VobFastHeapRef(), texts);
    EXPECT_EQ(read, c.texts != nullptr) << c.bytes.size();
    if (!read) continue;
    std::string shown;
    for (const auto& [from, length] : texts.spans)
      shown += (from == ZemRecordPlan::kAbsent
                    ? std::string("-")
                    : VobUniString(texts.units.substr(from, length)).toString()) +
               "|";
    EXPECT_EQ(shown, c.texts);
    ZemDataBuffer out;
    ASSERT_TRUE(plan->writeTexts(texts, VobFastHeapRef(), out));
    EXPECT_EQ(std::string(out.getBuffer(), out.getDataLen()), c.bytes);
    // One occurrence more or less than counted is the general road's.
    ZemRecordPlan::Texts other = texts;
    other.spans[3] = other.spans[3].first == ZemRecordPlan::kAbsent
                         ? other.spans[4]
                         : std::make_pair(ZemRecordPlan::kAbsent, 0u);
    EXPECT_FALSE(plan->writeTexts(other, VobFastHeapRef(), out));
  }
}

// A "YYYY-MM-DD" date item named day.
void addPlainDay(GroupDefs& defs, VobGroupDefImpl& group) {
  auto& day = defs.make<VobDateTimeDefImpl>(u":fmt:Day");
  day.setTextPresentation(u"YYYY-MM-DD");
  day.setWidth(VobRange(10));
  GroupDefs::add(group, day, u"day");
}

// Texts of one item each, as readTexts gives them.
ZemRecordPlan::Texts textsOf(const std::vector<std::u16string>& fields) {
  ZemRecordPlan::Texts texts;
  for (const std::u16string& field : fields) {
    texts.spans.emplace_back(static_cast<uint32_t>(texts.units.size()),
                             static_cast<uint32_t>(field.size()));
    texts.units += field;
  }
  return texts;
}

// The same texts in UTF-8.
ZemRecordPlan::Utf8Texts utf8Of(const ZemRecordPlan::Texts& texts) {
  ZemRecordPlan::Utf8Texts utf8;
  std::string field;
  for (const auto& [from, length] : texts.spans) {
    vobUtf16ToUtf8(texts.units.data() + from, length, field);
    utf8.spans.emplace_back(static_cast<uint32_t>(utf8.units.size()),
                            static_cast<uint32_t>(field.size()));
    utf8.units += field;
  }
  return utf8;
}

template <typename Texts>
std::optional<std::string> written(const ZemRecordPlan& plan, const Texts& texts) {
  ZemDataBuffer out;
  if (!plan.writeTexts(texts, VobFastHeapRef(), out)) return std::nullopt;
  return std::string(out.getBuffer(), out.getDataLen());
}

// The native code page named by another name of the same page: the
// plan's byte road, settled under the first, no longer holds.
class NativeAlias {
 public:
  NativeAlias() { setenv(ZEM_NATIVE_RECORD_CODEPAGE, "CP1252", 1); }
  ~NativeAlias() { unsetenv(ZEM_NATIVE_RECORD_CODEPAGE); }
  NativeAlias(const NativeAlias&) = delete;
  NativeAlias& operator=(const NativeAlias&) = delete;
};

// Texts written on the byte road, without a formatter, give the bytes the
// code page's converter gives, or are refused alike: edge values of each
// field and random names of units in and beyond the code page.
TEST(RecordPlanTest, TextsWriteOnTheByteRoadAsThroughTheCodePage) {
  GroupDefs defs;
  auto& group = defs.group(u":fmt:Typed", Scope::FIXED_WIDTH);
  auto& name = defs.text(u":fmt:Name", VobRange(6));
  name.setPad(literal(u"*"));
  GroupDefs::add(group, name, u"name");
  auto& big = defs.binaryNumber(u":fmt:Big", VobNumberDefScope::INT32);
  big.setByteOrder(kBig);
  GroupDefs::add(group, big, u"big");
  GroupDefs::add(group, defs.binaryNumber(u":fmt:Native", VobNumberDefScope::INT32), u"native");
  auto& amount = defs.binaryNumber(u":fmt:Amount", VobNumberDefScope::PACKED_DECIMAL);
  amount.setNumberOfDigits(5);
  amount.setPointLocation(2);
  GroupDefs::add(group, amount, u"amount");
  auto& zone = defs.make<VobNumberDefImpl>(u":fmt:Zone");
  zone.setTextPresentation(VobNumberDefScope::ZONED_DECIMAL);
  zone.setNumberOfDigits(4);
  GroupDefs::add(group, zone, u"zone");
  addPlainDay(defs, group);
  const ZemCachedFmtPtr format(new ZemCachedFmt(Defs::handle(group)));
  const ZemRecordPlan* plan = format->getPlan();
  ASSERT_NE(plan, nullptr);
  ASSERT_NE(plan->byteUnits(), nullptr);

  const std::vector<std::u16string> base{u"ab", u"123", u"-7", u"12.34", u"42", u"2024-02-29"};
  const struct {
    size_t field;
    std::u16string text;
  } changes[] = {
      {0, u"abcdef"},       {0, u"abcdefg"},     {0, u"\u00e9\u20ac\u0152"},
      {0, u"a\u0100"},      {0, u"a*b"},         {0, u""},
      {0, u"\u00ff\u0081"}, {1, u"-2147483648"}, {1, u"2147483647"},
      {1, u"2147483648"},   {1, u"+5"},          {1, u"007"},
      {1, u"-0"},           {1, u"1.0"},         {2, u"0"},
      {3, u"-0.00"},        {3, u"0.5"},         {3, u"123.45"},
      {3, u"1234.5"},       {3, u"-1.2"},        {3, u"1.234"},
      {3, u"00012.30"},     {3, u"-"},           {3, u"1e2"},
      {4, u"-0"},           {4, u"9999"},        {4, u"10000"},
      {4, u"0007"},         {4, u"-12"},         {5, u"2024-1-01"},
      {5, u"2024-12-31"},   {5, u"20241231"},
  };
  std::vector<std::vector<std::u16string>> cases{base};
  for (const auto& change : changes) {
    cases.push_back(base);
    cases.back()[change.field] = change.text;
  }
  std::mt19937 random(73);
  for (int i = 0; i < 300; ++i) {
    std::u16string text(1 + random() % 7, u' ');
    // Mostly ASCII, now and then a unit the page may lack.
    for (char16_t& unit : text)
      unit = static_cast<char16_t>(random() % 4 ? 0x21 + random() % 0x5E : 0x80 + random() % 0x100);
    cases.push_back(base);
    cases.back()[0] = text;
  }
  size_t taken = 0;
  for (const auto& fields : cases) {
    const ZemRecordPlan::Texts texts = textsOf(fields);
    const ZemRecordPlan::Utf8Texts utf8 = utf8Of(texts);
    const std::optional<std::string> road = written(*plan, texts);
    // The UTF-8 of the texts goes straight to the bytes, as the units do.
    EXPECT_EQ(written(*plan, utf8), road) << utf8.units;
    ZemRecordPlan::ByteTexts read;
    if (road) {
      const ZemDataBuffer record(const_cast<char*>(road->data()),
                                 static_cast<uint32_t>(road->size()));
      EXPECT_TRUE(plan->readByteTexts(record, read));
    }
    const NativeAlias alias;
    const std::optional<std::string> converter = written(*plan, texts);
    EXPECT_EQ(road, converter) << VobUniString(fields[0]).toString() << " "
                               << VobUniString(fields[3]).toString();
    EXPECT_EQ(written(*plan, utf8), converter) << utf8.units;
    if (!road) continue;
    ++taken;
    // Under the other name the byte road is off: the converter wrote it.
    const ZemDataBuffer record(const_cast<char*>(road->data()),
                               static_cast<uint32_t>(road->size()));
    EXPECT_FALSE(plan->readByteTexts(record, read));
  }
  EXPECT_EQ(written(*plan, textsOf(base)),
            std::string("ab****\x00\x00\x00\x7B\xF9\xFF\xFF\xFF\x01\x23\x4C"
                        "0042"
                        "2024-02-29",
                        31));
  EXPECT_GT(taken, 100u);
  // Bytes that are no UTF-8 are refused on both roads: a lone continuation,
  // an overlong form, a cut sequence, an encoded surrogate.
  for (const std::string bad : {"\x80", "\xC1\xA9", "\xE2\x82", "\xED\xA0\x80", "a\xFF"}) {
    ZemRecordPlan::Utf8Texts utf8 = utf8Of(textsOf(base));
    utf8.spans[0] = {static_cast<uint32_t>(utf8.units.size()), static_cast<uint32_t>(bad.size())};
    utf8.units += bad;
    EXPECT_EQ(written(*plan, utf8), std::nullopt) << bad;
    const NativeAlias alias;
    EXPECT_EQ(written(*plan, utf8), std::nullopt) << bad;
  }
}

// The form of each field's texts, by the value it makes: integers of at
// most nine digits take an xs:int's text, a decimal its point.
TEST(RecordPlanTest, EachFieldsTextsTakeTheFormOfItsValue) {
  using Form = ZemRecordPlan::TextForm;
  GroupDefs defs;
  auto& group = defs.group(u":fmt:Forms", Scope::FIXED_WIDTH);
  GroupDefs::add(group, defs.text(u":fmt:Name", VobRange(4)), u"name");
  GroupDefs::add(group, defs.binaryNumber(u":fmt:Word", VobNumberDefScope::INT32), u"word");
  const auto zoned = [&](const char16_t* id, int32_t digits, int32_t point) -> VobNumberDefImpl& {
    auto& number = defs.make<VobNumberDefImpl>(id);
    number.setTextPresentation(VobNumberDefScope::ZONED_DECIMAL);
    number.setNumberOfDigits(digits);
    if (point) number.setPointLocation(point);
    return number;
  };
  GroupDefs::add(group, zoned(u":fmt:Nine", 9, 0), u"nine");
  GroupDefs::add(group, zoned(u":fmt:Ten", 10, 0), u"ten");
  GroupDefs::add(group, zoned(u":fmt:Cents", 7, 2), u"cents");
  addPlainDay(defs, group);
  const ZemCachedFmtPtr format(new ZemCachedFmt(Defs::handle(group)));
  const ZemRecordPlan* plan = format->getPlan();
  ASSERT_NE(plan, nullptr);
  ASSERT_TRUE(plan->readsTexts());
  EXPECT_EQ(plan->textForms(), (std::vector<Form>{Form::STRING, Form::INT32, Form::INT32,
                                                  Form::INTEGER, Form::DECIMAL, Form::DATE}));
  // A plan that does not read texts has no form of them.
  FlatRecord r;
  const ZemCachedFmtPtr visited(new ZemCachedFmt(r.def()));
  ASSERT_NE(visited->getPlan(), nullptr);
  ASSERT_FALSE(visited->getPlan()->readsTexts());
  for (Form form : visited->getPlan()->textForms()) EXPECT_EQ(form, Form::OTHER);
}

TEST(RecordPlanTest, LayoutsThatAreNotFlatGetNone) {
  const std::vector<std::function<void(GroupDefs&, VobGroupDefImpl&)>> changes{
      [](GroupDefs&, VobGroupDefImpl& g) { g.setOrder(Scope::UNORDERED); },
      [](GroupDefs&, VobGroupDefImpl& g) { g.setDelimited(Scope::BETWEEN, literal(u",")); },
      [](GroupDefs&, VobGroupDefImpl& g) { g.setTag(literal(u"T")); },
      [](GroupDefs&, VobGroupDefImpl& g) { g.setSuffix(literal(u";")); },
      [](GroupDefs& d, VobGroupDefImpl& g) {
        GroupDefs::add(g, d.text(u":fmt:Opt", VobRange(2)), u"opt", VobRange(0, 1));
      },
      [](GroupDefs& d, VobGroupDefImpl& g) {
        GroupDefs::add(g, d.text(u":fmt:Many", VobRange(2)), u"many", VobRange(3));
      },
      [](GroupDefs& d, VobGroupDefImpl& g) {
        auto& tagged = d.text(u":fmt:Tagged", VobRange(2));
        tagged.setPrefixType(VobPrimitiveDefScope::TAG);
        tagged.setTag(literal(u"X="));
        GroupDefs::add(g, tagged, u"tagged");
      },
      [](GroupDefs& d, VobGroupDefImpl& g) {
        auto& ended = d.text(u":fmt:Ended", VobRange(2));
        ended.setSuffix(literal(u"!"));
        GroupDefs::add(g, ended, u"ended");
      },
      [](GroupDefs& d, VobGroupDefImpl& g) {
        auto& inner = d.group(u":fmt:Inner", Scope::FIXED_WIDTH);
        GroupDefs::add(inner, d.text(u":fmt:In", VobRange(2)), u"in");
        GroupDefs::add(g, inner, u"inner");
      },
  };
  for (size_t i = 0; i < changes.size(); ++i) {
    FlatRecord r;
    changes[i](r.defs, r.group);
    EXPECT_EQ(ZemRecordPlan::make(r.def()), nullptr) << "change " << i;
  }
}

TEST(RecordPlanTest, RecordsReadAsTheGeneralWalkReadsThem) {
  const std::string name = "Ab****";
  const std::string amount("\x12\x34\x5C", 3);
  const std::string cases[] = {
      flat(name, amount, "0042", "20261217", "Y"),
      flat("******", std::string("\x00\x00\x1D", 3), "9999", "20000229", "N"),
      // Bad values: a packed sign, a zoned digit, a date, a restricted text.
      flat(name, std::string("\x12\x34\x56", 3), "0042", "20261217", "Y"),
      flat(name, amount, "00A2", "20261217", "Y"),
      flat(name, amount, "0042", "20261317", "Y"),
      flat(name, amount, "0042", "20261217", "X"),
      // Data missing, data left over.
      flat(name, amount, "0042", "20261217", ""),
      flat(name, amount, "0042", "20261217", "YY"),
      std::string("Ab"),
  };
  const ZemEncoding encodings[] = {ZemEncoding(), kLittleEndian, kEbcdic};
  for (const ZemEncoding& encoding : encodings) {
    FlatRecord r;
    const ZemCachedFmtPtr format(new ZemCachedFmt(r.def()));
    ASSERT_NE(format->getPlan(), nullptr);
    for (const std::string& data : cases) {
      const std::string planned = outcome([&] {
        return ZemFormatHandling::parse(format, bytes(data), encoding, nullptr, 0, VobFastHeapRef(),
                                        nullptr);
      });
      EXPECT_EQ(planned, outcome([&] { return generalParse(r.def(), data, encoding); }))
          << encoding.getCodePage() << ": " << data;
      if (&data == &cases[0] && encoding.isDefaultCodePage()) {
        EXPECT_EQ(planned.substr(planned.rfind('|') + 1), data);
      }
    }
  }
}

TEST(RecordPlanTest, TakesAGoodRecordOfItsOwnDefinitionWhole) {
  FlatRecord r;
  FlatRecord other;
  const ZemCachedFmtPtr format(new ZemCachedFmt(r.def()));
  const std::string data = flat("Ab****", std::string("\x12\x34\x5C", 3), "0042", "20261217", "Y");
  const ZemEncoding encoding;
  // The plan's steps hold the items of its own definition: a tree of
  // another definition, even of the same layout, is left to the general
  // walk.
  for (const VobDataDef* def : {&format->getDef(), &other.def()}) {
    const ZemDcRef<ZemDcRawField> tree = newTree(*def);
    ZemDataBuffer input = bytes(data);
    ZemParser parser(input, nullptr, tree->getFastHeap(), tree->getFastHeap());
    const bool own = def == &format->getDef();
    EXPECT_EQ(format->getPlan()->parse(parser, tree, &encoding), own);
    if (own) {
      EXPECT_EQ(parser.getReader().getPosition(), data.size());
    }
  }
}

TEST(RecordPlanTest, ADebugStreamGetsTheGeneralWalksEntries) {
  FlatRecord r;
  const ZemCachedFmtPtr format(new ZemCachedFmt(r.def()));
  const std::string data = flat("Ab****", std::string("\x12\x34\x5C", 3), "0042", "20261217", "Y");
  std::ostringstream planned;
  ZemFormatHandling::parse(format, bytes(data), ZemEncoding(), &planned, 0, VobFastHeapRef(),
                           nullptr);
  std::ostringstream general;
  const ZemDcRef<ZemDcRawField> tree = newTree(r.def());
  ZemDataBuffer input = bytes(data);
  ZemParser parser(input, &general, tree->getFastHeap(), tree->getFastHeap());
  parser.parse(tree, nullptr);
  EXPECT_NE(planned.str().find("Item \"amount\""), std::string::npos) << planned.str();
  EXPECT_EQ(planned.str(), general.str());
}

}  // namespace
