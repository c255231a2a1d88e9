// BSTR, SAFEARRAY, dates, GUIDs and the code-page conversions.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "com/bstr.h"
#include "com/codepage.h"
#include "com/date.h"
#include "com/ptr.h"
#include "com/safearray.h"

namespace {

TEST(ComBstr, EmbeddedNulSurvivesCopyAndCompare) {
  const char16_t text[] = {u'a', u'\0', u'b'};
  // The explicit count of 3 carries the text past its inner NUL; three UTF-16 units make the 6
  // bytes checked below.
  com::Bstr original = com::Bstr::adopt(SysAllocStringLen(text, 3));
  ASSERT_EQ(original.length(), 3u);
  EXPECT_EQ(SysStringByteLen(original.get()), 6u);
  com::Bstr copy(original);
  EXPECT_EQ(copy.length(), 3u);
  EXPECT_EQ(copy.view(), std::u16string_view(text, 3));
  EXPECT_EQ(com::compareBstr(original.get(), copy.get()), 0);
  com::Bstr shorter = com::Bstr::adopt(SysAllocString(u"a"));  // stops at the NUL
  EXPECT_EQ(shorter.length(), 1u);
  EXPECT_NE(com::compareBstr(original.get(), shorter.get()), 0);
  EXPECT_EQ(original.get()[3], u'\0');  // terminated after the counted text
}

// A BSTR that carries bytes keeps every one of them, an odd count included,
// through each road that copies a BSTR.
TEST(ComBstr, OddByteLengthSurvivesEveryCopy) {
  using Copy = BSTR (*)(BSTR);
  // Each road takes ownership of the BSTR it is given and returns one that the caller must free,
  // so the loop below can treat them alike.
  const struct {
    const char* road;
    Copy copy;
  } roads[] = {
      {"Bstr",
       [](BSTR b) {
         const com::Bstr owner = com::Bstr::adopt(b);
         com::Bstr copy(owner);
         // detach gives up ownership, so the returned string outlives copy while owner still frees
         // the source.
         return copy.detach();
       }},
      {"VariantCopy",
       [](BSTR b) {
         com::Variant from;
         from.vt = VT_BSTR;
         from.bstrVal = b;
         com::Variant to(from);
         // Taking the pointer out and leaving null keeps the cleanup of the variant from freeing
         // the string that is returned.
         return std::exchange(to.bstrVal, nullptr);
       }},
      {"VariantChangeType",
       [](BSTR b) {
         com::Variant from;
         from.vt = VT_BSTR;
         from.bstrVal = b;
         com::Variant to;
         EXPECT_EQ(VariantChangeType(&to, &from, 0, VT_BSTR), S_OK);
         return std::exchange(to.bstrVal, nullptr);
       }},
      {"SafeArrayPutElement, SafeArrayCopy, SafeArrayGetElement",
       [](BSTR b) {
         SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, 1);
         const LONG at = 0;
         // SafeArrayPutElement stores a copy, so b still belongs to this function and is freed
         // next. Each array is likewise destroyed before the result is used, which shows that
         // every step made its own string.
         EXPECT_EQ(SafeArrayPutElement(array, &at, b), S_OK);
         SysFreeString(b);
         SAFEARRAY* copy = nullptr;
         EXPECT_EQ(SafeArrayCopy(array, &copy), S_OK);
         SafeArrayDestroy(array);
         BSTR out = nullptr;
         EXPECT_EQ(SafeArrayGetElement(copy, &at, &out), S_OK);
         SafeArrayDestroy(copy);
         return out;
       }},
  };
  for (const auto& road : roads) {
    // Counts of 1 and 3 end in half a UTF-16 unit. A copy made by character length would turn 3
    // bytes into one unit, or 2 bytes, and lose the last. A count of 0 must still give a non-null
    // BSTR.
    for (UINT bytes : {0u, 1u, 3u, 4u}) {
      // The NUL at index 1 would cut short a copy that stopped at a terminator.
      const char data[] = {'x', '\0', 'y', 'z'};
      BSTR copied = road.copy(SysAllocStringByteLen(data, bytes));
      ASSERT_NE(copied, nullptr) << road.road << ", " << bytes << " bytes";
      EXPECT_EQ(SysStringByteLen(copied), bytes) << road.road;
      EXPECT_EQ(std::memcmp(copied, data, bytes), 0) << road.road << ", " << bytes << " bytes";
      SysFreeString(copied);
    }
  }
}

// A null BSTR is a valid empty string: it has length 0, equals an allocated empty one, and may be
// freed.
TEST(ComBstr, NullReadsAsEmpty) {
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_EQ(com::bstrView(nullptr), u"");
  com::Bstr empty = com::Bstr::adopt(SysAllocString(u""));
  EXPECT_EQ(com::compareBstr(nullptr, empty.get()), 0);
  SysFreeString(nullptr);
}

TEST(ComSafeArray, LowerBoundOneReadsThreeVariantsAndNothingMore) {
  // The arguments are lower bound 1 and element count 3, so the valid indices are 1, 2 and 3.
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 1, 3);
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(SafeArrayGetElemsize(array), 24u);
  for (LONG i = 1; i <= 3; ++i) {
    // For a VT_VARIANT array the element is passed as a pointer to a VARIANT, and the array keeps
    // a copy; v may therefore go out of scope on each turn.
    com::Variant v = com::Variant::ofI4(i * 10);
    ASSERT_EQ(SafeArrayPutElement(array, &i, &v), S_OK);
  }
  LONG lower = 0, upper = 0;
  ASSERT_EQ(SafeArrayGetLBound(array, 1, &lower), S_OK);
  ASSERT_EQ(SafeArrayGetUBound(array, 1, &upper), S_OK);
  EXPECT_EQ(lower, 1);
  EXPECT_EQ(upper, 3);
  // The whole data block, read as the servers read it: count = upper - lower + 1
  // elements of 24 bytes from the start; AddressSanitizer guards the end.
  VARIANT* data = nullptr;
  ASSERT_EQ(SafeArrayAccessData(array, reinterpret_cast<void**>(&data)), S_OK);
  int32_t sum = 0;
  // The raw data block is indexed from 0 whatever the lower bound is: 3 - 1 + 1 = 3 elements,
  // holding 10, 20 and 30, hence the sum of 60.
  for (LONG i = 0; i < upper - lower + 1; ++i) {
    ASSERT_EQ(data[i].vt, VT_I4);
    sum += data[i].lVal;
  }
  EXPECT_EQ(sum, 60);
  // Destroying an accessed array fails and leaves it whole.
  EXPECT_EQ(SafeArrayDestroy(array), DISP_E_ARRAYISLOCKED);
  EXPECT_EQ(data[2].lVal, 30);
  ASSERT_EQ(SafeArrayUnaccessData(array), S_OK);
  // The nearest indices on either side of 1..3. Index 0 would be valid if the lower bound were
  // ignored.
  LONG outside = 4, below = 0;
  VARIANT element;
  EXPECT_EQ(SafeArrayGetElement(array, &outside, &element), DISP_E_BADINDEX);
  EXPECT_EQ(SafeArrayGetElement(array, &below, &element), DISP_E_BADINDEX);
  EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

// The sizes of 8 for VT_BSTR and VT_DISPATCH are those of 64-bit pointers, and a VARIANT takes 24
// bytes on the same layout.
TEST(ComSafeArray, ElementSizesFollowTheElementType) {
  const struct {
    VARTYPE vt;
    UINT size;
  } cases[] = {{VT_UI1, 1}, {VT_I2, 2},   {VT_BOOL, 2},     {VT_I4, 4},       {VT_R8, 8},
               {VT_CY, 8},  {VT_BSTR, 8}, {VT_DISPATCH, 8}, {VT_DECIMAL, 16}, {VT_VARIANT, 24}};
  for (const auto& c : cases) {
    SAFEARRAY* array = SafeArrayCreateVector(c.vt, 0, 2);
    ASSERT_NE(array, nullptr) << c.vt;
    EXPECT_EQ(SafeArrayGetElemsize(array), c.size) << c.vt;
    VARTYPE vt;
    EXPECT_EQ(SafeArrayGetVartype(array, &vt), S_OK);
    EXPECT_EQ(vt, c.vt);
    EXPECT_EQ(SafeArrayDestroy(array), S_OK);
  }
  // VT_EMPTY has no element to store, so no array can be made of it.
  EXPECT_EQ(SafeArrayCreateVector(VT_EMPTY, 0, 2), nullptr);
  // Past the data bound: refused before anything is allocated.
  const SAFEARRAYBOUND past[2] = {{0x10000, 0}, {0x10000, 0}};
  // The two dimensions multiply to 0x100000000 elements, which a 32-bit product would wrap to 0
  // and so mistake for an empty array.
  EXPECT_EQ(SafeArrayCreate(VT_VARIANT, 2, past), nullptr);
}

// Every array that can be made has both bounds as LONGs, so that the count
// a caller takes from them is the array's own: an upper bound past either
// end is refused rather than wrapped.
TEST(ComSafeArray, BoundsAtTheEndsOfLong) {
  // The upper bound is lower + elements - 1. INT32_MAX with 2 elements would end one past the top,
  // and INT32_MIN with none would end one below the bottom; INT32_MIN + 1 with none ends exactly
  // at INT32_MIN and is allowed.
  const struct {
    LONG lower;
    ULONG elements;
    bool made;
  } cases[] = {{INT32_MAX, 1, true},
               {INT32_MAX, 2, false},
               {INT32_MAX - 1, 2, true},
               {INT32_MIN, 0, false},
               {INT32_MIN + 1, 0, true},
               {INT32_MIN, 3, true},
               {-1, 0, true},
               {0, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lower << " and " << c.elements << " elements");
    SAFEARRAY* array = SafeArrayCreateVector(VT_I4, c.lower, c.elements);
    EXPECT_EQ(array != nullptr, c.made);
    // A refused case has no bounds to read.
    if (!array) continue;
    LONG lower = 0, upper = 0;
    ASSERT_EQ(SafeArrayGetLBound(array, 1, &lower), S_OK);
    ASSERT_EQ(SafeArrayGetUBound(array, 1, &upper), S_OK);
    // An empty array reports an upper bound one below its lower: -1 with 0 elements gives -2, and
    // -2 - (-1) + 1 = 0.
    EXPECT_EQ(int64_t{upper} - lower + 1, int64_t{c.elements});
    EXPECT_EQ(SafeArrayDestroy(array), S_OK);
  }
  // The same rule in any dimension.
  const SAFEARRAYBOUND bounds[2] = {{2, 0}, {0, INT32_MIN}};
  // SAFEARRAYBOUND holds the element count first and the lower bound second, so the second
  // dimension is the empty one at INT32_MIN; the first would be accepted alone.
  EXPECT_EQ(SafeArrayCreate(VT_I4, 2, bounds), nullptr);
}

TEST(ComSafeArray, CopyOfTextArrayOwnsItsText) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, 2);
  // Only index 1 is filled. Element 0 stays a null BSTR, so the copy has to cope with that as
  // well.
  LONG i = 1;
  com::Bstr text(u"two");
  ASSERT_EQ(SafeArrayPutElement(array, &i, text.get()), S_OK);
  SAFEARRAY* copy = nullptr;
  ASSERT_EQ(SafeArrayCopy(array, &copy), S_OK);
  // The source goes before the copy is read, so a copy that merely shared the string pointer would
  // be reading freed memory.
  ASSERT_EQ(SafeArrayDestroy(array), S_OK);
  BSTR read = nullptr;
  ASSERT_EQ(SafeArrayGetElement(copy, &i, &read), S_OK);
  EXPECT_EQ(com::bstrView(read), u"two");
  // SafeArrayGetElement returned a separate string, which destroying the array does not free.
  SysFreeString(read);
  EXPECT_EQ(SafeArrayDestroy(copy), S_OK);
}

TEST(ComDate, SystemTimeConvertsBothWays) {
  // The third field of SYSTEMTIME is the day of the week, left 0 here, so the day of the month
  // comes fourth.
  const SYSTEMTIME t{1899, 12, 0, 30, 10, 20, 30, 0};
  DATE date = 0;
  ASSERT_TRUE(SystemTimeToVariantTime(&t, &date));
  // 30 December 1899 is day 0, leaving only the time: 10:20:30 is 37230 seconds, and 37230 / 86400
  // = 0.4309027...
  EXPECT_NEAR(date, 0.430902777777, 1e-9);
  SYSTEMTIME back{};
  ASSERT_TRUE(VariantTimeToSystemTime(date, &back));
  EXPECT_EQ(back.wYear, 1899);
  EXPECT_EQ(back.wMonth, 12);
  EXPECT_EQ(back.wDay, 30);
  EXPECT_EQ(back.wHour, 10);
  EXPECT_EQ(back.wMinute, 20);
  EXPECT_EQ(back.wSecond, 30);
  // Before the epoch the fraction still counts forward: -1.25 is 29 December, 06:00.
  ASSERT_TRUE(VariantTimeToSystemTime(-1.25, &back));
  EXPECT_EQ(back.wDay, 29);
  EXPECT_EQ(back.wHour, 6);
  const SYSTEMTIME day{1899, 12, 0, 29, 6, 0, 0, 0};
  ASSERT_TRUE(SystemTimeToVariantTime(&day, &date));
  // The way back follows the same rule: day -1 with a quarter day gives -1.25, where plain
  // addition would give -0.75.
  EXPECT_DOUBLE_EQ(date, -1.25);
  const SYSTEMTIME y2k{2000, 1, 0, 1, 0, 0, 0, 0};
  ASSERT_TRUE(SystemTimeToVariantTime(&y2k, &date));
  EXPECT_DOUBLE_EQ(date, 36526.0);
}

TEST(ComDate, OutOfRangePartsAreRefused) {
  // In order: month 13, month 0, 29 February in a common year, hour 24, minute 60, second 60, and
  // years below and above the accepted range.
  const SYSTEMTIME bad[] = {{2024, 13, 0, 1, 0, 0, 0, 0}, {2024, 0, 0, 1, 0, 0, 0, 0},
                            {2023, 2, 0, 29, 0, 0, 0, 0}, {2024, 1, 0, 1, 24, 0, 0, 0},
                            {2024, 1, 0, 1, 0, 60, 0, 0}, {2024, 1, 0, 1, 0, 0, 60, 0},
                            {99, 1, 0, 1, 0, 0, 0, 0},    {10000, 1, 0, 1, 0, 0, 0, 0}};
  for (const SYSTEMTIME& t : bad) {
    // The preset 123.0 shows that a refused conversion leaves the output untouched.
    DATE date = 123.0;
    EXPECT_FALSE(SystemTimeToVariantTime(&t, &date)) << t.wYear << "-" << t.wMonth;
    EXPECT_EQ(date, 123.0);
  }
  SYSTEMTIME out;
  // The last day of year 9999 is 2958465, so 3e6 lies beyond the range.
  EXPECT_FALSE(VariantTimeToSystemTime(3e6, &out));
}

TEST(ComCodePage, Utf8RoundTripsAndBadTextFails) {
  const char text[] = "gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80";  // "grüß 😀"
  char16_t wide[16];
  // A length of -1 means NUL-terminated input, and the terminator is then converted and counted.
  // The test expects CP_ACP to behave as UTF-8.
  const int units = MultiByteToWideChar(CP_ACP, 0, text, -1, wide, 16);
  ASSERT_EQ(units, 8);  // 6 characters, one of them a surrogate pair, and the NUL
  EXPECT_EQ(wide[2], u'\u00FC');
  char back[32];
  ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, wide, -1, back, sizeof back, nullptr, nullptr),
            static_cast<int>(sizeof text));
  EXPECT_STREQ(back, text);

  // In order: a lead byte with nothing after it, an overlong form, an encoded surrogate, a code
  // point above U+10FFFF, and a byte that UTF-8 does not use.
  const char* bad[] = {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "a\xFF"};
  for (const char* b : bad) {
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, b, -1, wide, 16), 0) << b;
    EXPECT_EQ(LastConversionError(), ERROR_NO_UNICODE_TRANSLATION);
  }
  // The high surrogate is followed by 'b' rather than a low one, so it has no UTF-8 form and the
  // conversion must fail instead of substituting a character.
  const char16_t lone[] = {u'a', 0xD800, u'b', 0};
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, lone, -1, back, sizeof back, nullptr, nullptr), 0);
  // Three characters do not fit in two units; this failure is told from bad text only by the error
  // code.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 3, wide, 2), 0);
  EXPECT_EQ(LastConversionError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(com::makeBstrFromUtf8("\xC3"), nullptr);
  std::string utf8;
  // The length of 3 leaves out the closing 0 but keeps the unpaired surrogate.
  com::Bstr loneText = com::Bstr::adopt(SysAllocStringLen(lone, 3));
  EXPECT_FALSE(com::bstrToUtf8(loneText.get(), &utf8));
}

// ASCII runs before, between and after other characters, measured, in a
// buffer that fits exactly and in one a unit short (which fails after
// filling what fits).
TEST(ComCodePage, AsciiRunsConvertLikeOtherText) {
  struct Case {
    const char* utf8;
    std::u16string utf16;
  };
  // Some literals are split after a hex escape because the escape takes in every hex digit that
  // follows: without the split, the b and e of "ber" would become part of it.
  const Case cases[] = {
      {"", u""},
      {"plain ascii text", u"plain ascii text"},
      {"\xC3\xBC"
       "ber",
       u"\u00FCber"},
      {"gr\xC3\xBC\xC3\x9F"
       "e",
       u"gr\u00FC\u00DFe"},
      {"end \xF0\x9F\x98\x80", u"end \U0001F600"},
      {"a\x7F"
       "b",
       u"a\u007Fb"},
  };
  for (const Case& c : cases) {
    // Explicit lengths leave the terminator out, so the counts returned below do not include one.
    const int bytes = static_cast<int>(std::strlen(c.utf8));
    const int units = static_cast<int>(c.utf16.size());
    // An output size of 0 asks only for the length needed, which lets the output pointer be null.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, c.utf8, bytes, nullptr, 0), units) << c.utf8;
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, c.utf16.data(), units, nullptr, 0, nullptr, nullptr),
              bytes)
        << c.utf8;
    std::u16string wide(static_cast<size_t>(units) + 1, u'#');
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, c.utf8, bytes, wide.data(), units + 1), units);
    // Only the converted part is compared; the buffer has one more unit, filled with '#'.
    EXPECT_EQ(wide.substr(0, static_cast<size_t>(units)), c.utf16) << c.utf8;
    std::string narrow(static_cast<size_t>(bytes) + 1, '#');
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, c.utf16.data(), units, narrow.data(), bytes + 1,
                                  nullptr, nullptr),
              bytes);
    EXPECT_EQ(narrow.substr(0, static_cast<size_t>(bytes)), c.utf8);
    // An empty text cannot be one unit short: the size passed below would be -1.
    if (units == 0) continue;
    std::u16string shortWide(static_cast<size_t>(units), u'#');
    // The limit is one less than the text needs, for example 15 for the 16 units of "plain ascii
    // text". For the text ending in a surrogate pair, the limit falls inside the pair.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, c.utf8, bytes, shortWide.data(), units - 1), 0);
    EXPECT_EQ(LastConversionError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(shortWide[0], c.utf16[0]) << "what fits is written";
    std::string shortNarrow(static_cast<size_t>(bytes), '#');
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, c.utf16.data(), units, shortNarrow.data(), bytes - 1,
                                  nullptr, nullptr),
              0);
    EXPECT_EQ(LastConversionError(), ERROR_INSUFFICIENT_BUFFER);
  }
}

TEST(ComGuid, TextRoundTrips) {
  GUID id;
  ASSERT_TRUE(com::parseGuid("{51cc199c-45a9-11d2-90e7-204c4f4f5020}", &id));
  // Parsing accepts lower-case digits, while guidText writes upper case with braces.
  EXPECT_EQ(com::guidText(id), "{51CC199C-45A9-11D2-90E7-204C4F4F5020}");
  EXPECT_EQ(id, com::guid("51CC199C-45A9-11D2-90E7-204C4F4F5020"));
  // This one is a digit short; the next has no braces and ends in g, which is not a hex digit.
  EXPECT_FALSE(com::parseGuid("{51cc199c-45a9-11d2-90e7-204c4f4f502}", &id));
  EXPECT_FALSE(com::parseGuid("51cc199c-45a9-11d2-90e7-204c4f4f502g", &id));
  // Checked at compile time; the array tests above rely on the same element size.
  static_assert(sizeof(VARIANT) == 24);
}

}  // namespace
