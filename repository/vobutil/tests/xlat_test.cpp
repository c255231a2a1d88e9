/*
 * Checks lookups in VobXlatEntry tables from text to value and back, with duplicates and misses.
 */
#include <gtest/gtest.h>

#include "vobutil/xlat.h"

namespace {

TEST(Xlat, Lookups) {
  // A null text ends the table, and for the repeated value 1 the first entry wins.
  static const VobXlatEntry table[] = {{1, "one"}, {2, "two"}, {1, "uno"}, {0, nullptr}};
  EXPECT_EQ(*table->lookupValue("two"), 2);
  EXPECT_EQ(table->lookupValue("TWO"), nullptr);
  EXPECT_EQ(table->getValue("uno", -1), 1);
  EXPECT_STREQ(table->getText(1, "?"), "one");
  EXPECT_EQ(table->print(7), "#7");
  static const VobXlatEntry empty[] = {{5, nullptr}};
  EXPECT_EQ(empty->getValue("x", 9), 9);
  EXPECT_EQ(empty->print(5), "#5");
}

}  // namespace
