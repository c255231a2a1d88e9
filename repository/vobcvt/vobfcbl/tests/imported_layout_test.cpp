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
  const LayoutRecord written = writeLayoutRecord(m_dir);
  ASSERT_TRUE(written.error.empty()) << written.error;
  ASSERT_EQ(run("cd " + m_dir + " && " VOBFCBL_PROGRAM " -i CUSTREC.cpy -r -dnd 2>/dev/null"), 0);
  const std::vector<long>& lengths = written.lengths;
  const std::string& record = written.record;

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
