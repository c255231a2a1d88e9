/*
 * Tests durations: their text form, the check of nanoseconds, the partial order, cloning and the
 * reader with its error reasons. Most values come from the dur helper or from fromString, and are
 * then compared through their text or the result of compare. The order cases cover both spans that
 * calendar months leave undecided and year counts at the top of the 32-bit range.
 */
#include <gtest/gtest.h>

#include "core/tests/test_support.h"
#include "zemdata/duration.h"

namespace {

ZemDcRef<ZemDcDuration> dur(bool negative, uint32_t y, uint32_t mo, uint32_t d, uint32_t h,
                            uint32_t mi, uint32_t s, uint32_t ns,
                            const VobFastHeapRef& heap = VobFastHeapRef()) {
  // The return code is dropped, so a field that fails its check goes unnoticed here; pass valid
  // fields only.
  VobRc rc;
  return zemDcCreate<ZemDcDuration>(heap, rc, negative, y, mo, d, h, mi, s, ns, false);
}

// Fields print as they were given, without carrying: 90 minutes stay PT90M, not PT1H30M. A
// fraction takes nine digits, zeros are left out, and a negative zero loses its sign.
TEST(ZemDcDuration, TextForm) {
  const struct {
    ZemDcRef<ZemDcDuration> value;
    const char* text;
  } cases[] = {
      {dur(false, 0, 0, 0, 0, 0, 0, 0), "P0D"},
      {dur(true, 0, 0, 0, 0, 0, 0, 0), "P0D"},
      {dur(false, 0, 0, 3, 0, 0, 0, 0), "P3D"},
      {dur(false, 0, 0, 0, 0, 0, 0, 500000000), "PT0.500000000S"},
      {dur(false, 0, 0, 0, 0, 0, 0, 5000000), "PT0.005000000S"},
      {dur(true, 1, 2, 3, 4, 5, 6, 0), "-P1Y2M3DT4H5M6S"},
      {dur(false, 0, 0, 0, 0, 90, 0, 0), "PT90M"},
  };
  for (const auto& c : cases) EXPECT_EQ(textOf(c.value), c.text);
  EXPECT_TRUE(dur(true, 0, 0, 0, 0, 0, 0, 0)->isZero());
}

TEST(ZemDcDuration, ChecksNanoseconds) {
  VobRc ok;
  ZemDcDuration edge(ok, false, 0, 0, 0, 0, 0, 0, 999999999, false);
  EXPECT_EQ(ok.getRc(), 0);
  VobRc bad;
  ZemDcDuration over(bad, false, 0, 0, 0, 0, 0, 0, 1000000000, false);
  EXPECT_EQ(bad.getRc(), 20210);
  EXPECT_STREQ(bad.getMsg(), "Invalid nanoseconds: 1000000000.");
  // A failed check shows only in the return code: the object is still built and keeps the value it
  // was given.
  EXPECT_EQ(over.getNanosecs(), 1000000000u);
}

TEST(ZemDcDuration, PartialOrder) {
  using C = ZemDcComparable;
  // One month from September 1696 is 30 days, which ties with P30D, but from February 1697 it is
  // 28 days, which is less. The references disagree, so the two are unordered.
  EXPECT_EQ(dur(false, 0, 1, 0, 0, 0, 0, 0)->compare(dur(false, 0, 0, 30, 0, 0, 0, 0), nullptr),
            C::CMP_NOT_COMPARABLE);
  EXPECT_EQ(dur(false, 0, 0, 1, 0, 0, 0, 0)->compare(dur(false, 0, 0, 0, 24, 0, 0, 0), nullptr),
            C::CMP_EQUAL);
  // Both are 1000 milliseconds, so the tie is decided by the nanoseconds, 0 against 1.
  EXPECT_EQ(dur(false, 0, 0, 0, 0, 0, 1, 0)->compare(dur(false, 0, 0, 0, 0, 0, 1, 1), nullptr),
            C::CMP_LESS);
  // A year from the four references spans 365 or 366 days, since the two in 1903 cross 29 February
  // 1904; it exceeds 364 days from each of them.
  EXPECT_EQ(dur(false, 1, 0, 0, 0, 0, 0, 0)->compare(dur(false, 0, 0, 364, 0, 0, 0, 0), nullptr),
            C::CMP_GREATER);
  EXPECT_EQ(dur(true, 0, 0, 1, 0, 0, 0, 0)->compare(dur(false, 0, 0, 1, 0, 0, 0, 0), nullptr),
            C::CMP_LESS);
  EXPECT_EQ(dur(false, 0, 0, 1, 0, 0, 0, 0)->compare(str("abc"), nullptr), C::CMP_NOT_COMPARABLE);
  // A string operand is parsed as a duration first, so PT24H equals one day, while "abc" does not
  // parse and is not comparable.
  EXPECT_EQ(dur(false, 0, 0, 1, 0, 0, 0, 0)->compare(str("PT24H"), nullptr), C::CMP_EQUAL);
  EXPECT_EQ(dur(false, 0, 0, 1, 0, 0, 0, 0)->equal(dur(false, 0, 0, 0, 24, 0, 0, 0), nullptr),
            C::EQ_EQUAL);
}

// Year counts far past 292 million years keep their order.
TEST(ZemDcDuration, OrderOfHugeDurations) {
  using C = ZemDcComparable;
  // 4294967295 is the largest 32-bit field. In the third row the 12 months carry into one year:
  // from September, 8 + 12 = 20 gives month index 8 and one year more, so both sides reach the
  // same instant.
  expectOrders(
      {
          {"P300000000Y", "P1D", C::CMP_GREATER},
          {"-P4294967295Y", "P4294967295Y", C::CMP_LESS},
          {"P4294967295Y", "P4294967294Y12M", C::CMP_EQUAL},
          {"P4294967295YT4294967295H", "P4294967295Y", C::CMP_GREATER},
          {"-P4294967295Y4294967295M4294967295D", "-P4294967295Y", C::CMP_LESS},
      },
      [](const char* text) {
        VobRc rc;
        return ZemDcDuration::fromString(rc, VobFastHeapRef(), VobUniString(text), 0);
      });
}

TEST(ZemDcDuration, Clones) {
  VobFastHeapRef own = VobFastHeap::create(0);
  VobFastHeapRef other = VobFastHeap::create(0);
  ZemDcRef<ZemDcDuration> d = dur(true, 1, 2, 3, 4, 5, 6, 7, own);
  // Cloning onto the heap the object already lives on returns the object itself; only another heap
  // gets a copy.
  EXPECT_EQ(d->clone(own, 0).get(), static_cast<ZemDcObject*>(d.get()));
  expectCloneOnto(d->clone(other, 0), ZemDcObjectRef(d), other);
}

// Designators must come in order and at most once, and time fields need the T before them, so P1S
// fails. 99999999999 days do not fit 32 bits. A tenth fraction digit is an error, not rounded
// away.
TEST(ZemDcDuration, FromString) {
  const struct {
    const char* text;
    const char* back;  // null: invalid
  } cases[] = {{"P1Y2M3DT4H5M6.5S", "P1Y2M3DT4H5M6.500000000S"},
               {"-PT90M", "-PT90M"},
               {"P0D", "P0D"},
               {"-PT0.000000001S", "-PT0.000000001S"},
               {"PT1.0000000019S", nullptr},
               {"--P1D", nullptr},
               {"P", nullptr},
               {"PT", nullptr},
               {"P1S", nullptr},
               {"P1M1Y", nullptr},
               {"1D", nullptr},
               {"P99999999999D", nullptr},
               {"PT1.S", nullptr},
               {"PT1H1.25S", "PT1H1.250000000S"},
               {"PT1.5S2.5S", nullptr},
               {"PT1H1.25S0.5S", nullptr},
               {"PT5S1.5S", nullptr},
               {"PT1.5S5S", nullptr},
               {"P1D1D", nullptr},
               {"PT1M1M", nullptr}};
  for (const auto& c : cases) {
    VobRc rc;
    ZemDcRef<ZemDcDuration> d =
        ZemDcDuration::fromString(rc, VobFastHeapRef(), VobUniString(c.text), 0);
    if (c.back) {
      ASSERT_TRUE(d) << c.text << ": " << rc.getMsg();
      EXPECT_EQ(textOf(d), c.back);
    } else {
      EXPECT_FALSE(d) << c.text;
      EXPECT_EQ(rc.getRc(), 20217) << c.text;
      // Finding the text at position 0 makes this a prefix check; the reason that follows the
      // prefix is covered by the next test.
      EXPECT_EQ(std::string(rc.getMsg())
                    .rfind(std::string("String \"") + c.text + "\" contains invalid duration. ", 0),
                0u)
          << rc.getMsg();
    }
  }
}

TEST(ZemDcDuration, ReasonsOfTheReader) {
  // Ten fraction digits fail for two different reasons: 1234567891 is too large as a number,
  // whereas 0000000019 is only 19 and is refused for its length. Fields out of order give no
  // reason, so the message ends after the prefix.
  const struct {
    const char* text;
    const char* reason;
  } cases[] = {{"--P1D", "Leading \"--\""},
               {"PT1.1234567891S", "Fractional part of seconds should be less 1000000000."},
               {"PT1.0000000019S", "Fractional part of seconds is too long."},
               {"PT1.S", "No digits after \".\" ."},
               {"P1M1Y", ""}};
  for (const auto& c : cases) {
    VobRc rc;
    EXPECT_FALSE(ZemDcDuration::fromString(rc, VobFastHeapRef(), VobUniString(c.text), 0));
    EXPECT_EQ(std::string(rc.getMsg()),
              std::string("String \"") + c.text + "\" contains invalid duration. " + c.reason);
  }
  const char16_t withNul[] = u"P1D\0";
  VobRc rc;
  // The length of 4 is passed explicitly so that the NUL counts as part of the text; the message
  // shows it as a question mark.
  EXPECT_FALSE(ZemDcDuration::fromString(rc, VobFastHeapRef(), VobUniString(withNul, 4u), 0));
  EXPECT_STREQ(rc.getMsg(),
               "String \"P1D?\" contains invalid duration. NULL character in duration string.");
}

}  // namespace
