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
#include <fstream>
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

// A record of the items whose layout the definitions once got wrong: a
// condition with a THROUGH range, P scaling, national characters (two
// bytes each), a redefinition larger than the item it redefines, and text
// after them that must stay in place.
constexpr const char* kScaledCopybook =
    "       01 SCALED.\n"
    "          05 S-LEVEL PIC 9.\n"
    "             88 S-LOW VALUE 1 THRU 3, 9.\n"
    "          05 S-THOUSANDS PIC 99PPP.\n"
    "          05 S-SMALL PIC VPP99.\n"
    "          05 S-NATIONAL PIC N(3).\n"
    "          05 S-AREA PIC X(4).\n"
    "          05 S-VIEW REDEFINES S-AREA.\n"
    "             10 S-PART OCCURS 3 TIMES PIC X(2).\n"
    "          05 S-END PIC X(3).\n";
constexpr const char* kScaledStatements =
    "           MOVE 2 TO S-LEVEL.\n"
    "           MOVE 12000 TO S-THOUSANDS.\n"
    "           MOVE 0.0012 TO S-SMALL.\n"
    "           MOVE 'ABCDEF' TO S-VIEW.\n"
    "           MOVE 'END' TO S-END.\n"
    "           DISPLAY LENGTH OF SCALED.\n";

// A signed zoned field whose sign position carries the F zone, the host's
// plus of an unsigned value, written as EBCDIC bytes.
constexpr const char* kHostCopybook =
    "       01 HOSTREC.\n"
    "          05 H-AMOUNT PIC S9(3).\n"
    "          05 H-TEXT PIC X(2).\n";
constexpr const char* kHostStatements =
    "           MOVE X\"F1F2F3C1C2\" TO REC.\n"
    "           DISPLAY LENGTH OF HOSTREC.\n";

// Tables that redefine a shorter area, after a count: entries of zoned,
// packed and binary numbers and text, whose bytes the record must hold
// all, as an IBM compiler lays them out (GnuCOBOL -std=ibm: 2 + 9 * 45 +
// 3 bytes, and 2 + 12 * 46 + 4).
constexpr const char* kTablesCopybook =
    "       01 TABLES.\n"
    "          05 T-COUNT PIC 9(2).\n"
    "          05 T-VALUES.\n"
    "             10 FILLER PIC X(45) VALUE 'one'.\n"
    "             10 FILLER PIC X(45) VALUE 'two'.\n"
    "             10 FILLER PIC X(45) VALUE 'three'.\n"
    "             10 FILLER PIC X(45) VALUE 'four'.\n"
    "             10 FILLER PIC X(45) VALUE 'five'.\n"
    "             10 FILLER PIC X(45) VALUE 'six'.\n"
    "          05 T-TABLE REDEFINES T-VALUES.\n"
    "             10 T-ENTRY OCCURS 9 TIMES.\n"
    "                15 T-CODE PIC 9(5).\n"
    "                15 T-AMOUNT PIC S9(7)V99 COMP-3.\n"
    "                15 T-QTY PIC S9(4) COMP.\n"
    "                15 T-TEXT PIC X(33).\n"
    "          05 T-END PIC X(3).\n";
// The IBM dialect, its ASSIGN TO a data name as other dialects take it.
constexpr const char* kIbm = "-std=ibm -fassign-clause=dynamic";
constexpr const char* kTablesStatements =
    "           MOVE 7 TO T-COUNT.\n"
    "           MOVE 'END' TO T-END.\n"
    "           DISPLAY LENGTH OF TABLES.\n";
constexpr const char* kWiderCopybook =
    "       01 WIDER.\n"
    "          05 W-COUNT PIC S9(3) COMP-3.\n"
    "          05 W-OLD.\n"
    "             10 W-OLD-ENTRY OCCURS 11 TIMES.\n"
    "                15 W-OLD-KEY PIC 9(6).\n"
    "                15 W-OLD-TEXT PIC X(40).\n"
    "          05 W-NEW REDEFINES W-OLD.\n"
    "             10 W-NEW-ENTRY OCCURS 12 TIMES.\n"
    "                15 W-NEW-KEY PIC S9(9) COMP.\n"
    "                15 W-NEW-SUM PIC S9(5)V99 COMP-3.\n"
    "                15 W-NEW-RATE PIC S9(3)V99 SIGN LEADING SEPARATE.\n"
    "                15 W-NEW-TEXT PIC X(32).\n"
    "          05 W-END PIC X(4).\n";
constexpr const char* kWiderStatements =
    "           MOVE 12 TO W-COUNT.\n"
    "           MOVE ZEROS TO W-NEW.\n"
    "           MOVE 'TAIL' TO W-END.\n"
    "           DISPLAY LENGTH OF WIDER.\n";

// The copybook written as NAME.cpy into the folder, and the record a
// GnuCOBOL program that copies it wrote after the statements (REC
// redefines the record as text of its length), compiled with the dialect
// options; an error text, empty when it went through.
std::string writeCopybookRecord(const std::string& dir, const std::string& name,
                                const char* copybook, const std::string& recordName, int length,
                                const char* statements, std::string& record,
                                const std::string& dialect = "") {
  std::ofstream(dir + "/" + name + ".cpy") << copybook;
  std::ofstream(dir + "/" + name + ".cbl")
      << writerProgram("           COPY " + name + ".\n       01 REC REDEFINES " + recordName +
                           " PIC X(" + std::to_string(length) + ").\n",
                       statements);
  // Larger redefinitions, as IBM compilers take them.
  const std::string program = dir + "/" + name;
  if (run(std::string(VOBFCBL_COBC) + " -x -flarger-redefines-ok " + dialect + " -I " + dir +
          " -o " + program + ".exe " + program + ".cbl 2>/dev/null") != 0 ||
      run(program + ".exe " + program + ".bin > " + program + ".txt") != 0)
    return "the program of " + name + " failed";
  const long written = std::stol("0" + readAll(program + ".txt"));
  record = readAll(program + ".bin").substr(0, static_cast<size_t>(written));
  return "";
}

// The copybook written into the folder, imported by vobfcbl (with -r) and
// vobimp into the store; an error text, empty when it went through.
std::string importCopybook(const std::string& dir, const std::string& name,
                           const std::string& store) {
  if (run("cd " + dir + " && " VOBFCBL_PROGRAM " -i " + name + ".cpy -ns cbl -r 2>/dev/null") != 0)
    return "vobfcbl refused " + name;
  if (run(harness::toolPath("vobimp") + " -ldif " + store + " -ctx " + harness::kContext + " -f " +
          dir + "/" + name + ".mdr -q > " + dir + "/import.txt 2>&1") != 0)
    return readAll(dir + "/import.txt");
  return "";
}

// The copybooks imported into one store, which becomes the process's
// repository: the records GnuCOBOL wrote are read with the stored
// definitions.
class RecordEngineTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    vobInitMsgFormatApi();
    char pattern[] = "/tmp/vobfcbl_record_XXXXXX";
    if (!mkdtemp(pattern)) {
      s_error = "no folder";
      return;
    }
    s_dir = pattern;
    s_error = prepare();
  }
  static void TearDownTestSuite() {
    if (!s_dir.empty()) std::filesystem::remove_all(s_dir);
  }
  static std::string prepare() {
    s_layout = writeLayoutRecord(s_dir);
    if (!s_layout.error.empty()) return s_layout.error;
    for (std::string error : {writeCopybookRecord(s_dir, "SCALED", kScaledCopybook, "SCALED", 20,
                                                  kScaledStatements, s_scaled),
                              writeCopybookRecord(s_dir, "HOSTREC", kHostCopybook, "HOSTREC", 5,
                                                  kHostStatements, s_host),
                              writeCopybookRecord(s_dir, "TABLES", kTablesCopybook, "TABLES", 410,
                                                  kTablesStatements, s_tables, kIbm),
                              writeCopybookRecord(s_dir, "WIDER", kWiderCopybook, "WIDER", 558,
                                                  kWiderStatements, s_wider, kIbm)})
      if (!error.empty()) return error;

    const std::string store = s_dir + "/store.ldif";
    harness::writeEmptyStore(store);
    for (const char* name : {"CUSTREC", "SCALED", "HOSTREC", "TABLES", "WIDER"})
      if (std::string error = importCopybook(s_dir, name, store); !error.empty()) return error;
    // The document definition the record is assigned to, in the same store.
    const std::string url = "file://" + store + "/" + harness::kContext;
    try {
      VobStanzaDirImpl dir(nullptr, "", url);
      zem_test::storeDefinition(dir, u"cbl", u"RECXML", u"<XmlDocument docName=\"REC\"/>");
    } catch (const VobError& error) {
      return error.getErrorMessage();
    }
    vela_test::useDirectory(url);
    s_url = url;
    return "";
  }
  // The record read with the stored definition of the identifier.
  static ZemDcRef<ZemDcRawField> parseStored(const char16_t* id, const std::string& record,
                                             const ZemEncoding& encoding = ZemEncoding()) {
    try {
      // The process's repository, opened once, as the store is.
      static const VobRepository repository(s_url);
      static ZemFmtCache cache(16, 1, repository);
      const ZemCachedFmtPtr format =
          cache.getFormat(VobDataDefDomain::getInstance().parseId(id), nullptr);
      return ZemFormatHandling::parse(format, bytes(record), encoding, nullptr, 0, VobFastHeapRef(),
                                      nullptr);
    } catch (const ZemRawError& error) {
      ADD_FAILURE() << error.what() << " in " << error.getDefinition();
    } catch (const VobErrorFull& error) {
      ADD_FAILURE() << error.what();
    }
    return ZemDcRef<ZemDcRawField>();
  }

  static std::string s_error;
  static std::string s_dir;
  static LayoutRecord s_layout;
  static std::string s_scaled;
  static std::string s_host;
  static std::string s_tables;
  static std::string s_wider;
  static std::string s_url;
};

std::string RecordEngineTest::s_error;
std::string RecordEngineTest::s_dir;
LayoutRecord RecordEngineTest::s_layout;
std::string RecordEngineTest::s_scaled;
std::string RecordEngineTest::s_host;
std::string RecordEngineTest::s_tables;
std::string RecordEngineTest::s_wider;
std::string RecordEngineTest::s_url;

// A value within a THROUGH range is no refused value, P positions scale
// the digits, national characters take two bytes and a larger
// redefinition lengthens the record, so the text after them reads where
// the program put it.
TEST_F(RecordEngineTest, ScaledRangedAndNationalItemsReadWhatTheProgramWrote) {
  ASSERT_TRUE(s_error.empty()) << s_error;
  ASSERT_EQ(s_scaled.size(), 20u) << "1 + 2 + 2 + 6 + 6 + 3 bytes";
  const ZemDcRef<ZemDcRawField> tree = parseStored(u":cbl:SCALED", s_scaled);
  ASSERT_TRUE(tree);
  EXPECT_EQ(valueOf(child(tree, 0)), "2");
  expectNumber(valueOf(child(tree, 1)), "12000");
  expectNumber(valueOf(child(tree, 2)), "0.0012");
  // The redefinition is two bytes longer than the item: so is the record.
  EXPECT_EQ(valueOf(child(tree, 4)), "ABCD");
  EXPECT_EQ(valueOf(child(tree, 5)), "4546") << "the bytes EF as they are";
  EXPECT_EQ(valueOf(child(tree, 6)), "END");
}

// A redefining table longer than the area it redefines lengthens the
// record by all of its bytes, numbers included: the item after it reads
// where the program put it, and the record is as long as the program's.
TEST_F(RecordEngineTest, ALongerRedefiningTableLengthensTheRecordByAllItsBytes) {
  ASSERT_TRUE(s_error.empty()) << s_error;
  struct Case {
    const char16_t* id;
    const std::string* record;
    size_t length;
    uint32_t endIndex;
    const char* end;
  };
  // The count, the redefined area, the bytes added after it, the end.
  for (const Case& c : {Case{u":cbl:TABLES", &s_tables, 410, 3, "END"},
                        Case{u":cbl:WIDER", &s_wider, 558, 3, "TAIL"}}) {
    SCOPED_TRACE(vobToLdapString(c.id));
    ASSERT_EQ(c.record->size(), c.length) << "LENGTH OF under -std=ibm";
    // A definition shorter than the record leaves data over, and the parse
    // fails; a longer one runs out of bytes.
    const ZemDcRef<ZemDcRawField> tree = parseStored(c.id, *c.record);
    ASSERT_TRUE(tree);
    EXPECT_EQ(valueOf(child(tree, c.endIndex)), c.end);
  }
}

// Read as EBCDIC, F1 F2 F3 in a signed field is +123, as the host reads it.
TEST_F(RecordEngineTest, AnFZoneInTheSignPlaceReadsAsPlus) {
  ASSERT_TRUE(s_error.empty()) << s_error;
  ASSERT_EQ(s_host, "\xF1\xF2\xF3\xC1\xC2");
  const ZemDcRef<ZemDcRawField> tree = parseStored(u":cbl:HOSTREC", s_host, ZemEncoding("IBM-037"));
  ASSERT_TRUE(tree);
  expectNumber(valueOf(child(tree, 0)), "123");
  EXPECT_EQ(valueOf(child(tree, 1)), "AB");
}

TEST_F(RecordEngineTest, TheStoredDefinitionReadsWhatTheProgramWrote) {
  ASSERT_TRUE(s_error.empty()) << s_error;
  const LayoutRecord& written = s_layout;
  // The program writes REC into a longer line: the record is its first
  // LENGTH OF REC bytes.
  const ZemDcRef<ZemDcRawField> tree =
      parseStored(u":cbl:REC", written.record.substr(0, written.lengths.back()));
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
