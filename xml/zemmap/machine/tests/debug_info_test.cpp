/*
 * Checks the marked excerpts character by character: short texts shown whole, cuts before, inside
 * and after a span, unset records, and the form that takes a line and column. The expected numbers
 * follow from the limit of 72, the marks of 6 and the three dots, so a change to one of those
 * budgets shows up here.
 */
#include <gtest/gtest.h>

#include <string>

#include "machine/debug_info.h"

namespace {

// The action number plays no part in an excerpt, so 0 is passed throughout.
std::string excerpt(const std::u16string& text, int32_t start, int32_t end) {
  return ZemMpStDebugInfo(start, end, 0).getErrExpr(text.c_str()).toString();
}

// A repeating alphabet makes the place of a cut visible, which a single repeated letter would not.
std::u16string letters(size_t count) {
  std::u16string text;
  for (size_t i = 0; i < count; ++i) text += static_cast<char16_t>(u'a' + i % 26);
  return text;
}

TEST(ErrorExcerpt, ShortTextIsShownWhole) {
  EXPECT_EQ(excerpt(u"abcdefghi", 4, 8), "abcd ->>> efghi <<<- ");
  // 4 + 6 + 5 + 6 = 21, with nothing after the span.
  EXPECT_EQ(excerpt(u"abcdefghi", 4, 8).size(), 21u);
  // The marks bring their own spaces, which stand next to those of the text.
  EXPECT_EQ(excerpt(u"x = 1 + y", 6, 6), "x = 1  ->>> + <<<-  y");
}

TEST(ErrorExcerpt, LongTextBeforeAShortSpanIsCutAtItsStart) {
  const std::u16string text = letters(100) + u"XY";
  const std::string shown = excerpt(text, 100, 101);
  EXPECT_EQ(shown.size(), 72u);
  EXPECT_EQ(shown.substr(0, 3), "...");
  EXPECT_EQ(shown.substr(shown.size() - 14), " ->>> XY <<<- ");
}

TEST(ErrorExcerpt, LongSpanKeepsItsHeadAndLast12) {
  const std::u16string text = u"pre " + letters(100) + u" post";
  const std::string shown = excerpt(text, 4, 103);
  EXPECT_LE(shown.size(), 72u);
  // The span ends at 103, so its last 12 units start at 92.
  const std::u16string last12 = text.substr(92, 12);
  EXPECT_NE(shown.find("...", 10), std::string::npos);
  EXPECT_NE(shown.find(VobUniString(last12).toString() + " <<<- "), std::string::npos);
  EXPECT_EQ(shown.substr(0, 10), "pre  ->>> ");
  EXPECT_EQ(shown.substr(shown.size() - 5), " post");
}

TEST(ErrorExcerpt, TrailingTextIsCutWithDots) {
  const std::u16string text = u"ab" + letters(90);
  const std::string shown = excerpt(text, 0, 1);
  EXPECT_EQ(shown.size(), 72u);
  EXPECT_EQ(shown.substr(0, 14), " ->>> ab <<<- ");
  EXPECT_EQ(shown.substr(69), "...");
}

TEST(ErrorExcerpt, UnsetRecordGivesNothing) {
  EXPECT_EQ(excerpt(u"abc", -1, 2), "");
  EXPECT_EQ(excerpt(u"abc", 1, -1), "");
}

TEST(ErrorExcerpt, AtLineAndColumn) {
  const std::u16string line = letters(80);
  const std::string shown = ZemMpStDebugInfo::getErrExpr(line.c_str(), 1, 60).toString();
  EXPECT_EQ(shown.substr(0, 3), "...");
  // Column 60 is index 59. The lead of 56 is the dots and 53 letters, which therefore start at
  // index 6.
  EXPECT_EQ(shown.substr(3, 53), VobUniString(line.substr(6, 53)).toString());
  EXPECT_EQ(shown.substr(56, 6), " ->>> ");
  EXPECT_EQ(ZemMpStDebugInfo::getErrExpr(u"ab\ncd", 2, 2).toString(), "ab\nc ->>> d");
  // A column beyond the line stops at its end.
  EXPECT_EQ(ZemMpStDebugInfo::getErrExpr(u"ab\ncd", 1, 9).toString(), "ab ->>> \ncd");
  // Lines count from 1; a line of 0 puts the mark at the very start.
  EXPECT_EQ(ZemMpStDebugInfo::getErrExpr(u"abc", 0, 1).toString(), " ->>> abc");
}

}  // namespace
