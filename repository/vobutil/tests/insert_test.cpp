/*
 * Checks how format texts take their inserts, by order or by number, and how odd formats, overlong
 * texts and null are handled.
 */
#include <string>

#include <gtest/gtest.h>

#include "vobutil/insert.h"

namespace {

TEST(VobInsert, Substitution) {
  const VobTextInsert one("one"), two("two");
  EXPECT_EQ(VobInsert::subst("%s+%s", one, two), "one+two");
  EXPECT_EQ(VobInsert::subst("%(2)s+%(1)s", one, two), "two+one");
  // A numbered insert does not move the running position, so the last %s still takes the second
  // one.
  EXPECT_EQ(VobInsert::subst("%s %(1)s %s", one, two), "one one two");
  const VobTextInsert eight("abcdefgh"), five("abcde");
  // The dots count towards the precision: eight characters become two plus "...", while five fit
  // unchanged.
  EXPECT_EQ(VobInsert::subst("%.5s|%.5s", eight, five), "ab...|abcde");
  const std::string long600(600, 'x');
  const VobTextInsert longInsert(long600);
  // Without a precision the limit is 512 characters, 509 plus the dots.
  EXPECT_EQ(VobInsert::subst("%s", longInsert), std::string(509, 'x') + "...");
  // %d prints nothing but still uses up the first insert.
  EXPECT_EQ(VobInsert::subst("%d%s", one, two), "two");
  EXPECT_EQ(VobInsert::subst("%%s", one), "%s");
  EXPECT_EQ(VobInsert::subst("end %", one), "end ");
  EXPECT_EQ(VobInsert::subst("%(2s", one, two, VobTextInsert("three")), "three");
  EXPECT_EQ(VobInsert::subst("%s %s %(9)s", one), "one  ");
  const VobTextInsert null(static_cast<const char*>(nullptr));
  EXPECT_EQ(VobInsert::subst("%s=%s", null, VobIntInsert(-4)), "NULL=-4");
  const std::u16string wide = u"\u00e9";
  EXPECT_EQ(VobInsert::subst("%s", VobUniInsert(wide)), "\xC3\xA9");
}

}  // namespace
