// String fields through the record road: pads and justification, reads by
// restriction values, primitive-reference suffixes, width errors and the
// checks of string definitions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../../groups/tests/group_fixture.h"
#include "../../items/tests/record_fixture.h"
#include "zemfmt/raw_string.h"
#include "zemfmt/validator.h"
#include "zemutil/return_codes.h"

using namespace zemtest;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

VobSyntaxObject literal(const char16_t* text) { return VobSyntaxObject(VobSyntaxObjectImpl(text)); }

// One row serves both directions: value is written and must give record, then record is read and
// must give value.
struct Padded {
  VobPrimitiveDefScope::Justify justify;
  int32_t width;
  const char16_t* value;
  const char* record;
};

TEST(RawString, PadsAreAppliedAndStrippedByJustification) {
  // No value begins or ends with 0, because such a character could not be told from the pads next
  // to it when reading. With an odd number of pads the extra one goes last: 8 - 3 = 5 splits into
  // 2 and 3.
  const Padded cases[] = {
      {VobPrimitiveDefScope::RIGHT, 5, u"42", "00042"},
      {VobPrimitiveDefScope::LEFT, 5, u"42", "42000"},
      {VobPrimitiveDefScope::CENTER, 7, u"abc", "00abc00"},
      {VobPrimitiveDefScope::CENTER, 8, u"abc", "00abc000"},
  };
  for (const Padded& c : cases) {
    Defs defs;
    auto& def = defs.string(VobRange(c.width));
    def.setPad(literal(u"0"));
    def.setJustify(c.justify);
    EXPECT_EQ(format(treeWith(Defs::handle(def), c.value)), c.record) << c.record;
    EXPECT_EQ(stringOf(parse(Defs::handle(def), c.record)), c.value) << c.record;
  }
}

// A pad given as a byte is that byte in the record whatever its code page,
// alone or in a flat record, and is stripped again on reading.
TEST(RawString, PadGivenAsByteIsThatByteInEveryCodePage) {
  // C1 C2 is AB in IBM-037. The pad 5B shows why the page matters: taken as a Unicode value it is
  // an opening bracket, which IBM-037 writes as another byte, but read through the page it is a
  // dollar sign, which goes back to 5B. In windows-1252, 80 is likewise the euro sign, U+20AC.
  const struct {
    const char* page;
    const char16_t* pad;
    VobPrimitiveDefScope::Justify justify;
    // Records with zero bytes need an explicit length, or the string would end at the first zero.
    // The last record is split into two literals so that A and B are not read as further digits of
    // the hex escape.
    std::string record;
  } cases[] = {
      {"IBM-037", u"FF", VobPrimitiveDefScope::LEFT, "\xC1\xC2\xFF\xFF"},
      {"IBM-037", u"00", VobPrimitiveDefScope::RIGHT, std::string("\0\0\xC1\xC2", 4)},
      {"IBM-037", u"40", VobPrimitiveDefScope::CENTER, "\x40\xC1\xC2\x40"},
      {"IBM-037", u"5B", VobPrimitiveDefScope::LEFT, "\xC1\xC2\x5B\x5B"},
      {"ISO-8859-1", u"FF", VobPrimitiveDefScope::LEFT, "AB\xFF\xFF"},
      {"windows-1252", u"80", VobPrimitiveDefScope::RIGHT,
       "\x80\x80"
       "AB"},
  };
  for (size_t row = 0; row < std::size(cases); ++row) {
    const auto& c = cases[row];
    // Many of these records do not print readably, so a failure is located by its row number.
    SCOPED_TRACE(row);
    GroupDefs defs;
    auto& def = defs.text(u":fmt:Padded", VobRange(4));
    def.setPad(VobSyntaxObject(VobSyntaxObjectImpl(c.pad, VobSyntaxObjectScope::BINARY)));
    def.setJustify(c.justify);
    // The padded field also runs as the one member of a fixed-width group. Writing the parsed
    // group again must give the same bytes, so stripping and padding have to undo each other there
    // too.
    auto& record = defs.group(u":fmt:Flat", VobGroupDefScope::FIXED_WIDTH);
    GroupDefs::add(record, def, u"padded");
    const ZemEncoding page(c.page);
    EXPECT_EQ(format(treeWith(Defs::handle(def), u"AB"), page), c.record);
    EXPECT_EQ(stringOf(parse(Defs::handle(def), c.record, page)), u"AB");
    const ZemDcRef<ZemDcRawField> flat = parse(Defs::handle(record), c.record, page);
    EXPECT_EQ(textOf(child(flat, 0)), u"AB");
    EXPECT_EQ(format(flat, page), c.record);
  }
}

TEST(RawString, DefaultOfBytesKeepsItsBytesInEveryCodePage) {
  // A default made of \h escapes stands for raw bytes, so C1 is written as it is while its pads
  // become 40, the space of IBM-037. In width 4, centring puts 1 of the 3 pads before it and 2
  // after. A doubled backslash is an ordinary character, so that row writes the four characters
  // \hFF as E0 88 C6 C6.
  const struct {
    const char16_t* page;
    const char16_t* fallback;
    int32_t width;
    VobPrimitiveDefScope::Justify justify;
    std::string record;
  } cases[] = {
      {u"IBM-037", u"\\hFF\\hFF", 2, VobPrimitiveDefScope::LEFT, "\xFF\xFF"},
      {u"IBM-037", u"\\h00\\hFF", 2, VobPrimitiveDefScope::LEFT, std::string("\0\xFF", 2)},
      {u"IBM-037", u"\\h80", 1, VobPrimitiveDefScope::LEFT, "\x80"},
      // Pads are characters of the page.
      {u"IBM-037", u"\\hC1", 3, VobPrimitiveDefScope::LEFT, "\xC1\x40\x40"},
      {u"IBM-037", u"\\hC1", 3, VobPrimitiveDefScope::RIGHT, "\x40\x40\xC1"},
      {u"IBM-037", u"\\hC1", 4, VobPrimitiveDefScope::CENTER, "\x40\xC1\x40\x40"},
      {u"windows-1252", u"\\h80\\h81", 2, VobPrimitiveDefScope::LEFT, "\x80\x81"},
      {u"ISO-8859-1", u"\\h00\\hFF", 2, VobPrimitiveDefScope::LEFT, std::string("\0\xFF", 2)},
      // Characters are converted to the page.
      {u"IBM-037", u"\u00C7a \u00E9", 6, VobPrimitiveDefScope::LEFT, "\x68\x81\x40\x51\x40\x40"},
      {u"IBM-037", u"\\\\hFF", 4, VobPrimitiveDefScope::LEFT, "\xE0\x88\xC6\xC6"},
      {u"windows-1252", u"\u00E9\u20AC", 2, VobPrimitiveDefScope::LEFT, "\xE9\x80"},
  };
  for (size_t row = 0; row < std::size(cases); ++row) {
    const auto& c = cases[row];
    SCOPED_TRACE(row);
    Defs defs;
    auto& def = defs.string(VobRange(c.width));
    def.setPad(literal(u" "));
    def.setJustify(c.justify);
    def.setFormat(VobPrimitiveDefScope::TEXT);
    def.setCodepage(VobTypeHolder<VobCodepage>(VobCodepage(std::u16string(c.page))));
    def.setDefaultValue(VobTypeHolder<std::u16string>(c.fallback));
    // The tree is created without a value, since a default is written only when the field has no
    // actual one.
    const ZemDcRef<ZemDcRawField> tree(
        ZemDcRawField::create(Defs::handle(def), VobFastHeapRef(), false, false));
    std::string record;
    EXPECT_EQ(errorOf([&] { record = format(tree); }), "");
    EXPECT_EQ(record, c.record);
  }
}

// Listed values, defaults and a referred suffix's value given as bytes (as
// the copybook importer writes HIGH-VALUES and X'..') are the characters the
// record's code page reads from those bytes.
TEST(RawString, StoredValuesGivenAsBytesReadInTheRecordsCodePage) {
  // The third row mixes notations: the default C1 reads as A in IBM-037 and so agrees with the
  // listed A, which validation requires. Its record is the zero byte, which matches the second
  // listed value instead.
  const struct {
    const char16_t* page;
    std::vector<const char16_t*> listed;
    const char16_t* fallback;
    std::string record;
  } cases[] = {
      {u"IBM-037", {u"\\hFF", u"A"}, u"\\hFF", "\xFF"},
      {u"IBM-037", {u"\\hFF", u"A"}, u"A", "\xC1"},
      {u"IBM-037", {u"A", u"\\h00"}, u"\\hC1", std::string(1, '\0')},
      {u"IBM-037", {u"\\hC1\\hC2"}, u"\\hC1\\hC2", "\xC1\xC2"},
      {u"ISO-8859-1", {u"\\hFF"}, u"\\hFF", "\xFF"},
  };
  for (size_t row = 0; row < std::size(cases); ++row) {
    const auto& c = cases[row];
    SCOPED_TRACE(row);
    Defs defs;
    auto& def = defs.string(VobRange(1, 2));
    VobRestriction listed;
    for (const char16_t* value : c.listed) listed.addValue(value);
    def.setRestriction(listed);
    def.setDefaultValue(VobTypeHolder<std::u16string>(c.fallback));
    def.setCodepage(VobTypeHolder<VobCodepage>(VobCodepage(std::u16string(c.page))));
    EXPECT_EQ(errorOf([&] { ZemFormatHandling::validate(Defs::handle(def)); }), "");
    std::string written;
    // Reading and writing in one step checks that a listed value given as a byte is matched as a
    // character and returns to the same byte.
    EXPECT_EQ(errorOf([&] { written = format(parse(Defs::handle(def), c.record)); }), "");
    EXPECT_EQ(written, c.record);
  }
  Defs defs;
  // In IBM-037, 81 F1 is a1 and 5E is a semicolon. The suffix refers to this primitive but brings
  // its own value, so no default is needed for writing it.
  auto& separator = defs.string(VobRange(1), u":fmt:Sep");
  separator.setCodepage(VobTypeHolder<VobCodepage>(VobCodepage(std::u16string(u"IBM-037"))));
  auto& field = defs.string(VobRange(1, 10));
  field.setCodepage(VobTypeHolder<VobCodepage>(VobCodepage(std::u16string(u"IBM-037"))));
  field.setSuffix(VobSyntaxObject(VobSyntaxObjectImpl(VobPrimitiveDefRef(&separator), u"\\h5E")));
  EXPECT_EQ(stringOf(parse(Defs::handle(field), "\x81\xF1\x5E")), u"a1");
  EXPECT_EQ(format(treeWith(Defs::handle(field), u"a1")), "\x81\xF1\x5E");
}

TEST(RawString, OpenWidthFieldIsReadByItsListedValuesInOrder) {
  Defs defs;
  auto& longFirst = defs.string(VobRange(1, 10));
  // AB is tried before A, so both characters are taken and the semicolon is left for the suffix.
  longFirst.setRestriction(Defs::values({u"AB", u"A"}));
  longFirst.setSuffix(literal(u";"));
  EXPECT_EQ(stringOf(parse(Defs::handle(longFirst), "AB;")), u"AB");

  // A value listed first shadows a longer one it begins: B is left over.
  auto& shortFirst = defs.string(VobRange(1, 10));
  // The error is therefore raised by the suffix, which meets B, and not by the restriction, which
  // was satisfied.
  shortFirst.setRestriction(Defs::values({u"A", u"AB"}));
  shortFirst.setSuffix(literal(u";"));
  EXPECT_THAT(errorOf([&] { parse(Defs::handle(shortFirst), "AB;"); }),
              StartsWith("Parsed Suffix 'B' does not match required ';'."));

  uint32_t code = 0;
  EXPECT_THAT(errorOf([&] { parse(Defs::handle(longFirst), "C;"); }, &code),
              StartsWith("Parsed value fails restriction values."));
  EXPECT_EQ(code, ZEMRC_RESTRICTION_FAILED);
}

TEST(RawString, SuffixReferringToAListedPrimitiveStopsAtEachValue) {
  Defs defs;
  auto& separator = defs.string(VobRange(1), u":fmt:Sep");
  separator.setRestriction(Defs::values({u",", u";"}));
  separator.setDefaultValue(VobTypeHolder<std::u16string>(u","));
  auto& field = defs.string(VobRange(1, 10));
  // This reference carries no value of its own, so reading accepts either listed separator and
  // writing has to fall back on the default, a comma.
  field.setSuffix(VobSyntaxObject(VobSyntaxObjectImpl(VobPrimitiveDefRef(&separator))));
  for (const char* record : {"a1;", "a1,"})
    EXPECT_EQ(stringOf(parse(Defs::handle(field), record)), u"a1") << record;
  // Written with the referred primitive's default.
  EXPECT_EQ(format(treeWith(Defs::handle(field), u"a1")), "a1,");
  // With neither separator in the text the end of the field cannot be found, and the message gives
  // a width of 0 although characters are present.
  EXPECT_THAT(errorOf([&] { parse(Defs::handle(field), "a1:"); }),
              HasSubstr("Field width (0) is smaller than specified by the definition (1)."));
}

TEST(RawString, WidthAndRestrictionFailures) {
  Defs defs;
  auto& fixed = defs.string(VobRange(5));
  // A record too short for the field is reported with width 0, not with the 3 characters it has.
  EXPECT_THAT(errorOf([&] { parse(Defs::handle(fixed), "abc"); }),
              StartsWith("Field width (0) is smaller than specified by the definition (5)."));
  uint32_t code = 0;
  // The first five characters satisfy the field; the error comes from the f left over after it.
  EXPECT_THAT(errorOf([&] { parse(Defs::handle(fixed), "abcdef"); }, &code),
              StartsWith("Extra data in message."));
  EXPECT_EQ(code, ZEMRC_PARSE_ERROR);
  EXPECT_EQ(stringOf(parse(Defs::handle(fixed), "abcde")), u"abcde");

  auto& listed = defs.string(VobRange(2));
  listed.setRestriction(Defs::values({u"AA"}));
  // BB has the right width, so what fails here can only be the list.
  EXPECT_THAT(errorOf([&] { format(treeWith(Defs::handle(listed), u"BB")); }, &code),
              StartsWith("Value to format fails restriction values."));
  EXPECT_EQ(code, ZEMRC_RESTRICTION_FAILED);
  // The definition has no pad, so a short value is not filled up. Writing reports the true width,
  // 3, and a format error instead of a parse error.
  EXPECT_THAT(errorOf([&] { format(treeWith(Defs::handle(fixed), u"abc")); }, &code),
              StartsWith("Value does not meet primitive width. Value width: '3'."));
  EXPECT_EQ(code, ZEMRC_FORMAT_ERROR);
}

// Each row's shape changes a plain one-character string definition. It is a function pointer, so
// its lambda cannot capture and receives Defs to create any second definition it needs.
struct Refused {
  const char* name;
  void (*shape)(Defs&, VobStringDefImpl&);
  const char* message;
};

TEST(RawString, ValidationRefusesBrokenDefinitions) {
  const Refused cases[] = {
      {"two-character pad", [](Defs&, VobStringDefImpl& def) { def.setPad(literal(u"ab")); },
       "Pad symbol can not be more than one symbol or byte."},
      {"length on a string",
       [](Defs& defs, VobStringDefImpl& def) {
         // A length has to come from a number, and the primitive referred to here is a
         // four-character string.
         def.setPrefixType(VobPrimitiveDefScope::LENGTH);
         def.setLength(VobSyntaxObject(
             VobSyntaxObjectImpl(VobPrimitiveDefRef(&defs.string(VobRange(4), u":fmt:L")))));
       },
       "Length refers to not-number primitive. Primitive type: 'TYPE_STRING'."},
      {"length counting a missing tag",
       [](Defs& defs, VobStringDefImpl& def) {
         // This length refers to a string as well, yet the options are what gets reported, so they
         // are checked before the type of the referred primitive.
         def.setPrefixType(VobPrimitiveDefScope::LENGTH);
         def.setLengthOptions(VobPrimitiveDefScope::LENGTHOPT_INCTAG);
         def.setLength(VobSyntaxObject(
             VobSyntaxObjectImpl(VobPrimitiveDefRef(&defs.string(VobRange(4), u":fmt:L")))));
       },
       "Invalid length options: 'Includes Tag'."},
      {"default outside the list",
       [](Defs&, VobStringDefImpl& def) {
         // C fits the width of 1, so only the list rules it out.
         def.setRestriction(Defs::values({u"A", u"B"}));
         def.setDefaultValue(VobTypeHolder<std::u16string>(u"C"));
       },
       "Default value fails restriction values."},
      {"binary format",
       [](Defs&, VobStringDefImpl& def) { def.setFormat(VobPrimitiveDefScope::BINARY); },
       "Binary format could not be specified for a String primitive."},
      {"tag without tag prefix", [](Defs&, VobStringDefImpl& def) { def.setTag(literal(u"T")); },
       "Appropriate prefix type is not specified for the specified tag. Prefix type: 'NONE'."},
  };
  for (const Refused& c : cases) {
    Defs defs;
    auto& def = defs.string(VobRange(1));
    c.shape(defs, def);
    uint32_t code = 0;
    EXPECT_THAT(errorOf([&] { ZemFormatHandling::validate(Defs::handle(def)); }, &code),
                StartsWith(c.message))
        << c.name;
    EXPECT_EQ(code, VOBRC_INVALID_OBJECT) << c.name;
  }
  Defs defs;
  // The counterpart to the refused rows: BB is in the list and within the width of 1 to 3, and
  // validate returns null when it has nothing to report.
  auto& good = defs.string(VobRange(1, 3));
  good.setRestriction(Defs::values({u"A", u"BB"}));
  good.setDefaultValue(VobTypeHolder<std::u16string>(u"BB"));
  EXPECT_EQ(ZemFormatHandling::validate(Defs::handle(good)), nullptr);
}

}  // namespace
