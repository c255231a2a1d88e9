// From copybook to record values: `vobfcbl` turns the layout copybook into
// a definition file, `vobimp` imports it into an LDIF file repository, and
// the record engine reads the record a GnuCOBOL program wrote with the
// stored definition. Every field must hold the value the program stored,
// in the record and in the XML document the record is assigned to.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "factory/tests/ldif_formats.h"
#include "harness/repository_base.h"
#include "tests/cobol_fixture.h"
#include "vela_test/ldif_directory.h"
#include "vobmf/def_domains.h"
#include "vobmf/msg_format_module.h"
#include "vobutil/error.h"
#include "vobutil/text_conversion.h"
#include "zemdata/field_path.h"
#include "zemdata/xml_doc.h"
#include "zemdata/xml_elem.h"
#include "zemfmt/cardinality.h"
#include "zemfmt/dc_mdr.h"
#include "zemfmt/fmt_cache.h"
#include "zemfmt/format_handling.h"
#include "zemfmt/raw_array.h"
#include "zemfmt/raw_error.h"
#include "zemfmt/raw_group.h"
#include "zemfmt/raw_primitive.h"
#include "zemutil/data_buffer.h"
#include "zemutil/encoding.h"

namespace {

using namespace cobol_test;

ZemDataBuffer bytes(const std::string& data) {
  ZemDataBuffer buffer;
  buffer.extendBuffer(static_cast<uint32_t>(data.size()) + 1);
  std::memcpy(buffer.getBuffer(), data.data(), data.size());
  buffer.setDataLen(static_cast<uint32_t>(data.size()));
  return buffer;
}

ZemDcRef<ZemDcRawField> child(const ZemDcRef<ZemDcRawField>& tree, uint32_t index) {
  const ZemDcRef<ZemDcRawGroup> group(static_cast<ZemDcRawGroup*>(tree->cast(ZEMDC_RAWGROUP)));
  return group ? group->getRawFieldAt(index) : ZemDcRef<ZemDcRawField>();
}

// A field's value as the record engine gives it.
std::string valueOf(const ZemDcRef<ZemDcRawField>& field) {
  if (!field || !field->hasActualValue()) return "<none>";
  VobRc rc;
  const std::u16string text = zemAsPrimitive(field)->getString(rc).toUString();
  if (!rc.isOk()) return "<error " + std::string(rc.getMsg() ? rc.getMsg() : "") + ">";
  return vobToLdapString(text);
}

// Numbers are compared as numbers: the engine may write "42" as "42.0".
void expectNumber(const std::string& read, const char* stored) {
  char* end = nullptr;
  const long double value = std::strtold(read.c_str(), &end);
  EXPECT_TRUE(end != read.c_str() && *end == '\0') << read;
  EXPECT_EQ(value, std::strtold(stored, nullptr)) << read << " for " << stored;
}

// The texts of the elements of the name in the XML text, in order.
std::vector<std::string> elementTexts(const std::string& xml, const std::string& name) {
  std::vector<std::string> texts;
  const std::string open = "<" + name + ">", close = "</" + name + ">";
  for (size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at)) {
    at += open.size();
    const size_t end = xml.find(close, at);
    if (end == std::string::npos) break;
    texts.push_back(xml.substr(at, end - at));
  }
  return texts;
}

// The record assigned to a new document of the XML document definition
// whose root is named like the record, written as XML text.
std::string recordAsXml(const ZemDcRef<ZemDcRawField>& tree, const std::u16string& definition) {
  VobRc rc;
  VobUniString name(definition);
  const ZemDcObjectRef doc =
      ZemDcMdr::get().createObject(rc, VobFastHeap::create(0), name, VobUniString(), 0);
  EXPECT_TRUE(doc) << (rc.getMsg() ? rc.getMsg() : "");
  if (!doc) return "";
  auto* xml = static_cast<ZemDcXmlDoc*>(doc->cast(ZEMDC_XMLDOC));
  ZemDcAssignment::createAndAssign(rc, ZemDcObjectRef(static_cast<ZemDcField*>(xml->getRoot())),
                                   tree.toObjectRef(), 0);
  EXPECT_TRUE(rc.isOk()) << rc.getMsg();
  ZemDataBuffer out;
  xml->write(rc, out, ZemEncoding("UTF-8"), 0);
  EXPECT_TRUE(rc.isOk()) << rc.getMsg();
  return std::string(out.getBuffer() ? out.getBuffer() : "", out.getDataLen());
}

class RecordEngineTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { vobInitMsgFormatApi(); }
  void SetUp() override {
    char pattern[] = "/tmp/vobfcbl_record_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }
  std::string m_dir;
};

TEST_F(RecordEngineTest, TheStoredDefinitionReadsWhatTheProgramWrote) {
  const LayoutRecord written = writeLayoutRecord(m_dir);
  ASSERT_TRUE(written.error.empty()) << written.error;
  ASSERT_EQ(run("cd " + m_dir + " && " VOBFCBL_PROGRAM " -i CUSTREC.cpy -ns cbl -r 2>/dev/null"),
            0);
  const std::string store = m_dir + "/store.ldif";
  harness::writeEmptyStore(store);
  ASSERT_EQ(run(harness::toolPath("vobimp") + " -ldif " + store + " -ctx " + harness::kContext +
                " -f " + m_dir + "/CUSTREC.mdr -q > " + m_dir + "/import.txt 2>&1"),
            0)
      << readAll(m_dir + "/import.txt");

  // The document definition the record is assigned to, in the same store;
  // the store is the process's repository from here on.
  const std::string url = "file://" + store + "/" + harness::kContext;
  try {
    VobStanzaDirImpl dir(nullptr, "", url);
    zem_test::storeDefinition(dir, u"cbl", u"RECXML", u"<XmlDocument docName=\"REC\"/>");
  } catch (const VobError& error) {
    FAIL() << error.getErrorMessage();
  }
  vela_test::useDirectory(url);
  const VobRepository repository(url);
  ZemFmtCache cache(16, 1, repository);
  ZemDcRef<ZemDcRawField> tree;
  try {
    const ZemCachedFmtPtr format =
        cache.getFormat(VobDataDefDomain::getInstance().parseId(u":cbl:REC"), nullptr);
    // The program writes REC into a longer line: the record is its first
    // LENGTH OF REC bytes.
    const std::string record = written.record.substr(0, written.lengths.back());
    tree = ZemFormatHandling::parse(format, bytes(record), ZemEncoding(), nullptr, 0,
                                    VobFastHeapRef(), nullptr);
  } catch (const ZemRawError& error) {
    FAIL() << error.what() << " in " << error.getDefinition();
  } catch (const VobErrorFull& error) {
    FAIL() << error.what();
  }
  ASSERT_TRUE(tree);

  uint32_t index = 0;
  for (const Field& f : kFields) {
    SCOPED_TRACE(f.name);
    const std::string read = valueOf(child(tree, index++));
    if (std::isnan(f.expected))
      EXPECT_EQ(read, "ABCDE");
    else
      expectNumber(read, f.value);
  }
  EXPECT_EQ(valueOf(child(tree, index++)), "A");
  const ZemDcRef<ZemDcRawArray> table = zemAsArray(child(tree, index));
  ASSERT_TRUE(table);
  ASSERT_EQ(table->getLen(), static_cast<uint32_t>(kEntries));
  for (int i = 0; i < kEntries; ++i) {
    SCOPED_TRACE(i);
    const ZemDcRef<ZemDcRawField> entry = table->getRawAt(static_cast<uint32_t>(i));
    EXPECT_EQ(valueOf(child(entry, 0)), kCodes[i]);
    expectNumber(valueOf(child(entry, 1)), std::to_string(kQuantities[i]).c_str());
  }

  const std::string xml = recordAsXml(tree, u":cbl:RECXML");
  EXPECT_EQ(xml.rfind("<?xml", 0), 0u) << xml;
  for (const Field& f : kFields) {
    SCOPED_TRACE(f.name);
    const std::vector<std::string> texts = elementTexts(xml, f.name);
    ASSERT_EQ(texts.size(), 1u) << xml;
    if (std::isnan(f.expected))
      EXPECT_EQ(texts[0], "ABCDE");
    else
      expectNumber(texts[0], f.value);
  }
  EXPECT_EQ(elementTexts(xml, "F-STATUS"), std::vector<std::string>{"A"});
  EXPECT_EQ(elementTexts(xml, "F-TABLE").size(), static_cast<size_t>(kEntries)) << xml;
  const std::vector<std::string> codes = elementTexts(xml, "F-CODE");
  const std::vector<std::string> quantities = elementTexts(xml, "F-QTY");
  ASSERT_EQ(codes.size(), static_cast<size_t>(kEntries)) << xml;
  ASSERT_EQ(quantities.size(), static_cast<size_t>(kEntries)) << xml;
  for (int i = 0; i < kEntries; ++i) {
    EXPECT_EQ(codes[static_cast<size_t>(i)], kCodes[i]);
    expectNumber(quantities[static_cast<size_t>(i)], std::to_string(kQuantities[i]).c_str());
  }
}

}  // namespace
