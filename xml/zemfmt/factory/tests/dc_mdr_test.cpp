// The container factory over a real repository: an LDIF directory file that
// the process's shared connection reads (PYLDIR), with record and XML
// document definitions written through the stanza directory.
#include "zemfmt/dc_mdr.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <xercesc/dom/DOMDocument.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "factory/tests/ldif_formats.h"
#include "vobmf/def_domains.h"
#include "vobutil/return_codes.h"
#include "zemdata/xml_doc.h"
#include "zemfmt/fmt_cache.h"
#include "zemfmt/raw_field_type.h"
#include "zemfmt/raw_group.h"
#include "zemfmt/raw_primitive.h"
#include "zemutil/data_buffer.h"
#include "zemutil/encoding.h"
#include "zemutil/return_codes.h"

namespace {

using Opt = ZemDataCoreOptions;

void makeDirectory() {
  zem_test::makeFormatDirectory(
      u"fac", {{u"ORD",
                u"<Group type=\"implied\"><items><item name=\"id\" definition=\":fac:ID\"/>"
                u"</items></Group>"},
               {u"ID", u"<String width=\"4\"/>"},
               {u"CYA",
                u"<Group type=\"implied\"><items><item name=\"b\" definition=\":fac:CYB\"/>"
                u"</items></Group>"},
               {u"CYB",
                u"<Group type=\"implied\"><items><item name=\"a\" definition=\":fac:CYA\"/>"
                u"</items></Group>"},
               {u"memo", u"<XmlDocument docName=\"Memo\"/>"}});
}

class DcMdrTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    try {
      makeDirectory();
    } catch (const VobError& error) {
      FAIL() << "directory: " << error.getErrorMessage();
    }
  }

  // XML in UTF-8; records in the definition's code page (the native one).
  ZemDcObjectRef parse(VobRc& rc, VobUniString& name, std::string text, uint32_t options) {
    ZemDataBuffer data(text.data(), static_cast<uint32_t>(text.size()));
    const ZemEncoding encoding = text.starts_with("<") ? ZemEncoding("UTF-8") : ZemEncoding();
    return factory.parse(rc, VobFastHeap::create(0), name, data, encoding, nullptr, options,
                         nullptr);
  }
  ZemDcObjectRef create(VobRc& rc, VobUniString& name, uint32_t options) {
    return factory.createObject(rc, VobFastHeap::create(0), name, VobUniString(), options);
  }

  ZemDcMdr& factory = ZemDcMdr::get();
};

// The field layer loads libzemmdr.so, a copy of its own beside the objects
// this program links, and creates records through it.
TEST_F(DcMdrTest, TheFieldLayerBindsTheLibrary) {
  EXPECT_EQ(zemGetDcMdr(), static_cast<ZemDataCore*>(&ZemDcMdr::get()));
  ZemDataCore& bound = ZemDataCore::get();
  ASSERT_NE(&bound, static_cast<ZemDataCore*>(&ZemDcStandaloneXml::get()));
  VobRc rc;
  VobUniString name(u"ORD");
  ZemDcObjectRef made =
      bound.createObject(rc, VobFastHeap::create(0), name, VobUniString(), Opt::RECORDS);
  ASSERT_TRUE(made) << rc.getMsg();
  EXPECT_EQ(made->getClassId(), ZEMDC_RAWGROUP);
}

TEST_F(DcMdrTest, NamesOfOnlyBlanksAreEmpty) {
  for (const char16_t* blank : {u"", u"  ", u" \t "}) {
    VobRc rc;
    VobUniString name(blank);
    EXPECT_FALSE(parse(rc, name, "ABCD", 0));
    EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_INVALID_FORMAT_NAME));
    EXPECT_STREQ(rc.getMsg(), "Empty formatName passed.");
    EXPECT_TRUE(name.empty());
  }
}

TEST_F(DcMdrTest, ANameIsTrimmedAndHandedBack) {
  VobRc rc;
  VobUniString name(u" nothere ");
  EXPECT_FALSE(parse(rc, name, "ABCD", 0));
  EXPECT_EQ(name, VobUniString(u"nothere"));
  EXPECT_EQ(rc.getRc(), static_cast<int32_t>(VOBRC_UNKNOWN_OBJECT));
  ASSERT_NE(rc.getErrorObj(), nullptr);
}

TEST_F(DcMdrTest, StandaloneAloneNeverConsultsADefinition) {
  VobRc rc;
  VobUniString name(u"ORD");
  ZemDcObjectRef doc = parse(rc, name, "<a/>", Opt::STANDALONE);
  ASSERT_TRUE(doc) << rc.getMsg();
  EXPECT_EQ(doc->getClassId(), ZEMDC_XMLDOC);
  EXPECT_TRUE(name.empty());

  VobUniString root(u"Memo");
  ZemDcObjectRef created = create(rc, root, Opt::STANDALONE | Opt::ROOT_ELEMENT);
  ASSERT_TRUE(created) << rc.getMsg();
  EXPECT_NE(created->getClassId(), ZEMDC_XMLDOC);
}

TEST_F(DcMdrTest, AMissingFormatFallsBackOnlyWhenStandaloneIsAccepted) {
  struct Case {
    const char16_t* name;
    uint32_t options;
    int32_t code;  // 0: a standalone document
  };
  const Case cases[] = {
      {u"nothere", Opt::RECORDS, static_cast<int32_t>(VOBRC_UNKNOWN_OBJECT)},
      {u"nothere", Opt::RECORDS | Opt::STANDALONE, 0},
  };
  for (const Case& c : cases) {
    VobRc created;
    VobUniString name(c.name);
    ZemDcObjectRef made = create(created, name, c.options);
    EXPECT_EQ(created.getRc(), c.code) << created.getMsg();
    EXPECT_EQ(made.isNull(), c.code != 0);

    VobRc parsed;
    VobUniString parseName(c.name);
    made = parse(parsed, parseName, "<nothere/>", c.options);
    EXPECT_EQ(parsed.getRc(), c.code) << parsed.getMsg();
    EXPECT_EQ(made.isNull(), c.code != 0);
    EXPECT_EQ(parsed.getErrorObj() != nullptr, c.code != 0);
  }
}

TEST_F(DcMdrTest, ARecordFormatCreatesAnEmptyRecord) {
  VobRc rc;
  VobUniString name(u"ORD");
  ZemDcObjectRef made = create(rc, name, Opt::RECORDS);
  ASSERT_TRUE(made) << rc.getMsg();
  EXPECT_EQ(made->getClassId(), ZEMDC_RAWGROUP);
  EXPECT_FALSE(made->hasActualValue());
  EXPECT_EQ(
      &made->getComplexType(),
      &ZemDcMdr::getType(zemGetFmtCache()
                             .getFormat(VobDataDefDomain::getInstance().parseId(u"ORD"), nullptr)
                             ->getDef()));

  ZemDcObjectRef asArray = create(rc, name, Opt::RECORDS | Opt::ARRAY_ROOT);
  ASSERT_TRUE(asArray) << rc.getMsg();
  EXPECT_EQ(asArray->getClassId(), ZEMDC_RAWARRAY);
}

TEST_F(DcMdrTest, XmlDocumentDefinitionsMakeDocumentsBoundToThem) {
  VobRc rc;
  VobUniString name(u"memo");
  ZemDcObjectRef made = create(rc, name, Opt::RECORDS);
  ASSERT_TRUE(made) << rc.getMsg();
  ASSERT_EQ(made->getClassId(), ZEMDC_XMLDOC);
  auto* doc = static_cast<ZemDcXmlDoc*>(made->cast(ZEMDC_XMLDOC));
  EXPECT_NE(doc->getCachedFmt(), nullptr);
  ZemDataBuffer out;
  doc->write(rc, out, ZemEncoding("UTF-8"), 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  EXPECT_EQ(std::string(out.getBuffer(), out.getDataLen()), "<?xml version=\"1.0\" ?>\n<Memo/>\n");
  EXPECT_EQ(
      &ZemDcMdr::getType(zemGetFmtCache()
                             .getFormat(VobDataDefDomain::getInstance().parseId(u"memo"), nullptr)
                             ->getDef()),
      &ZemDcXmlDoc::getDocComplexType());

  ZemDcObjectRef root = parse(rc, name, "<Memo>x</Memo>", Opt::ROOT_ELEMENT);
  ASSERT_TRUE(root) << rc.getMsg();
  EXPECT_EQ(root->getClassId(), ZEMDC_XMLELEMSCALAR);

  // The root is checked whether or not the definition validates.
  EXPECT_FALSE(parse(rc, name, "<Other/>", 0));
  EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_DOC_TYPE_MISMATCH));
}

TEST_F(DcMdrTest, RecognitionNamesTheFormatItFound) {
  struct Case {
    const char16_t* name;
    const char* message;
    uint32_t options;
    int32_t code;
    const char16_t* nameAfter;
  };
  const Case cases[] = {
      {u"", "<Memo/>", Opt::RECORDS, 0, u"memo"},
      {u"gone", "<Memo/>", Opt::RECORDS, 0, u"memo"},
      {u"", "<Unknown/>", Opt::RECORDS, VOBRC_UNKNOWN_OBJECT, u""},
      {u"", "<Unknown/>", Opt::RECORDS | Opt::STANDALONE, 0, u""},
      {u"", "<?xml version=\"1.0\"?>", Opt::RECORDS, ZEMRC_PARSE_ERROR, u""},
      {u"", "AB7D", Opt::RECORDS, ZEMRC_PARSE_ERROR, u""},
      {u"gone", "AB7D", Opt::RECORDS, VOBRC_UNKNOWN_OBJECT, u"gone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    VobRc rc;
    VobUniString name(c.name);
    ZemDcObjectRef parsed = parse(rc, name, c.message, c.options);
    EXPECT_EQ(rc.getRc(), c.code) << rc.getMsg();
    EXPECT_EQ(parsed.get() != nullptr, c.code == 0);
    EXPECT_EQ(name, VobUniString(c.nameAfter));
  }
}

TEST_F(DcMdrTest, WriteXmlOfANamedRecordFormatIsRefused) {
  ZemDataBuffer out;
  try {
    factory.writeXml(nullptr, VobUniString(u"ORD"), out, ZemEncoding("UTF-8"), 0);
    ADD_FAILURE() << "written";
  } catch (const VobErrorFull& error) {
    EXPECT_EQ(error.getReturnCode(), ZEMRC_INVALID_TYPEID);
    EXPECT_NE(error.getErrString().find("Definition should be XmlDocument."), std::string::npos);
  }
}

TEST_F(DcMdrTest, WriteXmlWithoutANameWritesTheNodeAsItIs) {
  VobRc rc;
  VobUniString name;
  ZemDcObjectRef doc = parse(rc, name, "<a><b>x</b></a>", Opt::STANDALONE);
  ASSERT_TRUE(doc) << rc.getMsg();
  auto* xml = static_cast<ZemDcXmlDoc*>(doc->cast(ZEMDC_XMLDOC));
  ZemDataBuffer out;
  factory.writeXml(xml->getDocument(), VobUniString(), out, ZemEncoding("UTF-8"), 0);
  const std::string text(out.getBuffer(), out.getDataLen());
  EXPECT_NE(text.find("<a><b>x</b></a>"), std::string::npos) << text;
}

// A record of a stored definition read by name and written back.
TEST_F(DcMdrTest, ARecordParsedByNameIsWrittenBackAsItCame) {
  VobRc rc;
  VobUniString name(u" ID ");
  ZemDcObjectRef parsed = parse(rc, name, "AB7D", Opt::ROOT_ELEMENT);
  ASSERT_TRUE(parsed) << rc.getMsg();
  EXPECT_EQ(name, VobUniString(u"ID"));
  auto* record = static_cast<ZemDcRawPrimitive*>(parsed->cast(ZEMDC_RAWPRIMITIVE));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->getString(rc), VobUniString(u"AB7D"));

  ZemDataBuffer out;
  record->write(rc, out, ZemEncoding(), 0);
  ASSERT_TRUE(rc.isOk()) << rc.getMsg();
  EXPECT_EQ(std::string(out.getBuffer(), out.getDataLen()), "AB7D");
}

TEST_F(DcMdrTest, RecordParseErrorsGoToTheReturnCode) {
  struct Case {
    const char* data;
    const char* message;
  };
  const Case cases[] = {
      {"AB", "Field width (0) is smaller than specified by the definition (4)."},
      {"ABCDE", "Extra data in message."},
  };
  {
    VobRc rc;
    VobUniString name(u"ORD");
    EXPECT_TRUE(parse(rc, name, "ABCD", 0));
    EXPECT_TRUE(rc.isOk()) << (rc.getMsg() ? rc.getMsg() : "");
  }
  {
    // Stored groups that hold each other.
    VobRc rc;
    VobUniString name(u"CYA");
    EXPECT_FALSE(parse(rc, name, "ABCD", 0));
    EXPECT_EQ(rc.getRc(), static_cast<int32_t>(VOBRC_INVALID_OBJECT));
    const std::string message = rc.getMsg() ? rc.getMsg() : "";
    EXPECT_NE(message.find("\nCircular reference for definition ':fac:CYA' was found.\n"),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("Action Path: 'b.a'"), std::string::npos) << message;
  }
  for (const Case& c : cases) {
    VobRc rc;
    VobUniString name(u"ID");
    EXPECT_FALSE(parse(rc, name, c.data, 0));
    EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_PARSE_ERROR)) << c.data;
    EXPECT_NE(std::string(rc.getMsg()).find(c.message), std::string::npos) << rc.getMsg();
    // A code-only return code gets the code alone.
    VobNullRc bare;
    EXPECT_FALSE(parse(bare, name, c.data, 0));
    EXPECT_EQ(bare.getRc(), static_cast<int32_t>(ZEMRC_PARSE_ERROR));
    EXPECT_STREQ(bare.getMsg(), "");
  }
}

}  // namespace
