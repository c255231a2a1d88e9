/*
 * Checks conversions between UTF-8 or process code page bytes and UTF-16 units, along with the
 * helpers for trimming, case mapping and streaming. Expectations cover both the resulting text and
 * how trouble is reported: by a bool, a substitution count or a VobErrorFull. The code page tests
 * expect UTF-8 bytes, so they hold only where the process locale uses UTF-8.
 */
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "vobutil/error.h"
#include "vobutil/text_conversion.h"

namespace {

// units is the complete expected output, so a row with ok false also demands that nothing is left
// in the output.
struct Utf8Case {
  std::string bytes;
  bool ok;
  std::u16string units;
};

TEST(TextConversion, Utf8ToUtf16Cases) {
  // Truncated sequences fail, while a lone 0x80 byte and the two-byte form C0 80 are accepted, as
  // U+0080 and U+0000.
  const Utf8Case cases[] = {
      {"\xC3\xA9", true, u"\u00e9"},
      {"\xF0\x9F\x98\x80", true, u"\xD83D\xDE00"},
      {"\xE9", false, u""},
      {"\xC3", false, u""},
      {std::string("\x80", 1), true, u"\u0080"},
      {std::string("\xC0\x80", 2), true, std::u16string(1, u'\0')},
      {"", true, u""},
  };
  for (const Utf8Case& c : cases) {
    // The junk start value shows that the call replaces the output, also on failure and for empty
    // input.
    std::u16string out = u"junk";
    EXPECT_EQ(vobUtf8ToUtf16(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), out), c.ok);
    EXPECT_EQ(out, c.units);
  }
  // The byte after the input is never read, even when it would complete it.
  const char lone[] = {'\xC3', '\xA9'};
  std::u16string out;
  EXPECT_FALSE(vobUtf8ToUtf16(lone, 1, out));
}

TEST(TextConversion, Utf16ToUtf8) {
  std::string out;
  // An unpaired surrogate is no error here: D800 becomes the three bytes ED A0 80, whereas a
  // proper pair becomes one four-byte sequence.
  EXPECT_TRUE(vobUtf16ToUtf8(u"\xD800", 1, out));
  EXPECT_EQ(out, "\xED\xA0\x80");
  EXPECT_TRUE(vobUtf16ToUtf8(u"\xD83D\xDE00", 2, out));
  EXPECT_EQ(out, "\xF0\x9F\x98\x80");
  // An ASCII run before, between and after other units; the output is
  // replaced, not appended to.
  EXPECT_TRUE(vobUtf16ToUtf8(u"ab\u00e9cd\u20ACe\x7F", 8, out));
  // The literal is split because a hex escape swallows every hex digit after it: \xA9cd would be
  // read as one number.
  EXPECT_EQ(out,
            "ab\xC3\xA9"
            "cd\xE2\x82\xAC"
            "e\x7F");
  EXPECT_TRUE(vobUtf16ToUtf8(u"plain", 5, out));
  EXPECT_EQ(out, "plain");
  EXPECT_TRUE(vobUtf16ToUtf8(u"", 0, out));
  EXPECT_EQ(out, "");
  EXPECT_EQ(vobToLdapString(u"a\u00e9"), "a\xC3\xA9");
  EXPECT_EQ(vobFromLdapString("a\xC3\xA9"), u"a\u00e9");
  EXPECT_EQ(vobFromLdapString("a\xC3"), u"");
}

TEST(TextConversion, ProcessCodePage) {
  EXPECT_EQ(vobToMbcs(nullptr, 5, true), "");
  EXPECT_EQ(vobToMbcs(u"h\u00e9", VOB_NUL_TERMINATED, true), "h\xC3\xA9");
  EXPECT_EQ(vobToUnicode("h\xC3\xA9", VOB_NUL_TERMINATED, true), u"h\u00e9");
  // Without raise a caller that counts gets the text with replacements;
  // one that does not count gets nothing, as before.
  EXPECT_EQ(vobToMbcs(u"a\xD800", 2, false), "");
  EXPECT_EQ(vobToUnicode("a\xC3", 2, false), u"");
  // Starting at 9 shows that the call sets the count instead of adding to it.
  uint32_t substitutions = 9;
  EXPECT_EQ(vobToMbcs(u"a\xD800", 2, false, &substitutions), "a\xEF\xBF\xBD");
  EXPECT_EQ(substitutions, 1u);
  EXPECT_EQ(vobToMbcs(u"ab", 2, false, &substitutions), "ab");
  EXPECT_EQ(substitutions, 0u);
  try {
    vobToMbcs(u"\xD800", 1, true);
    FAIL();
  } catch (const VobErrorFull& error) {
    EXPECT_EQ(error.getReturnCode(), VOBRC_INVALID_WCHAR);
    EXPECT_STREQ(error.getErrorMessage(),
                 "VOBRC_INVALID_WCHAR  Pos(1) ErrorType(ERROR),\nCannot convert with vobToMbcs()");
  }
  EXPECT_EQ(vobToUnicode("a\xC3", 2, false, &substitutions), u"a\xFFFD");
  EXPECT_EQ(substitutions, 1u);
  try {
    vobToUnicode("\xC3", 1, true);
    FAIL();
  } catch (const VobErrorFull& error) {
    EXPECT_EQ(error.getReturnCode(), VOBRC_INVALID_MBCHAR);
  }
}

TEST(TextConversion, HelpersAndStreams) {
  EXPECT_EQ(vobToUString(-12), u"-12");
  // A positive length reaches past the inner zero unit; length 0 in the next line means up to the
  // terminator.
  EXPECT_EQ(vobToUString(u"ab\0c", 4), std::u16string(u"ab\0c", 4));
  EXPECT_EQ(vobToUString(u"abc", 0), u"abc");
  EXPECT_EQ(vobToUString(nullptr, 3), u"");
  EXPECT_EQ(vobStrlen(u"abc"), 3u);
  EXPECT_EQ(vobTrimSpaces(u"   "), u"");
  EXPECT_EQ(vobTrimSpaces(u" \tx "), u"\tx");
  EXPECT_EQ(vobTrimWhiteSpaces(u" \tx\r\n"), u"x");
  EXPECT_FALSE(vobIsWhiteSpace(u'\u00a0'));
  EXPECT_EQ(vobToUpper(u"abc\u00e9"), u"ABC\u00c9");
  EXPECT_EQ(vobToLower(u"ABC"), u"abc");
  std::ostringstream os;
  // The stream operator converts up to the first zero unit, so the part behind it is not written.
  os << std::u16string(u"ab\0cd", 5);
  EXPECT_EQ(os.str(), "ab");
}

}  // namespace
