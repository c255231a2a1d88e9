// The statement language of the INI file and the definitions, filter paths
// and discriminators built from it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ini_reader.h"
#include "vobmf/msg_format_module.h"
#include "vobmf/number_def.h"
#include "vobmf/primitive_def.h"
#include "vobutil/error.h"
#include "vobutil/text_conversion.h"

namespace {

// Gives narrow text that can be compared with plain literals.
std::string narrow(const std::u16string& text) {
  return vobToMbcs(text.c_str(), static_cast<uint32_t>(text.size()), false);
}

// What the reader keeps of a text, one line per definition:
// name[/message] kind: field kind number +|- name [EQ value]...
std::string statementsOf(const std::string& text) {
  // Looks at the kept statements directly, without going through the iterator that read() returns.
  VobQelIniFileReader reader;
  std::istringstream in(text);
  reader.read(in, "case.ini");
  std::string out;
  for (const VobQelMsgDefStatement* def : reader.kept()) {
    // Kinds are printed as numbers. The cases show QUEUE as 0, FORMAT as 1 and DEFSTRUCT as 2, and
    // among the fields INT as 3, CHAR as 4 and BREAKOUT as 6.
    out += def->name.name + (def->name.m_isMsgBased ? "/" + def->name.msgName : "") + " " +
           std::to_string(def->kind()) + ":";
    for (const auto& field : def->fields)
      out += " " + std::to_string(field->kind()) + " " + std::to_string(field->number) +
             (field->include ? " +" : " -") + field->name +
             (field->m_isDiscr ? " EQ[" + field->value + "]" : "");
    out += "\n";
  }
  return out;
}

struct ParseCase {
  const char* text;
  const char* kept;
};

class IniReaderTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite.
  static void SetUpTestSuite() { vobInitMsgFormatApi(); }
};

TEST_F(IniReaderTest, StatementLines) {
  // Numbers follow C prefixes, so 010 is 8, while 08 stops at the 8 and gives 0; a field with no
  // number at all is dropped. So is one whose EQ lacks a value or whose operator is unknown. A tab
  // does not separate words. A star starts a comment, also after a blank or behind a name.
  // Built-in structures vanish together with their fields, matched without regard to case. A byte
  // order mark is skipped at the start of the text; before a later line it makes that line
  // unrecognised.
  const std::vector<ParseCase> cases = {
      {"[Section]\nKey=Value\n", ""},
      {"format  Order (V1)\n", "Order/V1 1:\n"},
      {"FORMAT Order(V1)\n", "Order/V1 1:\n"},
      {"FORMAT Order V1\n", "Order/V1 1:\n"},
      {"FORMAT Order * comment\n", "Order 1:\n"},
      {"QUEUE Q\r\nCHAR 010 INCLUDE Id\r\nCHAR 08 INCLUDE Id2\r\nCHAR x INCLUDE Id3",
       "Q 0: 4 8 +Id 4 0 +Id2\n"},
      {"DEFSTRUCT S\nINT 4 include Len\nBREAKOUT 0 exclude B\n", "S 2: 3 4 +Len 6 0 -B\n"},
      {"FORMAT F\nCHAR 4 INCLUDE Type EQ (AB )\nCHAR 4 INCLUDE T2 EQ\nCHAR 4 INCLUDE T3 XX (AB)\n",
       "F 1: 4 4 +Type EQ[AB ]\n"},
      {"FORMAT F\nCHAR\t4 INCLUDE T\n*FORMAT X\n *FORMAT Y\n", "F 1:\n"},
      {"FORMAT MQMD\nCHAR 4 INCLUDE X\nFORMAT mqxmit (withhref)\nFORMAT MQXMIT (Other)\n",
       "MQXMIT/Other 1:\n"},
      {"\xEF\xBB\xBF"
       "FORMAT Order\r\nCHAR 4 INCLUDE Id\r\n\xEF\xBB\xBF"
       "FORMAT X\n",
       "Order 1: 4 4 +Id\n"},
  };
  for (const ParseCase& test : cases) EXPECT_EQ(statementsOf(test.text), test.kept) << test.text;
}

// The message is a fragment that must occur in the error text.
struct FailCase {
  std::string text;
  const char* message;
};

// Errors that end the run name the file and the line.
TEST_F(IniReaderTest, FailuresNameFileAndLine) {
  std::string deep;
  // S0 includes S1 and so on up to S69, which includes the undefined S70. The chain passes the
  // limit of 64 levels first, so the depth error is expected and not the missing structure.
  for (int i = 0; i < 70; ++i)
    deep +=
        "DEFSTRUCT S" + std::to_string(i) + "\nSTRUCT 0 INCLUDE S" + std::to_string(i + 1) + "\n";
  // A structure that includes itself is caught by the depth limit. 99999999999 and -0x80000001,
  // one below the smallest 32-bit integer, are out of range, while -4 is a number in range but no
  // length. A colon in a format or message name is refused because it would name a namespace.
  const std::vector<FailCase> cases = {
      {"\nCHAR 4 INCLUDE X\n", "File 'case.ini', line 2: Internal error: m_curMsgDef"},
      {"FORMAT F\nINT 3 INCLUDE X\n", "File 'case.ini', line 2: Internal error: 0"},
      {"FORMAT F\nSTRUCT 0 INCLUDE Nowhere\n",
       "File 'case.ini', line 2: Included structure not defined: Nowhere"},
      {"FORMAT F\nSTRUCT 0 INCLUDE F\n", "File 'case.ini', line 2: Structures included deeper"},
      {"FORMAT F\nSTRUCT 0 INCLUDE S0\n" + deep, "Structures included deeper than 64 levels"},
      {"FORMAT F\n" + std::string(70000, 'x') + "\n",
       "File 'case.ini', line 2: Line longer than 65536 characters"},
      {"FORMAT F\nCHAR 1 INCLUDE A\nCHAR 1 INCLUDE A\n", "Duplicated group item: A"},
      {"FORMAT F\nCHAR 99999999999 INCLUDE X\n",
       "File 'case.ini', line 2: Number out of range: 99999999999"},
      {"FORMAT F\nINT -0x80000001 INCLUDE X\n",
       "File 'case.ini', line 2: Number out of range: -0x80000001"},
      {"FORMAT F\nCHAR -4 INCLUDE X\n", "File 'case.ini', line 2: Negative length: -4"},
      {"FORMAT A;B\nCHAR 4 INCLUDE X\n",
       "File 'case.ini', line 1: Invalid format name: Invalid symbol: ';', found in: 'A;B'"},
      {"FORMAT X (a,b)\n", "File 'case.ini', line 1: Invalid format name: Invalid symbol: ','"},
      {"FORMAT A:B\n", "File 'case.ini', line 1: Invalid format name: A:B names a namespace"},
      {"FORMAT X (:A:B)\n", "File 'case.ini', line 1: Invalid format name: :A:B names a namespace"},
  };
  for (const FailCase& test : cases) {
    try {
      VobQelIniFileReader reader;
      std::istringstream in(test.text);
      // Walks to the end and asks for the paths, so that an error raised as late as that is still
      // caught.
      for (auto it = reader.read(in, "case.ini"); it->hasCurrent(); it->next()) it->filterPaths();
      ADD_FAILURE() << "no error for " << test.text.substr(0, 60);
    } catch (const VobError& error) {
      EXPECT_NE(std::string(error.getErrorMessage()).find(test.message), std::string::npos)
          << error.getErrorMessage();
    }
  }
}

TEST_F(IniReaderTest, BuildsGroupsPathsAndDiscriminators) {
  // Order covers a discriminator, an included and an excluded structure, a structure whose name
  // only resembles a built-in one, and an open tail.
  const std::string text =
      "FORMAT Order (Express)\nCHAR 4 INCLUDE Kind EQ (EXPR)\nSTRUCT 0 INCLUDE Hdr\n"
      "STRUCT 0 EXCLUDE MQMD\nSTRUCT 0 INCLUDE mqmd2\nINT 8 INCLUDE Total\n"
      "BREAKOUT 0 INCLUDE Rest\n"
      "DEFSTRUCT Hdr\nINT 2 INCLUDE Len\nCHAR 8 EXCLUDE Pad\n"
      "DEFSTRUCT mqmd2\nINT 2 INCLUDE Inner EQ (7)\n"
      "FORMAT A.B/C%D*E\n";
  VobQelIniFileReader reader;
  std::istringstream in(text);
  std::unique_ptr<VobQelMsgDefIterator> it = reader.read(in, "order.ini");

  ASSERT_TRUE(it->hasCurrent());
  const VobGroupDefImpl& order = *it->groupDef();
  // A message-based definition is stored under its message name.
  EXPECT_EQ(narrow(order.id().toString()), "Express");
  EXPECT_EQ(order.type().value(), VobGroupDefScope::IMPLIED);
  // The excluded MQMD is still an item of the group; exclusion only keeps it out of the paths
  // below.
  ASSERT_EQ(order.numItems(), 6u);
  // An included structure is replaced by its own included fields, so Hdr contributes Hdr.Len but
  // not the excluded Pad.
  EXPECT_EQ(it->filterPaths(),
            (std::vector<std::string>{"Kind", "Hdr.Len", "mqmd2.Inner", "Total", "Rest"}));
  ASSERT_TRUE(it->hasDiscriminator());
  // The EQ value of a string field is quoted; that of a number, as in "Inner==7" further down, is
  // not.
  EXPECT_EQ(it->discriminator(), "Kind==\"EXPR\"");

  it->next();
  EXPECT_EQ(narrow(it->groupDef()->id().toString()), "Hdr");
  // A DEFSTRUCT yields no paths of its own, although Len is included in it.
  EXPECT_TRUE(it->filterPaths().empty());
  EXPECT_FALSE(it->hasDiscriminator());
  it->next();
  EXPECT_EQ(it->discriminator(), "Inner==7");
  it->next();
  EXPECT_EQ(narrow(it->groupDef()->id().toString()), "A$dt$B$fs$C$pc$D$as$E");
  it->next();
  EXPECT_FALSE(it->hasCurrent());
}

}  // namespace
