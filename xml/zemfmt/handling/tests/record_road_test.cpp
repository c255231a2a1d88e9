// The record road of ZemFormatHandling: UTF-16 messages around the engine,
// the encoding a message is reported in, and definitions it does not read.
#include <gtest/gtest.h>

#include <optional>

#include "groups/tests/group_fixture.h"
#include "vobmf/xml_doc_def.h"
#include "vobutil/text_conversion.h"
#include "zemfmt/parser.h"

using namespace zemtest;

namespace {

TEST(RecordRoad, Utf16MessagesAreConvertedAroundTheEngine) {
  Defs defs;
  const VobDataDef& def = Defs::handle(defs.string(VobRange(1, 5)));
  const std::string utf16(
      "\xFF\xFE"
      "A\0B\0C\0",
      8);
  EXPECT_EQ(stringOf(parse(def, utf16, ZemEncoding("utf-16le"))), u"ABC");
  // A message holding only its mark is the empty text.
  const VobDataDef& optional = Defs::handle(defs.string(VobRange(0, 5)));
  EXPECT_EQ(stringOf(parse(optional, std::string("\xFF\xFE", 2), ZemEncoding("UTF-16LE"))), u"");
  ZemDataBuffer out;
  ZemFormatHandling::format(treeWith(def, u"AB"), out, ZemEncoding("UTF-16"), 0);
  EXPECT_EQ(text(out), std::string("\xFF\xFE"
                                   "A\0B\0",
                                   6));
  EXPECT_STREQ(out.getEncoding().getCodePage(), "UTF-16");
}

// An odd last byte is no whole unit: it is refused, never dropped.
TEST(RecordRoad, AnOddLastByteOfUtf16InputIsExtraData) {
  Defs defs;
  const VobDataDef& five = Defs::handle(defs.string(VobRange(5)));
  const VobDataDef& open = Defs::handle(defs.string(VobRange(1, 5)));
  for (const VobDataDef* def : {&five, &open}) {
    uint32_t code = 0;
    const std::string error = errorOf(
        [&] { parse(*def, std::string("a\0b\0c\0d\0e\0x", 11), ZemEncoding("UTF-16LE")); }, &code);
    EXPECT_EQ(code, 20005u);
    EXPECT_NE(error.find("Extra data in message."), std::string::npos) << error;
  }
  EXPECT_EQ(stringOf(parse(five, std::string("a\0b\0c\0d\0e\0", 10), ZemEncoding("UTF-16LE"))),
            u"abcde");
}

TEST(RecordRoad, TheUsedEncodingIsReportedOnlyAfterASuccessfulParse) {
  Defs defs;
  auto& def = defs.string(VobRange(2));
  def.setCodepage(VobTypeHolder<VobCodepage>(VobCodepage(u"IBM-037")));
  const ZemCachedFmtPtr format(new ZemCachedFmt(Defs::handle(def)));
  ZemEncoding used("untouched");
  EXPECT_NE(errorOf([&] {
              ZemFormatHandling::parse(format, bytes("\xC1"), ZemEncoding(), nullptr, 0,
                                       VobFastHeapRef(), &used);
            }),
            "");
  EXPECT_STREQ(used.getCodePage(), "untouched");
  ZemFormatHandling::parse(format, bytes("\xC1\xC2"), ZemEncoding(), nullptr, 0, VobFastHeapRef(),
                           &used);
  EXPECT_STREQ(used.getCodePage(), "IBM-037");
  EXPECT_EQ(used.getByteOrder(), ZemEncoding::BYTEORDER_LE);
}

// Text a code page cannot hold, and bytes it has no character for, are
// refused naming the code page as the format names it (the native record
// page by the setting's name, and said to be the native one), the field,
// and the byte or character with its offset in the message; never written
// or read as a substitute.
TEST(RecordRoad, CodePageFailuresAreReportedWithTheFieldsPath) {
  struct Case {
    const char* name;
    const char16_t* codepage;  // the definition's; null: the native record page
    bool parsing;
    std::string data;       // parsed
    const char16_t* value;  // formatted
    const char* detail;
  };
  const char* const kCharacter =
      "The character U+0100 at offset 3 of the message has no byte in this codepage.";
  const Case cases[] = {
      {"windows-1252 holes", nullptr, true, "ab\x81\x8D\x90", nullptr,
       "The byte 0x81 at offset 2 of the message has no character in this codepage."},
      {"windows-1252 0x8D", nullptr, true, "ab\x8Dxy", nullptr,
       "The byte 0x8D at offset 2 of the message has no character in this codepage."},
      {"windows-1252 0x8F", nullptr, true, "abc\x8Fy", nullptr,
       "The byte 0x8F at offset 3 of the message has no character in this codepage."},
      {"windows-1252 0x90", nullptr, true, "abcx\x90", nullptr,
       "The byte 0x90 at offset 4 of the message has no character in this codepage."},
      {"windows-1252 0x9D", nullptr, true, "ab\x9Dxy", nullptr,
       "The byte 0x9D at offset 2 of the message has no character in this codepage."},
      {"latin-1 cannot hold U+0100", u"ISO-8859-1", false, "", u"a\u0100b", kCharacter},
      {"EBCDIC cannot hold U+0100", u"IBM-037", false, "", u"a\u0100b", kCharacter},
      {"windows-1252 cannot hold U+0100", nullptr, false, "", u"a\u0100b", kCharacter},
      // Named whole, not by the first of its two UTF-16 units.
      {"latin-1 cannot hold U+1F600", u"ISO-8859-1", false, "", u"a\U0001F600",
       "The character U+1F600 at offset 3 of the message has no byte in this codepage."},
      // What an EBCDIC record's byte 0x15 reads as.
      {"windows-1252 cannot hold U+0085", nullptr, false, "", u"\u0085bc",
       "The character U+0085 at offset 2 of the message has no byte in this codepage."},
  };
  for (const Case& c : cases) {
    GroupDefs defs;
    auto& record = defs.group(u":fmt:Rec");
    auto& lead = defs.text(u":fmt:Lead", VobRange(2));
    auto& text = defs.text(u":fmt:Name", VobRange(3));
    if (c.codepage) record.setCodepage(VobTypeHolder<VobCodepage>(VobCodepage(c.codepage)));
    GroupDefs::add(record, lead, u"lead");
    GroupDefs::add(record, text, u"name");
    const VobDataDef& def = Defs::handle(record);
    uint32_t code = 0;
    std::string error;
    if (c.parsing) {
      error = errorOf([&] { parse(def, c.data); }, &code);
    } else {
      const auto tree = newTree(def);
      setText(child(tree, 0), u"ab");
      setText(child(tree, 1), c.value);
      error = errorOf([&] { format(tree); }, &code);
    }
    const std::string page =
        c.codepage ? vobToMbcs(c.codepage, VOB_NUL_TERMINATED, false) : "windows-1252";
    EXPECT_EQ(code, c.parsing ? 20005u : 20006u) << c.name << ": " << error;
    EXPECT_NE(error.find("Unable to treat codepage: \"" + page + "\"."), std::string::npos)
        << c.name << ": " << error;
    EXPECT_NE(error.find(c.detail), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(error.find("The format names no codepage") != std::string::npos, !c.codepage)
        << c.name << ": " << error;
    EXPECT_NE(error.find("Action Path: 'name"), std::string::npos) << c.name << ": " << error;
  }
  // Through a UTF-16 message the same text is refused on the way in.
  GroupDefs defs;
  auto& latin = defs.text(u":fmt:Latin", VobRange(3));
  latin.setCodepage(VobTypeHolder<VobCodepage>(VobCodepage(u"ISO-8859-1")));
  uint32_t code = 0;
  const std::string error = errorOf(
      [&] {
        parse(Defs::handle(latin), std::string("a\0\x00\x01b\0", 6), ZemEncoding("UTF-16LE"));
      },
      &code);
  EXPECT_EQ(code, 20005u) << error;
  EXPECT_NE(error.find("Unable to treat codepage"), std::string::npos) << error;
}

// A group trying an optional item reads it in light-error mode: a byte the
// page cannot read there is a light error, and the item is absent.
TEST(RecordRoad, ACodePageFailureWhileTryingIsALightError) {
  const std::string data("\x81");
  ZemDataBuffer input(const_cast<char*>(data.data()), 1);
  ZemParser parser(input, nullptr, VobFastHeapRef(), VobFastHeapRef());
  ZemLightErrorScope light(parser, true);
  VobUniString out;
  EXPECT_THROW(parser.getReader().readString(out, 1, 1, 0, std::nullopt), ZemRawLightError);
}

// A caller naming the other byte order than the machine's gets UTF-16 in
// that order; input in that order is still refused.
TEST(RecordRoad, Utf16OutputInTheOtherByteOrderIsSwapped) {
  Defs defs;
  const VobDataDef& def = Defs::handle(defs.string(VobRange(1, 5)));
  for (const ZemEncoding& big :
       {ZemEncoding("UTF-16BE"), ZemEncoding("UTF-16", ZemEncoding::BYTEORDER_BE)}) {
    ZemDataBuffer out;
    ZemFormatHandling::format(treeWith(def, u"AB\u00E9"), out, big, 0);
    EXPECT_EQ(text(out), std::string("\xFE\xFF\0A\0B\0\xE9", 8));
    EXPECT_STREQ(out.getEncoding().getCodePage(), "UTF-16");
    EXPECT_EQ(out.getEncoding().getByteOrder(), ZemEncoding::BYTEORDER_BE);
  }
  uint32_t code = 0;
  const std::string error =
      errorOf([&] { parse(def, std::string("\0A", 2), ZemEncoding("UTF-16BE")); }, &code);
  EXPECT_EQ(code, 20005u);
  EXPECT_EQ(error, "Unsupported byte order is specified for Unicode.");
}

TEST(RecordRoad, AnXmlDocumentDefinitionGivesNoTree) {
  Defs defs;
  const VobDataDef& doc = Defs::handle(defs.make<VobXmlDocDefImpl>(u":fmt:Doc"));
  const ZemCachedFmtPtr format(new ZemCachedFmt(doc));
  EXPECT_TRUE(ZemFormatHandling::parse(format, bytes("<a/>"), ZemEncoding(), nullptr, 0,
                                       VobFastHeapRef(), nullptr)
                  .isNull());
}

}  // namespace
