/*
 * Checks that a ZemStr hands back the text it was given, by pointer, and converts to the other
 * encodings on request. Pointer comparisons tell borrowed text from copied text, and codeOf turns
 * a raised error into its number so that failing conversions can be compared.
 */
#include "zemphf/zem_str.h"

#include <gtest/gtest.h>

#include <string>

#include "strings/str_access.h"
#include "testing/typed_message.h"

namespace {

using zemphf_test::codeOf;

TEST(ZemStrTest, EmptyStringHasEmptyForms) {
  const ZemStr empty;
  EXPECT_TRUE(empty.isEmpty());
  EXPECT_STREQ(empty.getNative(), "");
  EXPECT_STREQ(empty.getUtf8(), "");
  EXPECT_EQ(empty.getUtf16()[0], u'\0');
  EXPECT_EQ(empty.getNativeLen() + empty.getUtf8Len() + empty.getUtf16Len(), 0u);
  EXPECT_TRUE(empty.copy().isEmpty());
  EXPECT_TRUE(empty == ZemStr("", ZemStr::NATIVE));
}

TEST(ZemStrTest, GivenFormIsReturnedAsGiven) {
  const char* text = "abc";
  const ZemStr utf8(text, ZemStr::UTF8);
  EXPECT_EQ(utf8.getUtf8(), text);
  EXPECT_EQ(utf8.getUtf16Len(), 3u);
  EXPECT_EQ(utf8.getNativeLen(), 3u);
}

// The text has no NUL after its third letter, so the length alone ends the part. copy() yields a
// terminated "abc", which is why STREQ is used only on the copy.
TEST(ZemStrTest, PartOfANativeTextIsBoundedByItsLength) {
  const char* text = "abcdef";
  const ZemStr part(text, 3, ZemStr::NATIVE);
  EXPECT_EQ(part.getNative(), text);
  EXPECT_EQ(part.getNativeLen(), 3u);
  EXPECT_STREQ(part.copy().getNative(), "abc");
  EXPECT_TRUE(part == "abc");
  EXPECT_FALSE(part == "abcdef");
  EXPECT_EQ(std::u16string(part.getUtf16(), part.getUtf16Len()), u"abc");
}

TEST(ZemStrTest, InvalidUtf8IsKeptButDoesNotConvert) {
  // 0xC3 opens a two-byte UTF-8 sequence, and 0x28 is not a continuation byte.
  const char bad[] = "\xC3\x28";
  const ZemStr text(bad, ZemStr::UTF8);
  EXPECT_EQ(text.getUtf8(), bad);
  EXPECT_EQ(text.getUtf8Len(), 2u);
  // These readers need a conversion or a copy and so raise, whereas getUtf8 and getUtf8Len above
  // return the bytes unchecked.
  for (auto read :
       {+[](const ZemStr& s) { s.getUtf16(); }, +[](const ZemStr& s) { s.getNative(); },
        +[](const ZemStr& s) { s.getUtf16Len(); }, +[](const ZemStr& s) { s.copy(); }}) {
    std::string detail;
    EXPECT_EQ(codeOf([&] { read(text); }, &detail), 20307u);
    EXPECT_EQ(detail, "The UTF-8 string is not valid.");
  }
}

TEST(ZemStrTest, UnpairedSurrogateDoesNotConvertToUtf8) {
  // 0xD800 is a high surrogate and needs a low one after it, but u'b' follows. The closing 0 is
  // where MEASURE stops.
  const char16_t lone[] = {u'a', 0xD800, u'b', 0};
  const ZemStr text(lone, ZemStr::MEASURE);
  std::string detail;
  EXPECT_EQ(codeOf([&] { text.getUtf8(); }, &detail), 20307u);
  EXPECT_EQ(detail, "The UTF-16 string is not valid.");
}

TEST(ZemStrTest, NullTextWithALengthReadsAsEmpty) {
  const ZemStr text(static_cast<const char*>(nullptr), 5, ZemStr::UTF8);
  EXPECT_TRUE(text.isEmpty());
  EXPECT_EQ(text.getUtf16Len(), 0u);
  EXPECT_STREQ(text.getNative(), "");
}

TEST(ZemStrTest, CopiesShareOneRepresentation) {
  ZemStr target;
  {
    std::string owner = "shared";
    // copy() is needed because owner is destroyed at the end of the block while target lives on.
    const ZemStr source = ZemStr(owner.data(), ZemStr::UTF8).copy();
    target = source;
    EXPECT_EQ(target.getUtf16(), source.getUtf16());
  }
  EXPECT_STREQ(target.getUtf8(), "shared");
}

TEST(ZemStrTest, EqualityAcrossEncodings) {
  const char16_t wide[] = u"h\u00e9";
  // Three UTF-8 bytes stand against two UTF-16 units, so neither the lengths nor the raw bytes
  // could be compared directly.
  EXPECT_TRUE(ZemStr("h\xC3\xA9", ZemStr::UTF8) == ZemStr(wide, ZemStr::MEASURE));
  EXPECT_TRUE(ZemStr("h\xC3\xA9", ZemStr::UTF8) == wide);
  EXPECT_FALSE(ZemStr("ab", ZemStr::UTF8) == ZemStr("abc", ZemStr::UTF8));
}

TEST(ZemStrTest, LibraryConversionsCopy) {
  const VobUniString uni(u"text");
  const ZemStr owned = ZemStrAccess::fromUni(uni);
  EXPECT_NE(owned.getUtf16(), uni.data());
  EXPECT_EQ(ZemStrAccess::toUni(owned).toUString(), u"text");
  EXPECT_EQ(ZemStrAccess::native(owned), "text");
}

}  // namespace
