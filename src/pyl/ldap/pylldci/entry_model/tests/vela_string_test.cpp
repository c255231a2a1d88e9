/*
 * Exercises velaString, a string whose copies share one counted block until one of them is
 * changed. The tests compare c_str() pointers to see whether two strings share a block, and
 * compare text to see that an edit stayed private. Handing out a writable position freezes a
 * block, after which copies get their own. Edits whose source lies in the edited string, positions
 * out of range and use from several threads are covered too, followed by searches, comparison and
 * iterators.
 */
#include "pylldci/entry_model/vela_string.h"
#include "vela_test/self_assign.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

constexpr velaString::size_type npos = velaString::npos;

// Reads by length and not up to the first NUL, so characters after an embedded zero byte are
// compared as well.
std::string text(const velaString& s) { return std::string(s.data(), s.length()); }

TEST(VelaString, DefaultIsEmptyWithoutBlock) {
  velaString s;
  EXPECT_STREQ(s.c_str(), "");
  EXPECT_EQ(s.length(), 0u);
  EXPECT_EQ(s.capacity(), 0u);
  EXPECT_TRUE(s.empty());
}

TEST(VelaString, CopyThenAppendLeavesSourceUnchanged) {
  velaString source("abc");
  velaString copy(source);
  EXPECT_EQ(copy.c_str(), source.c_str());  // shared until changed
  copy.append("def");
  EXPECT_STREQ(source.c_str(), "abc");
  EXPECT_STREQ(copy.c_str(), "abcdef");
}

TEST(VelaString, EveryEditUnsharesFirst) {
  struct Case {
    const char* name;
    void (*edit)(velaString&);
    const char* expected;
  };
  // The writable index belongs in this table because the reference alone allows a change, so the
  // block must be private before the reference is returned.
  const Case cases[] = {
      {"erase", [](velaString& s) { s.erase(1, 1); }, "ac"},
      {"insert", [](velaString& s) { s.insert(1, "X"); }, "aXbc"},
      {"replace", [](velaString& s) { s.replace(0, 2, "zz"); }, "zzc"},
      {"assign", [](velaString& s) { s.assign("q"); }, "q"},
      {"resize", [](velaString& s) { s.resize(5, '.'); }, "abc.."},
      {"writable index", [](velaString& s) { s[0] = 'A'; }, "Abc"},
  };
  for (const Case& c : cases) {
    velaString source("abc");
    velaString copy(source);
    c.edit(copy);
    EXPECT_STREQ(source.c_str(), "abc") << c.name;
    EXPECT_STREQ(copy.c_str(), c.expected) << c.name;
  }
}

TEST(VelaString, FrozenStringIsCopiedNotShared) {
  velaString s("abc");
  *s.begin() = 'x';
  velaString t(s);
  EXPECT_NE(t.c_str(), s.c_str());
  // The write goes straight into the block of s without another check. Had t shared that block, it
  // would now read "xyc".
  s[1] = 'y';
  EXPECT_STREQ(t.c_str(), "xbc");
}

TEST(VelaString, SharedEraseKeepsBytesAfterEmbeddedNul) {
  velaString s("ab\0cd", 5);
  velaString shared(s);
  shared.erase(0, 1);
  // A copy made with strlen() would stop after "ab"; unsharing has to go by the stored length.
  EXPECT_EQ(shared.length(), 4u);
  EXPECT_EQ(text(shared), std::string("b\0cd", 4));
  EXPECT_EQ(text(s), std::string("ab\0cd", 5));
}

TEST(VelaString, EraseAllKeepsBlock) {
  velaString s("abc");
  s.erase(0);
  // erase() keeps the block for later text, unlike assigning an empty text, which releases it.
  EXPECT_NE(s.capacity(), 0u);
  EXPECT_STREQ(s.c_str(), "");
}

TEST(VelaString, SelfAssignmentKeepsChosenPart) {
  velaString s("abcdef");
  vela_test::assignToItself(s);
  EXPECT_STREQ(s.c_str(), "abcdef");
  // Each step reads from the block it is changing. The text goes from "abcdef" to "bcd", "cd" and
  // "cdcd"; inserting its own "cd" at 1 gives "ccddcd", and replacing the first character with the
  // last two gives "cdcddcd".
  s.assign(s, 1, 3);
  EXPECT_STREQ(s.c_str(), "bcd");
  s.assign(s.c_str() + 1);
  EXPECT_STREQ(s.c_str(), "cd");
  s.append(s);
  EXPECT_STREQ(s.c_str(), "cdcd");
  s.insert(1, s.c_str(), 2);
  EXPECT_STREQ(s.c_str(), "ccddcd");
  s.replace(0, 1, s.c_str() + 4, 2);
  EXPECT_STREQ(s.c_str(), "cdcddcd");
}

TEST(VelaString, OutOfRangeLeavesStringUnchanged) {
  velaString s("abc");
  s.erase(4);
  s.insert(9, "x");
  s.replace(7, 1, "x");
  // Here the position is beyond the source string, not the target, and it is rejected in the same
  // way.
  s.append(velaString("xy"), 3, 1);
  EXPECT_STREQ(s.c_str(), "abc");
  char c = s.at(3);
  EXPECT_EQ(c, '\0');
  // The position is checked before anything is written, so the null destination is not touched.
  EXPECT_EQ(s.copy(nullptr, 1, 4), 0u);
}

TEST(VelaString, ManyCopiesBeyondShareLimit) {
  velaString s("abc");
  // A block takes a limited number of owners. The early copies join the block of s, and those past
  // the limit get blocks of their own with the same text.
  std::vector<velaString> copies(300, s);
  EXPECT_EQ(copies[0].c_str(), s.c_str());
  EXPECT_NE(copies[299].c_str(), s.c_str());  // the count stops below 255
  for (auto& c : copies) EXPECT_STREQ(c.c_str(), "abc");
}

TEST(VelaString, SharedAcrossThreads) {
  velaString s("shared text");
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&s] {
      for (int i = 0; i < 2000; ++i) {
        // Each round raises the count, then append() copies the text and lowers it again, so a
        // lost update would free the block early or leak it. The 11 characters plus "!" make 12.
        velaString copy(s);
        copy.append("!");
        EXPECT_EQ(copy.length(), 12u);
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_STREQ(s.c_str(), "shared text");
}

TEST(VelaString, Find) {
  struct Case {
    const char* text;
    const char* pattern;
    velaString::size_type pos;
    velaString::size_type expected;
  };
  // An empty pattern matches at any position up to and including the length, so 3 is found in
  // "abc" and 4 is not.
  const Case cases[] = {
      {"abc", "", 4, npos},     {"abc", "", 3, 3},     {"abc", "bc", 0, 1}, {"abcabc", "bc", 2, 4},
      {"abc", "abcd", 0, npos}, {"abc", "c", 3, npos}, {"aab", "ab", 0, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(velaString(c.text).find(c.pattern, c.pos), c.expected) << c.text << "/" << c.pattern;
}

TEST(VelaString, ReverseAndSetSearches) {
  velaString s("abcabc");
  EXPECT_EQ(s.rfind("bc"), 4u);
  // The position limits where a match may start: from 3 the search steps down to 1, although a
  // later match begins at 4.
  EXPECT_EQ(s.rfind("bc", 3), 1u);
  EXPECT_EQ(s.rfind("", 99), 6u);
  EXPECT_EQ(s.rfind('a'), 3u);
  EXPECT_EQ(s.find_first_of("cb"), 1u);
  EXPECT_EQ(s.find_last_of("ab"), 4u);
  EXPECT_EQ(s.find_first_not_of("ab"), 2u);
  EXPECT_EQ(s.find_last_not_of("c"), 4u);
  EXPECT_EQ(s.find_first_of(""), npos);
  EXPECT_EQ(s.find_first_not_of("", 2), 2u);
  EXPECT_EQ(velaString().find_last_not_of("x"), npos);
}

TEST(VelaString, CompareIsSignedAndLengthAware) {
  EXPECT_EQ(velaString("abc").compare("ab"), 1);
  EXPECT_EQ(velaString("ab").compare("abc"), -1);
  EXPECT_EQ(velaString("ab").compare("ab"), 0);
  // As signed characters 0x80 is negative and sorts below 0x41; an unsigned comparison would give
  // the opposite sign.
  EXPECT_EQ(velaString("\x80").compare("\x41"), -1);
  EXPECT_EQ(velaString("xabcx").compare(1, 3, "abc"), 0);
  EXPECT_TRUE(velaString("a") < velaString("b"));
  EXPECT_TRUE("b" > velaString("a"));
}

TEST(VelaString, ConcatenationAndReverseIterators) {
  velaString s = 'x' + velaString("yz") + "!" + '?';
  EXPECT_STREQ(s.c_str(), "xyz!?");
  std::string reversed;
  for (auto it = s.rbegin(); it != s.rend(); ++it) reversed += *it;
  EXPECT_EQ(reversed, "?!zyx");
  auto it = s.rbegin();
  EXPECT_EQ(it[1], '!');
  EXPECT_EQ((s.rend() - s.rbegin()), 5);
  EXPECT_TRUE(s.rbegin() < s.rend());
}

TEST(VelaString, IteratorEditsAndReserve) {
  velaString s("ace");
  // Iterators are fetched again for each edit because an insertion can move the text to another
  // block.
  auto it = s.insert(s.begin() + 1, 'b');
  EXPECT_EQ(*it, 'b');
  s.insert(s.begin() + 3, 1, 'd');
  EXPECT_STREQ(s.c_str(), "abcde");
  it = s.erase(s.begin() + 1);
  EXPECT_EQ(*it, 'c');
  s.replace(s.begin(), s.begin() + 2, "XY");
  EXPECT_STREQ(s.c_str(), "XYde");
  s.reserve(100);
  EXPECT_EQ(s.capacity(), 100u);
  EXPECT_STREQ(s.c_str(), "XYde");
}

}  // namespace
