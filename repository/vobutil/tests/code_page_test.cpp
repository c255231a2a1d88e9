#include <gtest/gtest.h>

#include "vobutil/code_page.h"
#include "vobutil/error.h"

namespace {

TEST(CodePage, TableLookups) {
  for (const char16_t* name : {u"utf-8", u"UTF-8", u"Utf-8"})
    EXPECT_EQ(vobGetCodePage(name)->id, VOB_CP_UTF8);
  for (const char16_t* name :
       {u"UTF-16LE", u"utf-16", u"UTF-2", u"IBM-1200", u"IBM1200", u"CP1200", u"ISO-10646-UCS-2"})
    EXPECT_EQ(vobGetCodePage(name)->id, VOB_CP_UTF16) << static_cast<int>(name[0]);
  EXPECT_EQ(vobGetCodePage(u"UTF-16BE")->id, VOB_CP_UTF16BE);
  EXPECT_EQ(vobGetCodePage(nullptr), vobGetCodePage(u""));
  EXPECT_EQ(vobGetCodePage(nullptr)->id, VOB_CP_UTF8);
  EXPECT_EQ(vobGetCodePage(u"no-such-page"), nullptr);
  const VobCodePage* learned = vobGetCodePage(u"ibm-037");
  ASSERT_NE(learned, nullptr);
  EXPECT_EQ(learned->id, 37);
  EXPECT_EQ(learned->name, u"IBM-037");
  EXPECT_EQ(vobGetCodePage(u"IBM-037"), learned);
  EXPECT_THROW(vobGetCodePage(u"a-name-that-is-longer-than-thirty-two-bytes"), VobErrorFull);
}

TEST(CodePage, UnknownNameRaises) {
  try {
    VobNls nls(u"x");
    FAIL();
  } catch (const VobErrorFull& error) {
    EXPECT_EQ(error.getReturnCode(), VOBRC_NLS_ERROR);
    EXPECT_STREQ(error.what(), "NLS: Invalid code page specified. (x)");
  }
}

TEST(CodePage, ConvertersRoundTrip) {
  VobNls ebcdic(u"IBM-037");
  EXPECT_TRUE(ebcdic.isEbcdicBased());
  auto bytes = ebcdic.fromUnicode(u"Hello", -1);
  ASSERT_EQ(bytes.length(), 5u);
  EXPECT_EQ(bytes.str(), "\xC8\x85\x93\x93\x96");
  EXPECT_EQ(ebcdic.toUnicode(bytes.data(), -1).str(), u"Hello");
  EXPECT_EQ(ebcdic.getMaxByteLen(), 1);
  EXPECT_EQ(ebcdic.getMinByteLen(), 1);

  VobNls big(u"UTF-16BE");
  EXPECT_EQ(big.getCodePage(), u"UTF-16");
  auto be = big.fromUnicode(u"abc", 3);
  EXPECT_EQ(be.str(), std::string("\0a\0b\0c", 6));
  EXPECT_EQ(big.toUnicode("\0a\0b\0", 5).str(), u"ab");

  VobNls utf8(u"utf-8");
  EXPECT_EQ(utf8.getMaxByteLen(), 6);
  EXPECT_EQ(utf8.getMinByteLen(), 1);
  EXPECT_EQ(utf8.fromUnicode(u"\u00e9", -1).str(), "\xC3\xA9");
  EXPECT_TRUE(VobNls::isNativeUtf16(u"utf-16"));
  EXPECT_FALSE(VobNls::isNativeUtf16(u"utf-16be"));
}

struct LossyCase {
  bool toUnicode;
  const char16_t* codePage;
  std::string bytes;
  std::u16string text;
};

// One bad byte or one character the page lacks no longer empties the whole
// result; the buffer counts what was replaced.
TEST(CodePage, ConvertersKeepTheRestAndCountReplacements) {
  const LossyCase cases[] = {
      {false, u"ISO-8859-1", "5\x1A", u"5\u20AC"},
      {false, u"IBM-037", "\xF5\x3F", u"5\u20AC"},
      {true, u"windows-1252",
       "a\x81"
       "b",
       u"a\xFFFD"
       "b"},
      {true, u"IBM-943", "\x82\xA0\x82", u"\u3042\xFFFD"},
      {true, u"UTF-8", "ok\xE2\x82", u"ok\xFFFD"},
  };
  for (const LossyCase& c : cases) {
    const VobNls converter(c.codePage);
    if (c.toUnicode) {
      const auto units = converter.toUnicode(c.bytes.data(), -1);
      EXPECT_EQ(units.str(), c.text);
      EXPECT_EQ(units.substitutions(), 1u);
    } else {
      const auto bytes = converter.fromUnicode(c.text.data(), -1);
      EXPECT_EQ(bytes.str(), c.bytes);
      EXPECT_EQ(bytes.substitutions(), 1u);
    }
  }
}

TEST(CodePage, NlsFunctions) {
  auto empty = vobNlsToUnicode(nullptr, 3, nullptr);
  EXPECT_EQ(empty.data(), nullptr);
  EXPECT_FALSE(empty.owns());
  NLS1_Locale* locale = vobNlsGetLocale(1252);
  EXPECT_EQ(vobNlsGetLocaleTextInfoU(locale, NLS1_ITEM_CODEPAGE_NAME).str(), u"IBM-1252");
  EXPECT_EQ(vobNlsToUnicode("\x80", 1, locale).str(), u"\u20ac");
  EXPECT_EQ(vobNlsToUnicode("\x80", 1, locale).substitutions(), 0u);
  EXPECT_THROW(vobNlsGetLocaleTextInfo(locale, 4711), VobErrorFull);
  GCReleaseLocale(locale, 0);
  EXPECT_THROW(vobNlsGetLocale(4711), VobErrorFull);
  EXPECT_STREQ(VobNls::getErrorMsg(40),
               "NLS: Output buffer not large enough to contain entire string (not fatal).");
  EXPECT_STREQ(VobNls::getErrorMsg(99), "NLS: Operation failed.");
}

}  // namespace
