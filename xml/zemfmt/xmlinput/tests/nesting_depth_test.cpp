// The nesting scan that refuses stored documents too deep to parse safely.
#include "xmlinput/nesting_depth.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::u16string nested(int depth) {
  std::u16string text;
  for (int i = 0; i < depth; ++i) text += u"<a>";
  for (int i = 0; i < depth; ++i) text += u"</a>";
  return text;
}

TEST(NestingDepth, CountsOnlyOpenElements) {
  struct Case {
    std::u16string text;
    size_t limit;
    bool deeper;
  };
  const Case cases[] = {
      {nested(3), 3, false},
      {nested(4), 3, true},
      {u"<a><b/><b/><b/><b/></a>", 1, false},
      {u"<a><!-- <b><c><d> --><?pi <x><y> ?><![CDATA[<e><f>]]></a>", 1, false},
      {u"<a x=\"<b><c>\" y='>'><b></b></a>", 2, false},
      {u"<!DOCTYPE a [<!ELEMENT a ANY>]><a><b><c/></b></a>", 2, false},
      {u"<a><b><c>", 2, true},
      {u"", 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(zemNestsDeeperThan(c.text, c.limit), c.deeper)
        << std::string(c.text.begin(), c.text.end());
}

}  // namespace
