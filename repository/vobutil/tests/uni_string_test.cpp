/*
 * Checks who owns the units of a VobUniString and when they are copied, for borrowed, static,
 * shared and fast heap text. Equal begin() pointers mean shared storage and different ones a copy;
 * writing through strNc() then shows that the other holder keeps its text. Further tests cover
 * growth, substrings and the conversion from bytes, which is compared with the converter itself.
 */
#include <string>

#include <gtest/gtest.h>

#include "cwo/nls1.h"
#include "vobutil/uni_string.h"

namespace {

std::u16string text(const VobUniString& s) { return s.toUString(); }

TEST(VobUniString, LocalTextIsBorrowed) {
  char16_t storage[] = u"local";
  VobUniString borrowed(storage, VobUniString::npos, VobUniString::LOCAL);
  EXPECT_EQ(borrowed.c_str(), storage);
  // With NO_COPY the copies go on borrowing the same buffer, so storage has to outlive all of
  // them.
  VobUniString noCopy(storage, 5u, VobUniString::LOCAL | VobUniString::NO_COPY);
  VobUniString a(noCopy), b(a), c(b);
  EXPECT_EQ(c.begin(), storage);
  VobUniString copy(borrowed);  // local copy kind: copies
  EXPECT_NE(copy.begin(), storage);
  EXPECT_EQ(text(copy), u"local");
}

TEST(VobUniString, HeapTextIsSharedUntilWritten) {
  VobUniString original(u"abc");
  VobUniString shared(original);
  EXPECT_EQ(shared.begin(), original.begin());
  // strNc() detaches the string before it gives write access, which is why original keeps its
  // text.
  shared.strNc()[0] = u'x';
  EXPECT_EQ(text(original), u"abc");
  EXPECT_EQ(text(shared), u"xbc");
  // From here on a copy of original gets its own units instead of a share.
  original.setCopyOnShare(true);
  VobUniString separate(original);
  EXPECT_NE(separate.begin(), original.begin());
}

TEST(VobUniString, StaticTextIsNeverWritten) {
  static const char16_t kStatic[] = u"static";
  VobUniString s = VobUniString::fromStatic(kStatic);
  EXPECT_EQ(s.begin(), kStatic);
  VobUniString copy(s);
  copy.strNc()[0] = u'S';
  EXPECT_EQ(std::u16string(kStatic), u"static");
  EXPECT_EQ(text(copy), u"Static");
  VobUniString shorter = VobUniString::fromStatic(kStatic);
  // The unit behind "sta" is still the t of the static array, so c_str() has to move the text to
  // storage where it can write a terminator.
  shorter.resize(3);
  const char16_t* terminated = shorter.c_str();
  EXPECT_NE(terminated, kStatic);
  EXPECT_EQ(std::u16string(terminated), u"sta");
  VobUniString none = VobUniString::fromStatic(kStatic);
  none.resize(0);
  EXPECT_TRUE(none.empty());
  // A part of a terminated static text is not terminated where it ends.
  VobUniString part = VobUniString::fromStatic(kStatic).substr(0, 2);
  EXPECT_EQ(std::u16string(part.c_str()), u"st");
}

TEST(VobUniString, TerminatesAndGrows) {
  VobUniString s(u"ab");
  s.reserve(2);
  // "ab" uses up the capacity of 2, so c_str() must find room for a third unit, the terminator.
  VobUniString full(VobFastHeap::getEmptyRef(), 2u);
  full.append(u"ab", 2u);
  EXPECT_EQ(std::u16string(full.c_str()), u"ab");
  EXPECT_GE(full.capacity(), 3u);
  VobUniString grow;
  grow.append(u'a');
  const uint32_t first = grow.capacity();
  grow.append(u'b');
  grow.append(u'c');
  EXPECT_EQ(text(grow), u"abc");
  EXPECT_GT(grow.capacity(), first);
  grow.insert(1, 2, u'-');
  EXPECT_EQ(text(grow), u"a--bc");
  // A position beyond the end appends instead of failing.
  grow.insert(99, 1, u'!');
  EXPECT_EQ(text(grow), u"a--bc!");
}

TEST(VobUniString, AppendingItsOwnRange) {
  VobUniString s(u"abcdef");
  // The source range lies in the string that grows, so append() must save it before the storage
  // moves. Five rounds of 3 units take the length from 6 to 21, and appending the whole string
  // then doubles it to 42.
  for (int i = 0; i < 5; ++i) s.append(s.begin(), s.begin() + 3);
  EXPECT_EQ(text(s), u"abcdefabcabcabcabcabc");
  s.append(s);
  EXPECT_EQ(s.length(), 42u);
}

TEST(VobUniString, SubstrAndConversion) {
  VobUniString s(u"hello");
  // A position equal to the length and one beyond it both give an empty string, not an error.
  EXPECT_TRUE(s.substr(5, 1).empty());
  EXPECT_TRUE(s.substr(6, 1).empty());
  EXPECT_EQ(text(s.substr(1, 3)), u"ell");
  EXPECT_EQ(text(s.substr(1)), u"ello");
  EXPECT_EQ(VobUniString("h\xC3\xA9").toString(), "h\xC3\xA9");
  // A cut sequence is replaced, not the whole text dropped.
  EXPECT_EQ(text(VobUniString("a\xC3")), u"a\xFFFD");
  // The int argument only selects the constructor. The copy must keep its text after owned is
  // given another one.
  VobUniString owned(0, "owned");
  VobUniString copy(owned);
  owned = VobUniString(u"other");
  EXPECT_EQ(text(copy), u"owned");
  EXPECT_EQ(text(VobUniString(u"ab") + VobUniString(u"cd")), u"abcd");
  EXPECT_TRUE(VobUniString::emptyString().empty());
  EXPECT_EQ(VobUniString::emptyString().c_str()[0], u'\0');
}

TEST(VobUniString, FastHeapStrings) {
  VobFastHeapRef heap = VobFastHeap::create();
  VobUniString onHeap(heap, u"heap text");
  // The same heap allows sharing; another heap, or none as for general, forces a copy.
  VobUniString same(heap, onHeap);
  EXPECT_EQ(same.begin(), onHeap.begin());
  VobFastHeapRef other = VobFastHeap::create();
  VobUniString moved(other, onHeap);
  EXPECT_NE(moved.begin(), onHeap.begin());
  VobUniString general(onHeap);
  EXPECT_NE(general.begin(), onHeap.begin());
  heap = VobFastHeapRef();  // the strings keep their heap alive
  EXPECT_EQ(text(same), u"heap text");
}

TEST(VobUniString, AsciiBytesWidenAsTheConverterReadsThem) {
  // Every plain ASCII byte, a text with a byte above 0x7F and one with a 0
  // byte inside: the short way for ASCII must agree with the converter.
  std::string ascii;
  for (int i = 1; i < 128; ++i) ascii += static_cast<char>(i);
  for (const std::string& bytes : {ascii, std::string("caf\xC3\xA9 12"), std::string("a\0b", 3)}) {
    char16_t units[256] = {};
    // The converter's own output is the reference, whichever way the constructor takes. A count
    // below 1 stands for an empty text.
    const int32_t count = GCStringToUnicode(units, 255, NLS1_PrivateFunction_GetProcessLocale(),
                                            bytes.data(), static_cast<int32_t>(bytes.size()), 0);
    const VobUniString made(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_EQ(text(made), std::u16string(units, count > 0 ? static_cast<size_t>(count) : 0u));
  }
  EXPECT_EQ(text(VobUniString("-123.45")), u"-123.45");
}

}  // namespace
