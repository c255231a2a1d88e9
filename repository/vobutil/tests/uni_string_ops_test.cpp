/*
 * Pins the results of comparing, searching, number conversion and trimming on VobUniString with
 * short texts. Index searches report a miss as npos and pointer searches as end(). The number
 * parsers show where they stopped by moving the caller's pointer, or report leftover text through
 * a VobRc.
 */
#include <gtest/gtest.h>

#include "vobutil/error.h"
#include "vobutil/rc.h"
#include "vobutil/uni_string.h"

namespace {

using S = VobUniString;

TEST(VobUniStringOps, Comparisons) {
  EXPECT_EQ(S(u"ab").compare(S(u"abc")), -1);
  // A shorter text ranks first whatever its content, so this is not alphabetical order.
  EXPECT_LT(S(u"b").fastCompare(S(u"aa")), 0);
  EXPECT_LT(S(u"ab").fastCompare(S(u"bb")), 0);
  EXPECT_TRUE(S(u"ab") == u"ab");
  EXPECT_TRUE(S() == static_cast<const char16_t*>(nullptr));
  EXPECT_TRUE(S(u"abc").startsWith(u""));
  EXPECT_FALSE(S(u"ab").startsWith(u"abc"));
}

TEST(VobUniStringOps, Searches) {
  const S s(u"abcabc");
  EXPECT_EQ(s.find(u"ca"), 2u);
  EXPECT_EQ(s.find(u"cx"), S::npos);
  EXPECT_EQ(s.find(u"bc", 3), 4u);
  EXPECT_EQ(s.find_last_of(u'a', 1000), 3u);
  // Position 0 still yields the last match of the whole text: index 4, the b before the final c.
  EXPECT_EQ(s.find_last_not_of(u'c', 0), 4u);
  EXPECT_EQ(s.find_first_of(u"cb"), 1u);
  EXPECT_EQ(s.find_first_of(u'a', 6), S::npos);
  EXPECT_EQ(s.find_next(s.begin() + 1, u'a'), s.begin() + 3);
  EXPECT_EQ(s.find_next(s.begin(), u'z'), s.end());
  const char16_t set[] = {u'x', u'c'};
  EXPECT_EQ(s.find_any(s.begin(), set, 2), s.begin() + 2);
  const S aab(u"aab");
  EXPECT_EQ(aab.skip(aab.begin(), u'a'), aab.begin() + 2);
  EXPECT_EQ(aab.skip(aab.end(), u'a'), aab.end());
}

TEST(VobUniStringOps, Numbers) {
  // The width includes the sign, so -5 in width 3 gets one zero; a number longer than the width is
  // not cut.
  EXPECT_EQ(S().appendInt32(-5, 3).toUString(), u"-05");
  EXPECT_EQ(S().appendUInt32(7, 0).toUString(), u"7");
  EXPECT_EQ(S().appendUInt32(123, 2).toUString(), u"123");
  VobRc rc;
  EXPECT_EQ(S(u"42").toUInt32(rc), 42u);
  EXPECT_TRUE(rc.isOk());
  EXPECT_EQ(S(u"4x").toUInt32(rc), 4u);
  EXPECT_EQ(rc.getRc(), -1);
  S().toUInt32(rc);
  EXPECT_EQ(rc.getRc(), -1);

  struct Case {
    const char16_t* text;
    int base;
    uint32_t value;
    uint32_t stop;  // units consumed
  };
  // Base 0 takes the base from the prefix, an explicit 16 does not accept 0x, and a minus sign is
  // consumed without negating. On overflow the parser stops before the digit that no longer fits:
  // 4294967296 gives 429496729 after 9 units.
  for (const Case& c : {Case{u"  0x1Fz", 0, 31, 6}, Case{u"-17", 0, 17, 3}, Case{u"0", 0, 0, 0},
                        Case{u"08", 0, 0, 1}, Case{u"0x1F", 16, 0, 1}, Case{u"1:", 10, 1, 1},
                        Case{u"4294967295", 10, 4294967295u, 10},
                        Case{u"4294967296", 10, 429496729u, 9}, Case{u"   ", 0, 0, 0}}) {
    const S s(c.text);
    const char16_t* p = s.begin();
    EXPECT_EQ(s.strtoul(p, c.base), c.value) << static_cast<int>(c.text[0]);
    EXPECT_EQ(p - s.begin(), c.stop);
  }
  const S big(u"4294967296");
  const char16_t* p = big.begin();
  EXPECT_EQ(big.scanUInt32(p), 429496729u);
  EXPECT_THROW(big.strtoul(p, 37), VobErrorFull);
}

TEST(VobUniStringOps, Trims) {
  EXPECT_TRUE(S(u"000").stripPads(S::LEFT, u'0').empty());
  // The side names where the text ends up, not what is cut: RIGHT removes leading pads and LEFT
  // trailing ones.
  EXPECT_EQ(S(u"  ab  ").stripPads(S::RIGHT, u' ').toUString(), u"ab  ");
  EXPECT_EQ(S(u"  ab  ").stripPads(S::CENTER, u' ').toUString(), u"ab");
  EXPECT_EQ(S(u"  ab  ").stripPads(S::NONE, u' ').toUString(), u"  ab  ");
  EXPECT_EQ(S(u"  ab  ").stripPads(S::LEFT, u' ').toUString(), u"  ab");
  EXPECT_TRUE(S(u" \t\r\n").trimWs().empty());
  EXPECT_EQ(S(u"\t a \t").trimSpaces().toUString(), u"\t a \t");
  EXPECT_EQ(S(u"\t a \t").trimWs().toUString(), u"a");
}

}  // namespace
