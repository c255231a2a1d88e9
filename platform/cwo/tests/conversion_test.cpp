/*
 * Checks the conversions by comparing exact bytes and units, together with the error and the
 * substitution count they leave in the locale. Two helpers wrap the C calls in strings, and a
 * table drives the replacement cases in both directions. The tests also cover the running count in
 * a state, short outputs, measuring and case mapping. Error and count describe the last conversion
 * on a locale, so they are checked before the next one.
 */
#include <string>

#include <gtest/gtest.h>

#include "cwo/nls1.h"

namespace {

std::u16string toUnicode(NLS1_Locale* locale, const std::string& in) {
  // One unit per input byte is enough for the inputs used here: four UTF-8 bytes become at most
  // two units. The extra unit keeps the buffer from being empty.
  std::u16string out(in.size() + 1, u'\0');
  const int32_t n = GCStringToUnicode(out.data(), static_cast<int32_t>(out.size()), locale,
                                      in.data(), static_cast<int32_t>(in.size()), 0);
  // A marker text sets a failed call apart from an empty result.
  if (n < 0) return u"<failed>";
  out.resize(static_cast<size_t>(n));
  return out;
}

// The room is counted in bytes; a small value provokes a short output.
std::string fromUnicode(NLS1_Locale* locale, const std::u16string& in, int32_t room = 64) {
  std::string out(static_cast<size_t>(room), '\0');
  const int32_t n =
      GCUnicodeToString(locale, out.data(), room, in.data(), static_cast<int32_t>(in.size()), 0);
  if (n < 0) return "<failed>";
  out.resize(static_cast<size_t>(n));
  return out;
}

TEST(Conversion, Ebcdic037RoundTrips) {
  NLS1_Locale* locale = NLS1_GetLocale(nullptr, 37, 0, nullptr);
  const std::string ebcdic = fromUnicode(locale, u"Hello, 1!");
  // The last byte tells this page from other EBCDIC ones: '!' is 0x5A in 037 but 0x4F in 500.
  EXPECT_EQ(ebcdic, "\xC8\x85\x93\x93\x96\x6B\x40\xF1\x5A");
  EXPECT_EQ(toUnicode(locale, ebcdic), u"Hello, 1!");
  GCReleaseLocale(locale, 0);
}

TEST(Conversion, Utf8ProcessLocaleReplacesBrokenInput) {
  NLS1_Locale* process = NLS1_PrivateFunction_GetProcessLocale();
  EXPECT_EQ(toUnicode(process, "\xF0\x9F\x98\x80"), u"\xD83D\xDE00");
  EXPECT_EQ(GCGetError(process), NLS1_NO_ERROR);
  EXPECT_EQ(GCGetSubstitutions(process), 0u);
  // 0xC3 announces a second byte that does not come, so iconv stops with EINVAL and the rest
  // becomes one U+FFFD.
  EXPECT_EQ(toUnicode(process, "a\xC3"), u"a\xFFFD");
  EXPECT_EQ(GCGetError(process), NLS1_SUBSTITUTED);
  EXPECT_EQ(GCGetSubstitutions(process), 1u);
  // The literals are split because a hex escape takes every hex digit that follows, and 'b' is
  // one. The lone surrogate becomes U+FFFD, which is EF BF BD in UTF-8.
  EXPECT_EQ(fromUnicode(process,
                        u"a\xD800"
                        u"b"),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(GCGetSubstitutions(process), 1u);
  EXPECT_EQ(fromUnicode(process, u"\u00e9"), "\xC3\xA9");
  EXPECT_EQ(GCGetError(process), NLS1_NO_ERROR);
}

enum class Direction { ToUnicode, FromUnicode };

// The direction decides which of bytes and text is the input and which the expected result.
struct LenientCase {
  Direction direction;
  int32_t codePage;
  std::string bytes;
  std::u16string text;
  uint32_t substitutions;
};

// Invalid, unassigned and cut input bytes each become one U+FFFD, a
// character the target lacks its substitution character; the rest of the
// text converts.
TEST(Conversion, ReplacementsKeepTheRestOfTheText) {
  constexpr auto in = Direction::ToUnicode;
  constexpr auto out = Direction::FromUnicode;
  // In 1252 the byte 0x81 is unassigned while 0x80 is the euro sign, so only the first is
  // replaced. In 943 the bytes 82 A0 form one character, and a final 82 is a lead byte without its
  // partner. For 819, U+4E2D and the pair of U+1F600 give one 0x1A each, so three characters in
  // four units make three bytes and two substitutions.
  const LenientCase cases[] = {
      {in, 1252,
       "a\x81"
       "b\x80",
       u"a\xFFFD"
       "b\u20AC",
       1},
      {in, 943, "\x82\xA0x\x82", u"\u3042x\xFFFD", 1},
      {in, 943, "\x82", u"\xFFFD", 1},
      {in, 57352, "\xFF\xFEok", u"\xFFFD\xFFFDok", 2},
      {in, 37, "\xC1\xC2", u"AB", 0},
      {out, 819, "5\x1A", u"5\u20AC", 1},
      {out, 819, "\x1A\x1A!", u"\u4e2d\U0001F600!", 2},
      {out, 37, "\xF5\x3F", u"5\u20AC", 1},
      {out, 943, "\x82\xA0\x7F", u"\u3042\u0101", 1},
      {out, 1252, "\x80", u"\u20AC", 0},
  };
  for (const LenientCase& c : cases) {
    // A fresh locale for each case keeps an earlier error or count from passing for this one's.
    NLS1_Locale* locale = NLS1_GetLocale(nullptr, c.codePage, 0, nullptr);
    ASSERT_NE(locale, nullptr) << c.codePage;
    if (c.direction == in)
      EXPECT_EQ(toUnicode(locale, c.bytes), c.text) << c.codePage;
    else
      EXPECT_EQ(fromUnicode(locale, c.text), c.bytes) << c.codePage;
    EXPECT_EQ(GCGetSubstitutions(locale), c.substitutions) << c.codePage;
    EXPECT_EQ(GCGetError(locale), c.substitutions ? NLS1_SUBSTITUTED : NLS1_NO_ERROR);
    GCReleaseLocale(locale, 0);
  }
}

TEST(Conversion, ExFormsAddSubstitutionsToTheState) {
  NLS1_Locale* latin1 = NLS1_GetLocale(nullptr, 819, 0, nullptr);
  GCState state;
  GCInitState(latin1, &state, 0);
  char out[8];
  EXPECT_EQ(GCUnicodeToStringEx(latin1, out, &state, 8, u"\u20AC\u20AC", 2, 0), 2);
  char16_t units[8];
  // This conversion replaces nothing and sets the locale's own count back to 0, but the state
  // keeps the 2 from the call before.
  EXPECT_EQ(GCStringToUnicodeEx(units, 8, latin1, "ok", &state, 2, 0), 2);
  EXPECT_EQ(state.substitutions, 2u);
  GCInitState(latin1, &state, 0);
  EXPECT_EQ(state.substitutions, 0u);
  GCReleaseLocale(latin1, 0);
}

TEST(Conversion, ShortOutputKeepsWhatFitted) {
  NLS1_Locale* process = NLS1_PrivateFunction_GetProcessLocale();
  // A short output is no failure: the call returns 3, the bytes that fitted, and only the error
  // tells that text is missing.
  EXPECT_EQ(fromUnicode(process, u"abcdef", 3), "abc");
  EXPECT_EQ(GCGetError(process), NLS1_BUFFER_TOO_SMALL);
}

TEST(Conversion, ReplacementsThatDoNotFitReportTheShortOutput) {
  NLS1_Locale* latin1 = NLS1_GetLocale(nullptr, 819, 0, nullptr);
  // "ab" fills both bytes, so the replacement of U+4E2D has no room. The error is then the short
  // output and not NLS1_SUBSTITUTED.
  EXPECT_EQ(fromUnicode(latin1, u"ab\u4e2d", 2), "ab");
  EXPECT_EQ(GCGetError(latin1), NLS1_BUFFER_TOO_SMALL);
  GCReleaseLocale(latin1, 0);
}

TEST(Conversion, ByteLengthAndCaseMapping) {
  NLS1_Locale* process = NLS1_PrivateFunction_GetProcessLocale();
  EXPECT_EQ(GCByteLength(process, u" ", 1), 1);
  // Long enough to be measured in several pieces: 32, 32, 32 and 4 units, at two bytes each, make
  // 64 + 64 + 64 + 8 = 200.
  std::u16string longText(100, u'\u00e9');
  EXPECT_EQ(GCByteLength(process, longText.data(), 100), 200);
  // Four single units and one surrogate pair make the 6 units passed below; the pair checks that
  // letters beyond U+FFFF are mapped as well.
  const std::u16string in = u"abc\u00e9\U00010428";
  std::u16string out(in.size(), u'\0');
  ASSERT_EQ(GCMapStringU(process, GC_MAP_UPPERCASE, in.data(), 6, out.data(), 6), 6);
  EXPECT_EQ(out, u"ABC\u00c9\U00010400");
  // Input and output are the same buffer here, so mapping in place has to work.
  ASSERT_EQ(GCMapStringU(process, GC_MAP_LOWERCASE, out.data(), 6, out.data(), 6), 6);
  EXPECT_EQ(out, in);
  EXPECT_EQ(GCMapStringU(process, 7, in.data(), 6, out.data(), 6), -1);
}

}  // namespace

// IBM-943 keeps 0x5C and 0x7E as backslash and tilde and knows the IBM
// extension characters, unlike plain JIS Shift_JIS.
TEST(Conversion, Ibm943IsNotPlainShiftJis) {
  // The canonical name and an alias must lead to the same page.
  for (const char* name : {"IBM-943", "IBM943"}) {
    const int32_t id = NLS1_GetCodepageId(name, nullptr);
    ASSERT_EQ(id, 943) << name;
    NLS1_Locale* locale = NLS1_GetLocale(nullptr, id, 0, nullptr);
    ASSERT_NE(locale, nullptr) << name;
    // FA 40 is one two-byte character, so four bytes become three units.
    EXPECT_EQ(toUnicode(locale, "\x5C\x7E\xFA\x40"), u"\\~\u2170") << name;
    GCReleaseLocale(locale, 0);
  }
}
