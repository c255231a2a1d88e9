/*
 * Checks how a converter binds its code page, converts in both directions, handles the byte-order
 * mark and shares its locale with clones, along with the byte-order helpers. Several tests steer
 * the native page through an environment variable and clear it, because it is shared by the whole
 * process. The last two tests compare the member conversions, which try the lookup tables first,
 * with the static ones, which go straight to the converter with the same locale.
 */
#include "zemfmt/nls.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "zemfmt/byte_order.h"
#include "zemutil/data_buffer.h"

namespace {

// Takes the length from the buffer, so the zero bytes of UTF-16 text are kept.
std::string bytesOf(const ZemDataBuffer& buffer) {
  return std::string(buffer.getBuffer(), buffer.getDataLen());
}

TEST(ZemNls, NativeConverterBindsTheNativeRecordCodePage) {
  // A value inherited from the environment would replace the default page that this test expects.
  unsetenv(ZEM_NATIVE_RECORD_CODEPAGE);
  ZemNls native;
  EXPECT_TRUE(native.isNative());
  EXPECT_FALSE(native.isError());
  EXPECT_STREQ(native.getCodePage(), "");
  EXPECT_TRUE(native.isAsciiBased());
  EXPECT_EQ(native.getMaxByteLen(), 1);
  // windows-1252: 0x80 is the euro sign, one byte per character.
  std::u16string text;
  EXPECT_FALSE(native.toUnicode(text, std::string("\x80x")).isError());
  EXPECT_EQ(text, u"\u20ACx");
  ZemNls empty("");
  EXPECT_TRUE(empty.isNative());
  // The cast picks one overload; a bare nullptr would fit both the narrow and the wide pointer
  // constructor.
  ZemNls null(static_cast<const char*>(nullptr));
  EXPECT_TRUE(null.isNative());
}

TEST(ZemNls, NativeRecordCodePageComesFromTheSetting) {
  // The setting is read each time a native converter is made, so changing it between two objects
  // is enough.
  setenv(ZEM_NATIVE_RECORD_CODEPAGE, "IBM-037", 1);
  ZemNls ebcdic;
  EXPECT_TRUE(ebcdic.isNative());
  EXPECT_FALSE(ebcdic.isError());
  EXPECT_FALSE(ebcdic.isAsciiBased());
  setenv(ZEM_NATIVE_RECORD_CODEPAGE, "UTF-8", 1);
  ZemNls multibyte;
  EXPECT_TRUE(multibyte.isError()) << "records need a single-byte page";
  // Cleared again so that later tests in this process see the default page.
  unsetenv(ZEM_NATIVE_RECORD_CODEPAGE);
}

// One page name with the error it should bind with; code 0 stands for success and an empty
// message.
struct BindCase {
  const char* name;
  int code;
  const char* message;
};

TEST(ZemNls, UnknownAndMultibyteCodePagesKeepTheirError) {
  const BindCase cases[] = {
      {"no-such-page", ZEMEC_UNSUPPORTED_CODEPAGE, "Unsupported codepage: \"no-such-page\"."},
      {"UTF-8", ZEMEC_MULTIBYTE_CODEPAGE, "Multibyte codepages are not supported: \"UTF-8\"."},
      {"IBM-1047", 0, ""},
  };
  for (const BindCase& c : cases) {
    ZemNls nls(c.name);
    EXPECT_FALSE(nls.isNative());
    EXPECT_EQ(nls.isError(), c.code != 0) << c.name;
    EXPECT_EQ(nls.getError().getCode(), c.code);
    EXPECT_EQ(nls.getError().getString(), c.message);
    // The name asked for is kept even when binding failed, so messages can still show it.
    EXPECT_STREQ(nls.getCodePage(), c.name);
  }
  ZemNls wide(u"IBM-500");
  EXPECT_FALSE(wide.isError());
  EXPECT_STREQ(wide.getCodePage(), "IBM-500");
}

TEST(ZemNls, NameIsCutAt64Characters) {
  // 70 characters go in and 64 come out, leaving one place for the terminator. The cut name
  // matches no page, hence the error.
  const std::string name(70, 'x');
  ZemNls nls(name);
  EXPECT_EQ(std::string(nls.getCodePage()), name.substr(0, 64));
  EXPECT_TRUE(nls.isError());
}

TEST(ZemNls, ConvertsEbcdicBothWays) {
  ZemNls ebcdic("IBM-037");
  std::u16string text;
  EXPECT_FALSE(ebcdic.toUnicode(text, std::string("\xC1\xC2\xF1")).isError());
  EXPECT_EQ(text, u"AB1");
  std::string bytes;
  EXPECT_FALSE(ebcdic.fromUnicode(bytes, VobUniString(u"AB1")).isError());
  EXPECT_EQ(bytes, "\xC1\xC2\xF1");
}

TEST(ZemNls, TextTheCodePageCannotHoldIsReported) {
  ZemNls latin("ISO-8859-1");
  std::string bytes;
  // The euro sign has no place in ISO-8859-1, so one of the three characters is substituted and
  // the count stays at 3.
  ZemErrorCode result = latin.fromUnicode(bytes, VobUniString(u"a\u20ACb"));
  EXPECT_TRUE(result.isError());
  EXPECT_EQ(result.getCode(), ZEMEC_CODEPAGE_FAILED);
  EXPECT_EQ(bytes.size(), 3u) << "what converted is kept, the rest substituted";
}

TEST(ZemNls, ToUnicodeIntoABufferWithAMark) {
  ZemNls nls("ISO-8859-1");
  ZemDataBuffer out;
  EXPECT_FALSE(nls.toUnicode(out, "abc", 3, true).isError());
  ASSERT_EQ(out.getDataLen(), 8u);
  // The literal is split after FE because the following "a" is a hex digit and would be drawn into
  // the escape. The explicit length 8 keeps the embedded zeros, and the byte order shown is that
  // of a little-endian machine.
  EXPECT_EQ(bytesOf(out), std::string("\xFF\xFE"
                                      "a\0b\0c\0",
                                      8));
  EXPECT_STREQ(out.getEncoding().getCodePage(), "UTF-16");

  ZemDataBuffer none;
  // With no text at all the mark is still written, so the result is two bytes and not an empty
  // buffer.
  EXPECT_FALSE(ZemNls::toUnicode(none, nullptr, 0, nls.getLocale(), true).isError());
  EXPECT_EQ(bytesOf(none), "\xFF\xFE");
  ZemDataBuffer terminated;
  // A length of -1 stops at the terminator: two characters make 4 bytes.
  ZemNls::toUnicode(terminated, "xy", -1, nls.getLocale(), false);
  EXPECT_EQ(terminated.getDataLen(), 4u);
}

TEST(ZemNls, FromUnicodeSkipsALeadingMarkWhenAsked) {
  struct Case {
    std::u16string units;
    int32_t length;  // -1: up to the terminator
    std::string expected;
  };
  // The lone mark is the edge case here: its length drops from 1 to 0 and must give an empty text,
  // not a search for a terminator.
  const Case cases[] = {
      {u"\uFEFF", 1, ""}, {u"\uFEFFA", 2, "A"}, {u"\uFEFFAB", 3, "AB"},
      {u"A", 1, "A"},     {u"AB", -1, "AB"},    {u"", 0, ""},
  };
  ZemNls nls("ISO-8859-1");
  for (const Case& c : cases) {
    ZemDataBuffer out;
    EXPECT_FALSE(nls.fromUnicode(out, c.units.c_str(), c.length, true).isError());
    EXPECT_EQ(bytesOf(out), c.expected) << c.units.size() << " units";
  }
  ZemDataBuffer kept;
  // ISO-8859-1 lacks the mark's character, so a substitute takes its place and the length is 1.
  nls.fromUnicode(kept, u"\uFEFF", 1, false);
  EXPECT_EQ(kept.getDataLen(), 1u) << "the mark is converted when it is not to be removed";
}

TEST(ZemNls, MarkHelpers) {
  const unsigned char text[] = {0xFF, 0xFE, 0x41, 0x00};
  const char16_t* start = reinterpret_cast<const char16_t*>(text);
  const char16_t* at = start;
  // One byte is too short for a mark, so nothing may move even though the bytes in memory begin
  // with one.
  int32_t length = 1;
  ZemNls::removeMark(at, length);
  EXPECT_EQ(at, start);
  EXPECT_EQ(length, 1);
  length = 4;
  ZemNls::removeMark(at, length);
  EXPECT_EQ(at, start + 1);
  EXPECT_EQ(length, 2);

  char16_t two[1];
  ZemNls::setMark(two);
  const char16_t* marked = two;
  length = 2;
  ZemNls::removeMark(marked, length);
  EXPECT_EQ(length, 0);
}

TEST(ZemNls, CloneSharesTheLocale) {
  ZemNls source("IBM-500");
  std::unique_ptr<ZemNls> copy(source.clone(VobFastHeapRef()));
  EXPECT_EQ(copy->getLocale(), source.getLocale());
  EXPECT_STREQ(copy->getCodePage(), "IBM-500");
  // If destroying the clone released the locale, the conversion below would run on a released one.
  copy.reset();  // the shared locale stays with the source
  std::u16string text;
  source.toUnicode(text, std::string("\xC1"));
  EXPECT_EQ(text, u"A");
}

TEST(ZemNlsXml, RecordsTheNameWithoutBindingIt) {
  // The same name gives an error when ZemNls binds it; here it is only recorded.
  ZemNlsXml xml("no-such-page");
  EXPECT_FALSE(xml.isNative());
  EXPECT_FALSE(xml.isError());
  EXPECT_STREQ(xml.getCodePage(), "no-such-page");
  ZemNlsXml plain;
  EXPECT_TRUE(plain.isNative());
}

TEST(ZemByteOrder, SwapAndEncodingOrders) {
  unsigned char value[] = {1, 2, 3, 4};
  // Equal orders must leave the value alone, whichever order it is.
  zemSwapBytes(value, 4, VobByteOrder::BIG_ENDIAN_ORDER, VobByteOrder::BIG_ENDIAN_ORDER);
  EXPECT_EQ(value[0], 1);
  zemSwapBytes(value, 4, VobByteOrder::BIG_ENDIAN_ORDER, VobByteOrder::LITTLE_ENDIAN_ORDER);
  EXPECT_EQ(std::memcmp(value, "\4\3\2\1", 4), 0);
  EXPECT_EQ(zemToVobByteOrder(ZemEncoding::BYTEORDER_LE), VobByteOrder::LITTLE_ENDIAN_ORDER);
  EXPECT_EQ(zemToVobByteOrder(ZemEncoding::BYTEORDER_BE), VobByteOrder::BIG_ENDIAN_ORDER);
  EXPECT_EQ(zemToVobByteOrder(ZemEncoding::BYTEORDER_DEFAULT), VobByteOrder::getNative());
}

}  // namespace

namespace {

// Every byte and every UTF-16 unit converts through the converter's tables
// exactly as through the code-page service: text, substitutions and error.
TEST(ZemNls, TablesAgreeWithTheCodePageService) {
  for (const char* codePage : {"windows-1252", "IBM-037", "IBM-1047", "ISO-8859-1", "US-ASCII"}) {
    SCOPED_TRACE(codePage);
    ZemNls nls(codePage);
    ASSERT_FALSE(nls.isError());
    for (int b = 0; b < 256; ++b) {
      const std::string text(1, static_cast<char>(b));
      std::u16string fast, service;
      const ZemErrorCode fastRc = nls.toUnicode(fast, text);
      // The static form is handed the same locale but has no table to use, which makes it the
      // reference for the member form.
      const ZemErrorCode serviceRc = ZemNls::toUnicode(service, text.data(), 1, nls.getLocale());
      ASSERT_EQ(fast, service) << b;
      ASSERT_EQ(fastRc.isError(), serviceRc.isError()) << b;
    }
    // The counter is wider than a unit: a 16-bit one would wrap from 0xFFFF to 0 and the loop
    // would not end. Lone surrogates are covered as well.
    for (uint32_t u = 0; u <= 0xFFFF; ++u) {
      const char16_t unit = static_cast<char16_t>(u);
      std::string fast, service;
      const ZemErrorCode fastRc = nls.fromUnicode(fast, &unit, 1);
      const ZemErrorCode serviceRc = ZemNls::fromUnicode(service, &unit, 1, nls.getLocale());
      ASSERT_EQ(fast, service) << u;
      ASSERT_EQ(fastRc.isError(), serviceRc.isError()) << u;
    }
    // A text with one character the page lacks goes to the service whole.
    std::string written;
    // Four characters give four bytes, with a substitute for the third. The table stops there, and
    // the converter starts over from the first.
    EXPECT_TRUE(nls.fromUnicode(written, VobUniString(u"ab\u4E00c")).isError());
    EXPECT_EQ(written.size(), 4u);
  }
}

// Longer texts (runs of ASCII around the widths the converter takes at a
// time, with bytes above 0x7F at their edges) convert as the service does.
TEST(ZemNls, LongTextsAgreeWithTheCodePageService) {
  const std::string letters = "The quick brown fox jumps over the lazy dog 0123456789 ";
  std::vector<std::string> texts;
  // Lengths on both sides of 16 and 32 exercise texts with no full chunk, exact chunks and a
  // remainder.
  for (size_t length : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u, 100u}) {
    std::string ascii;
    while (ascii.size() < length) ascii += letters;
    ascii.resize(length);
    texts.push_back(ascii);
    // For length 0 the last position wraps to a huge value, which the check below skips along with
    // the other positions past the end. Positions 15 and 16 are the end of one chunk and the start
    // of the next.
    for (size_t at : {size_t{0}, size_t{15}, size_t{16}, length / 2, length - 1}) {
      if (at >= length) continue;
      // Zero and bytes from 0x80 are the ones the wide path refuses, so each of them sends its
      // chunk through the table.
      for (char other : {'\0', '\x80', '\xC1', '\xFF'}) {
        std::string mixed = ascii;
        mixed[at] = other;
        texts.push_back(mixed);
      }
    }
  }
  for (const char* codePage : {"windows-1252", "IBM-037", "ISO-8859-1", "US-ASCII"}) {
    SCOPED_TRACE(codePage);
    ZemNls nls(codePage);
    ASSERT_FALSE(nls.isError());
    for (const std::string& text : texts) {
      std::u16string fast, service;
      const ZemErrorCode fastRc = nls.toUnicode(fast, text);
      const ZemErrorCode serviceRc = ZemNls::toUnicode(
          service, text.data(), static_cast<int32_t>(text.size()), nls.getLocale());
      ASSERT_EQ(fast, service) << text;
      ASSERT_EQ(fastRc.isError(), serviceRc.isError()) << text;
    }
  }
}

}  // namespace
