/*
 * Checks how source lines are normalised before scanning, in fixed and free format. Most tests
 * write a text to a file and compare what ReadSourceLine makes of each line; the last ones go
 * through the scanner to check token columns and the Fatal exit for an unreadable file.
 */
#include <cstdio>

#include "support/tests/frontend_fixture.h"

namespace vobcbl {
namespace {

class SourceReaderTest : public testing::FrontendTest {
 protected:
  // Every line the reader gives for a file's text.
  std::vector<std::string> lines(const std::string& text, bool free) {
    start_reader(free);
    const std::string path = write_file("r.cpy", text);
    std::FILE* f = std::fopen(path.c_str(), "r");
    std::vector<std::string> out;
    std::string line;
    while (ReadSourceLine(f, line) > 0) {
      out.push_back(line);
      line.clear();
    }
    std::fclose(f);
    return out;
  }
};

TEST_F(SourceReaderTest, FixedFormatLines) {
  // Columns 1 to 6 turn into blanks, so the rest keeps its column. An asterisk in column 7 moves
  // to column 1 and leaves a blank behind. Dropped lines still come back as an empty line, which
  // keeps line numbers in step.
  struct Case {
    const char* text;
    const char* line;
  } cases[] = {
      {"000100 01  REC\n", "       01  REC\n"},
      {"000200*COMMENT\n", "*      COMMENT\n"},
      {"12\tX\n", "  \tX\n"},
      {"\tX\n", "\tX\n"},
      {"000300D 01 A.\n", "\n"},
      {"000300X 01 A.\n", "\n"},
      {"000300d 01 A.\n", "\n"},
      {"CBL LIB\n", "CBL LIB\n"},
      {"  process x\n", "  process x\n"},
      {"-INC MEMBER\n", "+INC MEMBER\n"},
      {"-INCLUDE MEMBER\n", "+INCLUDE MEMBER\n"},
      {"-inc member\n", "\n"},
      {"LAST", "    \n"},
      {"\f*X\n", "  \n"},
      {"abc\r\n", "    \n"},
  };
  for (const Case& c : cases) {
    auto got = lines(c.text, false);
    // Stops the test here on a mismatch, because got[0] is read next.
    ASSERT_EQ(got.size(), 1u) << c.text;
    EXPECT_EQ(got[0], c.line) << c.text;
  }
}

TEST_F(SourceReaderTest, LineLimits) {
  // Seven blanks and 65 letters reach column 72; SEQUENCE lies beyond it and is dropped, not
  // returned as a line of its own.
  auto fixed = lines("       " + std::string(65, 'A') + "SEQUENCE\nNEXT\n", false);
  ASSERT_EQ(fixed.size(), 2u);
  EXPECT_EQ(fixed[0], "       " + std::string(65, 'A') + "\n");
  auto free = lines(std::string(300, 'B') + "\n", true);
  ASSERT_EQ(free.size(), 1u);
  EXPECT_EQ(free[0], std::string(256, 'B') + "\n");
}

TEST_F(SourceReaderTest, FreeFormatRemovesDebuggingLinesOnly) {
  // D marks a debugging line only when a blank follows it, so D01 stays source.
  auto got = lines("D 01 A.\nD01 A.\n\\ note\n\f*C\n01 B.\n", true);
  EXPECT_EQ(got, (std::vector<std::string>{"\n", "D01 A.\n", "\n", "*C\n", "01 B.\n"}));
}

TEST_F(SourceReaderTest, CopyStatementSetKeepsOptionLinesAsSource) {
  set_dialect_set(kDialectCopyStatement);
  auto got = lines("CBL LIB\n000100X 01.\n000100D 01.\n", false);
  // The dialect set outlives this call, so it is put back before the check.
  set_dialect_set(kDialectAll);
  // CBL LIB is now cut like any fixed line: its seventh character, B, is taken as the indicator
  // and moves to column 1.
  EXPECT_EQ(got, (std::vector<std::string>{"B      \n", "X       01.\n", "\n"}));
}

TEST_F(SourceReaderTest, EmptyFileIsTheEndAtOnce) { EXPECT_TRUE(lines("", false).empty()); }

TEST_F(SourceReaderTest, ColumnsOfTokens) {
  open_source("000100 01  REC.\n12\tX.\n");
  EXPECT_EQ(NextToken(), tLevelNumber);
  EXPECT_EQ(Attribute.Position.Column, 8);
  EXPECT_EQ(Attribute.Position.Line, 1u);
  EXPECT_EQ(NextToken(), tName);
  EXPECT_EQ(Attribute.Position.Column, 12);
  EXPECT_EQ(NextToken(), tPeriod);
  EXPECT_EQ(NextToken(), tNameInAreaA);
  // The tab in column 3 reaches to column 8, so X stands in column 9, inside area A.
  EXPECT_EQ(Attribute.Position.Column, 9);
  EXPECT_EQ(Attribute.Position.Line, 2u);
}

TEST_F(SourceReaderTest, UnreadableInputIsAFatalScannerError) {
  StartScanner(false);
  store_messages(true);
  EXPECT_THROW(PushInputFile(dir_ + "/missing.cpy"), testing::FatalStop);
  EXPECT_EQ(message_count(kFatal), 1);
}

}  // namespace
}  // namespace vobcbl
