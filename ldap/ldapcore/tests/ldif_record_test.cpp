// LDIF records: splitting, joining, comments and bounds, under both sets of
// rules the stores read with.
#include "ldapcore/ldif_record.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Records = std::vector<std::vector<std::string>>;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

std::unique_ptr<std::FILE, FileCloser> fileOf(const std::string& text) {
  std::unique_ptr<std::FILE, FileCloser> file(std::tmpfile());
  std::fwrite(text.data(), 1, text.size(), file.get());
  std::rewind(file.get());
  return file;
}

ldapcore::LdifReadStatus readAll(const std::string& text, const ldapcore::LdifReadRules& rules,
                                 Records& records, std::vector<std::size_t>* firstLines = nullptr,
                                 std::size_t* tooLongLine = nullptr) {
  auto file = fileOf(text);
  ldapcore::LdifRecordReader reader(file.get(), rules);
  ldapcore::LdifRecord record;
  ldapcore::LdifReadStatus status;
  while ((status = reader.next(record)) == ldapcore::LdifReadStatus::kRecord) {
    records.push_back(record.lines);
    if (firstLines) firstLines->push_back(record.firstLine);
  }
  if (tooLongLine) *tooLongLine = reader.tooLongLine();
  return status;
}

ldapcore::LdifReadRules fileStoreRules() {
  ldapcore::LdifReadRules rules;
  rules.loneBlankContinues = false;
  rules.trimTrailingBlanks = true;
  return rules;
}

ldapcore::LdifReadRules flatFileRules() {
  ldapcore::LdifReadRules rules;
  rules.dropCommentLinesFirst = true;
  return rules;
}

struct Case {
  const char* what;
  std::string text;
  Records rfc;        // the default rules
  Records fileStore;  // trailing blanks trimmed, a lone blank stands alone
  Records flatFile;   // '#' lines dropped before joining
};

const std::vector<Case> kCases = {
    {"records at empty lines",
     "a: 1\nb: 2\n\n\nc: 3\n",
     {{"a: 1", "b: 2"}, {"c: 3"}},
     {{"a: 1", "b: 2"}, {"c: 3"}},
     {{"a: 1", "b: 2"}, {"c: 3"}}},
    {"CR LF line ends",
     "a: 1\r\nb: 2\r\n\r\nc: 3",
     {{"a: 1", "b: 2"}, {"c: 3"}},
     {{"a: 1", "b: 2"}, {"c: 3"}},
     {{"a: 1", "b: 2"}, {"c: 3"}}},
    {"folded lines",
     "a: lo\n ng\n\tval\nb: 2\n",
     {{"a: longval", "b: 2"}},
     {{"a: longval", "b: 2"}},
     {{"a: longval", "b: 2"}}},
    {"comments",
     "# top\n\na: 1\n# in\n more\nb: 2\n",
     {{"a: 1", "b: 2"}},
     {{"a: 1", "b: 2"}},
     {{"a: 1more", "b: 2"}}},
    {"a comment-only block is no record",
     "# one\n# two\n\na: 1\n",
     {{"a: 1"}},
     {{"a: 1"}},
     {{"a: 1"}}},
    {"a line of blanks continues",
     "a: 1 \n   \nb: 2\n",
     {{"a: 1   ", "b: 2"}},
     {{"a: 1", "b: 2"}},
     {{"a: 1   ", "b: 2"}}},
    {"a lone blank",
     "a: 1\n \nb: 2\n",
     {{"a: 1", "b: 2"}},
     {{"a: 1"}, {"b: 2"}},
     {{"a: 1", "b: 2"}}},
    {"a line with no colon",
     "a: 1\nno colon here\n",
     {{"a: 1", "no colon here"}},
     {{"a: 1", "no colon here"}},
     {{"a: 1", "no colon here"}}},
    {"an empty input", "", {}, {}, {}},
};

TEST(LdifRecord, SplitsJoinsAndDropsAsEachStoreReads) {
  for (const Case& c : kCases) {
    for (const auto& [rules, expected] :
         {std::pair{ldapcore::LdifReadRules{}, c.rfc}, std::pair{fileStoreRules(), c.fileStore},
          std::pair{flatFileRules(), c.flatFile}}) {
      Records records;
      EXPECT_EQ(readAll(c.text, rules, records), ldapcore::LdifReadStatus::kEnd) << c.what;
      EXPECT_EQ(records, expected) << c.what;
    }
  }
}

TEST(LdifRecord, TellsWhereEachRecordBegins) {
  Records records;
  std::vector<std::size_t> firstLines;
  readAll("# c\n\na: 1\n b\n\n\n# c\nc: 3\n", {}, records, &firstLines);
  EXPECT_EQ(firstLines, (std::vector<std::size_t>{3, 8}));
}

TEST(LdifRecord, TellsWhereEachLogicalLineBegins) {
  auto file = fileOf("a: 1\n b\n# c\nd: 2\n\ne: 3\nf: 4\n  g\nh: 5\n");
  ldapcore::LdifReadRules rules;
  rules.dropCommentLinesFirst = true;
  ldapcore::LdifRecordReader reader(file.get(), rules);
  ldapcore::LdifRecord record;
  ASSERT_EQ(reader.next(record), ldapcore::LdifReadStatus::kRecord);
  EXPECT_EQ(record.lineNumbers, (std::vector<std::size_t>{1, 4}));
  ASSERT_EQ(reader.next(record), ldapcore::LdifReadStatus::kRecord);
  EXPECT_EQ(record.lineNumbers, (std::vector<std::size_t>{6, 7, 9}));
  EXPECT_EQ(record.lines.size(), record.lineNumbers.size());
}

// A stop names the line that went past the bound (0 when none did).
TEST(LdifRecord, StopsAtALineOrRecordPastItsBound) {
  ldapcore::LdifReadRules rules;
  rules.maxLineBytes = 8;
  rules.maxRecordBytes = 20;
  rules.maxRecordLines = 3;
  struct Bound {
    const char* what;
    std::string text;
    ldapcore::LdifReadStatus status;
    std::size_t recordsBefore;
    std::size_t line;
  };
  const Bound bounds[] = {
      {"line at its bound", "a: 12345\n", ldapcore::LdifReadStatus::kEnd, 1, 0},
      {"line at its bound, CR LF", "a: 12345\r\n", ldapcore::LdifReadStatus::kEnd, 1, 0},
      {"line past its bound", "x: 1\n\na: 123456\n", ldapcore::LdifReadStatus::kTooLong, 1, 3},
      {"line past its bound by its CR", "x: 1\na: 12345\r\n", ldapcore::LdifReadStatus::kEnd, 1, 0},
      {"last line past its bound", "x: 1\n\na: 1234567", ldapcore::LdifReadStatus::kTooLong, 1, 3},
      {"record past its bytes", "a: 12345\n 12345\n 12345\n", ldapcore::LdifReadStatus::kTooLong, 0,
       3},
      {"record past its lines", "a: 1\nb: 2\nc: 3\nd: 4\n", ldapcore::LdifReadStatus::kTooLong, 0,
       4},
      {"bounds count per record", "a: 1\nb: 2\nc: 3\n\nd: 4\ne: 5\nf: 6\n",
       ldapcore::LdifReadStatus::kEnd, 2, 0},
  };
  for (const Bound& b : bounds) {
    Records records;
    std::size_t line = 0;
    EXPECT_EQ(readAll(b.text, rules, records, nullptr, &line), b.status) << b.what;
    EXPECT_EQ(records.size(), b.recordsBefore) << b.what;
    EXPECT_EQ(line, b.line) << b.what;
  }
}

TEST(LdifRecord, AnswersTheSameAfterItStopped) {
  ldapcore::LdifReadRules rules;
  rules.maxLineBytes = 4;
  auto file = fileOf("a: 1\n\nlong line\n\nb: 2\n");
  ldapcore::LdifRecordReader reader(file.get(), rules);
  ldapcore::LdifRecord record;
  EXPECT_EQ(reader.next(record), ldapcore::LdifReadStatus::kRecord);
  EXPECT_EQ(reader.next(record), ldapcore::LdifReadStatus::kTooLong);
  EXPECT_EQ(reader.next(record), ldapcore::LdifReadStatus::kTooLong);
}

}  // namespace
