// The record road of ZemFormatHandling: UTF-16 messages around the engine,
// the encoding a message is reported in, and definitions it does not read.
#include <gtest/gtest.h>

#include "../../items/tests/record_fixture.h"
#include "vobmf/xml_doc_def.h"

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
  // An odd last byte is no whole unit.
  EXPECT_EQ(stringOf(parse(def, std::string("A\0B\0C", 5), ZemEncoding("UTF-16LE"))), u"AB");
  ZemDataBuffer out;
  ZemFormatHandling::format(treeWith(def, u"AB"), out, ZemEncoding("UTF-16"), 0);
  EXPECT_EQ(text(out), std::string("\xFF\xFE"
                                   "A\0B\0",
                                   6));
  EXPECT_STREQ(out.getEncoding().getCodePage(), "UTF-16");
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

TEST(RecordRoad, AnXmlDocumentDefinitionGivesNoTree) {
  Defs defs;
  const VobDataDef& doc = Defs::handle(defs.make<VobXmlDocDefImpl>(u":fmt:Doc"));
  const ZemCachedFmtPtr format(new ZemCachedFmt(doc));
  EXPECT_TRUE(ZemFormatHandling::parse(format, bytes("<a/>"), ZemEncoding(), nullptr, 0,
                                       VobFastHeapRef(), nullptr)
                  .isNull());
}

}  // namespace
