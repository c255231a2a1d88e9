// The copybook imported by the program, against a real COBOL program that
// copies the same copybook: `vobfcbl` runs as a process on it, the group it
// writes is loaded back into the message-format model, and every field's
// offset, width, type and byte order, applied to the record the program
// wrote, must give the value the program stored and the length it printed.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "loaders/loader_test_support.h"
#include "tests/cobol_fixture.h"
#include "vobmf/group_def.h"
#include "vobmf/msg_format_module.h"
#include "vobmf/number_def.h"
#include "vobutil/text_conversion.h"

namespace {

using namespace cobol_test;

// The table group: three entries of a code and a packed quantity.
constexpr int kEntries = 3;
const char* const kCodes[kEntries] = {"A1", "B2", "C3"};
const int kQuantities[kEntries] = {-11, 22, -333};

std::string copybook() {
  std::ostringstream text;
  text << "      * The record of the layout test.\n"
          "       01 REC.\n";
  for (const Field& f : kFields) {
    text << "          05 " << f.name;
    if (f.picture) text << " PIC " << f.picture;
    text << usageWord(f.usage) << signWords(f.sign) << ".\n";
  }
  text << "          05 F-STATUS PIC X.\n"
          "             88 F-ACTIVE VALUE 'A'.\n"
          "             88 F-CLOSED VALUE 'C'.\n"
          "          05 F-TABLE OCCURS 3 TIMES.\n"
          "             10 F-CODE PIC X(2).\n"
          "             10 F-QTY PIC S9(3) COMP-3.\n";
  return text.str();
}

// Stores the values, prints LENGTH OF every field (of the first table
// entry for the table's fields) and of the record.
std::string statements() {
  std::ostringstream text;
  for (const Field& f : kFields) text << "           MOVE " << f.value << " TO " << f.name << ".\n";
  text << "           SET F-ACTIVE TO TRUE.\n";
  for (int i = 0; i < kEntries; ++i)
    text << "           MOVE '" << kCodes[i] << "' TO F-CODE(" << i + 1 << ").\n"
         << "           MOVE " << kQuantities[i] << " TO F-QTY(" << i + 1 << ").\n";
  for (const Field& f : kFields) text << "           DISPLAY LENGTH OF " << f.name << ".\n";
  text << "           DISPLAY LENGTH OF F-STATUS.\n"
          "           DISPLAY LENGTH OF F-CODE(1).\n"
          "           DISPLAY LENGTH OF F-QTY(1).\n"
          "           DISPLAY LENGTH OF REC.\n";
  return text.str();
}

// The stored text of the record's group as the definition file holds it,
// without the name and description the file adds.
std::string groupText(const std::string& mdr) {
  const std::size_t begin = mdr.find("<Group name=\"REC\"");
  const std::size_t end = mdr.rfind("</Group>");
  if (begin == std::string::npos || end == std::string::npos) return {};
  std::string text = mdr.substr(begin, end + 8 - begin);
  text.replace(0, 17, "<Group xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"");
  return text;
}

const VobObjectImpl& definitionOf(const VobGroupItem& item) {
  return item.definition().value().inlineObj()->impl();
}

int widthOf(const VobObjectImpl& def) {
  return dynamic_cast<const VobPrimitiveDefImpl&>(def).width().value().lbound();
}

class ImportedLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { vobInitMsgFormatApi(); }
  void SetUp() override {
    char pattern[] = "/tmp/vobfcbl_imported_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }
  std::string m_dir;
};

TEST_F(ImportedLayoutTest, CopybookDefinitionsReadWhatTheProgramWrites) {
  std::ofstream(m_dir + "/CUSTREC.cpy") << copybook();
  std::ofstream(m_dir + "/recw.cbl") << writerProgram("           COPY CUSTREC.\n", statements());
  ASSERT_EQ(run(std::string(VOBFCBL_COBC) + " -x -I " + m_dir + " -o " + m_dir + "/recw " + m_dir +
                "/recw.cbl"),
            0);
  ASSERT_EQ(run(m_dir + "/recw " + m_dir + "/rec.bin > " + m_dir + "/lengths.txt"), 0);
  ASSERT_EQ(run("cd " + m_dir + " && " VOBFCBL_PROGRAM " -i CUSTREC.cpy -r -dnd 2>/dev/null"), 0);
  std::vector<long> lengths;
  {
    std::ifstream in(m_dir + "/lengths.txt");
    for (long n; in >> n;) lengths.push_back(n);
  }
  ASSERT_EQ(lengths.size(), std::size(kFields) + 4);
  const std::string record = readAll(m_dir + "/rec.bin");

  const auto loaded = loader_test::load(groupText(readAll(m_dir + "/CUSTREC.mdr")));
  ASSERT_EQ(loaded.code, 0u) << loaded.text;
  const auto& rec = dynamic_cast<const VobGroupDefImpl&>(*loaded.object);
  ASSERT_EQ(rec.numItems(), std::size(kFields) + 2);

  std::size_t offset = 0;
  for (std::size_t i = 0; i < std::size(kFields); ++i) {
    const Field& f = kFields[i];
    SCOPED_TRACE(f.name);
    const VobGroupItem& item = rec.itemAt(static_cast<uint32_t>(i));
    EXPECT_EQ(item.itemName(), vobToUnicode(f.name, VOB_NUL_TERMINATED, false));
    const VobObjectImpl& def = definitionOf(item);
    const int width = widthOf(def);
    EXPECT_EQ(width, lengths[i]);
    ASSERT_LE(offset + width, record.size());
    const std::string bytes = record.substr(offset, width);
    if (auto* number = dynamic_cast<const VobNumberDefImpl*>(&def))
      EXPECT_DOUBLE_EQ(decodeNumber(*number, bytes), f.expected);
    else
      EXPECT_EQ(bytes, "ABCDE");
    offset += width;
  }

  // The status byte with its condition names as restriction values.
  const VobObjectImpl& status = definitionOf(rec.itemAt(std::size(kFields)));
  EXPECT_EQ(widthOf(status), lengths[std::size(kFields)]);
  EXPECT_EQ(record.substr(offset, 1), "A");
  const auto& values = dynamic_cast<const VobPrimitiveDefImpl&>(status).restriction().list();
  std::vector<std::u16string> texts;
  for (const auto& value : values) texts.push_back(value.data());
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"A", u"C"}));
  offset += 1;

  // The table: three entries of the inner group.
  const VobGroupItem& table = rec.itemAt(std::size(kFields) + 1);
  ASSERT_TRUE(table.cardinality().hasValue());
  EXPECT_EQ(table.cardinality().value().lbound(), kEntries);
  EXPECT_EQ(table.cardinality().value().ubound(), kEntries);
  const auto& entry = dynamic_cast<const VobGroupDefImpl&>(definitionOf(table));
  ASSERT_EQ(entry.numItems(), 2u);
  const VobObjectImpl& code = definitionOf(entry.itemAt(0));
  const auto& quantity = dynamic_cast<const VobNumberDefImpl&>(definitionOf(entry.itemAt(1)));
  EXPECT_EQ(widthOf(code), lengths[std::size(kFields) + 1]);
  EXPECT_EQ(widthOf(quantity), lengths[std::size(kFields) + 2]);
  for (int i = 0; i < kEntries; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(record.substr(offset, widthOf(code)), kCodes[i]);
    offset += widthOf(code);
    EXPECT_DOUBLE_EQ(decodeNumber(quantity, record.substr(offset, widthOf(quantity))),
                     kQuantities[i]);
    offset += widthOf(quantity);
  }
  EXPECT_EQ(static_cast<long>(offset), lengths.back());
}

}  // namespace
