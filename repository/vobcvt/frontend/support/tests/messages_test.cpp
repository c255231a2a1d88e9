/*
 * Reports messages into the store and compares the exact text that comes out, along with the
 * counts per class. written_messages empties the store, so a test takes the text once; the counts
 * are kept apart from the store and stay.
 */
#include <cstdio>
#include <string>

#include "support/tests/frontend_fixture.h"

namespace vobcbl {
namespace {

using testing::FrontendTest;

class MessagesTest : public FrontendTest {};

TEST_F(MessagesTest, SortedByPositionWithNoPositionFirst) {
  store_messages(true);
  const tIdent file = make_ident("a.cpy");
  report_text("five", kError, tPosition{5, 1, file});
  report_text("two", kWarning, tPosition{2, 12, file});
  report_text("none", kNote, no_position);
  // The class name is padded to 12 characters. A message with no_position has no place in front
  // and sorts before those of a file, although it was reported last.
  EXPECT_EQ(written_messages(),
            "Note        none\n"
            "\"a.cpy\":   2, 12: Warning     two\n"
            "\"a.cpy\":   5,  1: Error       five\n");
  EXPECT_EQ(message_count(kError), 1);
  EXPECT_EQ(message_count(kWarning), 1);
}

TEST_F(MessagesTest, InformationFormsAndLongTexts) {
  store_messages(true);
  const tIdent file = make_ident("b.cpy");
  report_message(99, kError, tPosition{1, 1, file});
  report_text("with number", kError, tPosition{2, 1, file}, MessageInfo::of_number(42));
  report_text("with ident", kError, tPosition{3, 1, file},
              MessageInfo::of_ident(make_ident("NAME")));
  // The text has 48 characters; the first 37, which end with a whole word, are kept and " ..."
  // follows.
  report_text("long", kError, tPosition{4, 1, file},
              MessageInfo::of_text("abcdefghij abcdefghij abcdefghijklmno more words"));
  EXPECT_EQ(written_messages(),
            "\"b.cpy\":   1,  1: Error       error code: 99\n"
            "\"b.cpy\":   2,  1: Error       with number: 42\n"
            "\"b.cpy\":   3,  1: Error       with ident: NAME\n"
            "\"b.cpy\":   4,  1: Error       long: abcdefghij abcdefghij abcdefghijklmno ...\n");
}

TEST_F(MessagesTest, SyntaxErrorPrintsOneFoundExpectedLinePerSourceLine) {
  store_messages(true);
  const tPosition at{7, 3, make_ident("c.cpy")};
  report_message(kSyntaxError, kError, at);
  report_message(kTokenFound, kInformation, at, MessageInfo::of_text("_EOF_"));
  report_message(kExpectedTokens, kInformation, at, MessageInfo::of_text("level_number CD"));
  report_message(kTokenInserted, kRepair, at, MessageInfo::of_text("77"));
  report_message(kRestartPoint, kInformation, at);
  report_message(kSyntaxError, kError, tPosition{7, 9, at.File});
  report_message(kTokenFound, kInformation, tPosition{7, 9, at.File}, MessageInfo::of_text("name"));
  EXPECT_EQ(written_messages(),
            "\"c.cpy\":   7,  3: Error       found/expected : _EOF_ / level_number CD\n");
  // The second syntax error is counted although it was not written.
  EXPECT_EQ(message_count(kError), 2);
}

TEST_F(MessagesTest, TheMessageAfterTheLimitBecomesTooManyMessages) {
  store_messages(true);
  const tIdent file = make_ident("d.cpy");
  for (uint32_t i = 1; i <= 2501; ++i) report_text("m", kWarning, tPosition{i, 1, file});
  const std::string text = written_messages();
  // Searching backwards from index 0 can match only at the start, so this tests the prefix.
  EXPECT_EQ(text.rfind("Restriction too many messages\n", 0), 0u) << text.substr(0, 80);
  std::size_t lines = 0;
  for (char c : text) lines += c == '\n';
  // The Restriction line is one of the 2500, which leaves 2499 for the warnings.
  EXPECT_EQ(lines, kMaxStoredMessages);
  EXPECT_EQ(message_count(kWarning), 2501);
}

TEST_F(MessagesTest, AFatalMessageWhileStoringWritesAndLeaves) {
  store_messages(true);
  report_text("first", kError, no_position);
  // The exit routine set by the fixture throws, which stands for leaving the module.
  EXPECT_THROW(report_message(kOutOfMemory, kFatal, no_position, MessageInfo::of_text("Scanner")),
               testing::FatalStop);
  EXPECT_EQ(written_messages(), "");  // already written to standard error
}

}  // namespace
}  // namespace vobcbl
