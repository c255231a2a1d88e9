/*
 * Runs a table of request targets through badEscape and compares the text it returns: empty when
 * each escape is good, otherwise the first bad one.
 */
#include "httpdoor/address_escapes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AddressEscapes, TheFirstEscapeThatIsNotOneOrDecodesToNulIsNamed) {
  const struct {
    std::string target;
    // Three bytes from the percent sign, or fewer at the target's end; "%2500" passes because it
    // decodes once, to "%00".
    std::string bad;
  } cases[] = {
      {"/tables/A.B?name=disk%20full", ""},
      {"/tables/A.B?name=%2f%2F%ff%7E+x", ""},
      {"", ""},
      {"/tables/A.B?name=disk%00full", "%00"},
      {"/tables/A%00", "%00"},
      {"/x?%00=1", "%00"},
      {"/x?a=%zz", "%zz"},
      {"/x?a=%2", "%2"},
      {"/x?a=%", "%"},
      {"/x?a=%g0%00", "%g0"},
      {"/x?a=%0%00", "%0%"},
      {std::string("/x?a=%\xff") + "1", std::string("%\xff") + "1"},
      {"/x?a=%2500", ""},
      {"/x?a=%%41", "%%4"},
  };
  for (const auto& c : cases) EXPECT_EQ(httpdoor::badEscape(c.target), c.bad) << c.target;
}

}  // namespace
