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

#include "vobcore/impl/namespace_domain.h"
#include "vobcore/stanza/definition_stanza.h"
#include "vobcore/stanza/stanza_dir.h"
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

constexpr const char* kDirectory =
    "dn: dc=test\nobjectclass: domain\ndc: test\n\n"
    "dn: dc=Vela,dc=test\nobjectclass: domain\ndc: Vela\n\n"
    "dn: dc=Context,dc=Vela,dc=test\nobjectclass: domain\ndc: Context\n\n"
    "dn: cn=ctx,dc=Context,dc=Vela,dc=test\nobjectclass: context\ncn: ctx\n"
    "commonroot: dc=test\nnamespace: fac\n\n";

void storeDefinition(VobStanzaDir& dir, const std::u16string& name, const char16_t* text) {
  const VobId id = VobDataDefDomain::getInstance().parseId(u":fac:" + name);
  std::unique_ptr<VobStanza> stanza = id.domain().createStanza(id, "320");
  static_cast<VobDefinitionStanza&>(*stanza).setDefinition(text);
  dir.add(*stanza);
}

// The directory of this process, named by PYLDIR before the first use of
// the shared connection and removed at exit.
void makeDirectory() {
  static const struct Directory {
    std::string folder;
    Directory() {
      char pattern[] = "/tmp/zemmdr-factory-XXXXXX";
      if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
      folder = pattern;
      const std::string path = folder + "/formats.ldif";
      std::ofstream(path) << kDirectory;
      const std::string url = "file://" + path + "/cn=ctx,dc=Context,dc=Vela,dc=test";
      VobStanzaDirImpl dir(nullptr, "", url);
      const VobId nameSpace = VobNamespaceDomain::getInstance().parseId(u":fac");
      dir.add(*nameSpace.domain().createStanza(nameSpace, "320"));
      storeDefinition(dir, u"ORD",
                      u"<Group type=\"implied\"><items><item name=\"id\" definition=\":fac:ID\"/>"
                      u"</items></Group>");
      storeDefinition(dir, u"ID", u"<String width=\"4\"/>");
      storeDefinition(dir, u"CYA",
                      u"<Group type=\"implied\"><items><item name=\"b\" definition=\":fac:CYB\"/>"
                      u"</items></Group>");
      storeDefinition(dir, u"CYB",
                      u"<Group type=\"implied\"><items><item name=\"a\" definition=\":fac:CYA\"/>"
                      u"</items></Group>");
      storeDefinition(dir, u"memo", u"<XmlDocument docName=\"Memo\"/>");
      setenv("PYLDIR", url.c_str(), 1);
      setenv("PYLNODENAME", "none", 1);
      setenv("PYLCTIME", "0", 1);
      unsetenv("PYLAUTH");
    }
    ~Directory() { std::filesystem::remove_all(folder); }
  } directory;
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

TEST_F(DcMdrTest, XmlDocumentDefinitionsAreReportedAsNotBuilt) {
  VobRc rc;
  VobUniString name(u"memo");
  EXPECT_FALSE(create(rc, name, Opt::RECORDS));
  EXPECT_EQ(rc.getRc(), static_cast<int32_t>(ZEMRC_NOT_SUPPORTED));
  EXPECT_STREQ(rc.getMsg(), "Unsupported feature: containers of XML document definitions.");
  EXPECT_EQ(
      &ZemDcMdr::getType(zemGetFmtCache()
                             .getFormat(VobDataDefDomain::getInstance().parseId(u"memo"), nullptr)
                             ->getDef()),
      &ZemDcXmlDoc::getDocComplexType());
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
