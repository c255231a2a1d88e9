/*
 * Tests time zones and the comparison parameters that carry a default zone. Zones are checked
 * through their constructors, their printed form and their reader; the order tests also cover
 * unknown zones, which are replaced by the default zone before comparing. The reference counts are
 * watched where zones are shared or parameters copied.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "core/tests/test_support.h"
#include "vela_test/self_assign.h"
#include "zemdata/compare_params.h"
#include "zemdata/time_zone.h"

namespace {

using Z = ZemDcTimeZone;

// The final false asks for the range checks, but their return code is dropped, so only valid
// offsets belong here.
ZemDcRef<Z> zone(Z::Type type, uint32_t hours, uint32_t minutes) {
  VobRc rc;
  return zemDcCreate<Z>(VobFastHeapRef(), rc, type, hours, minutes, false);
}

// The limit is 14:00 exactly, so 14:01 is reported as a fault of the hours although the minutes
// are in range. A UTC zone with an offset is reported by its type number.
TEST(ZemDcTimeZone, Checks) {
  const struct {
    Z::Type type;
    uint32_t hours, minutes;
    const char* message;  // null: valid
  } cases[] = {
      {Z::POS, 14, 0, nullptr},
      {Z::POS, 14, 1, "Invalid timezone hours: 14. It should be <= 14 and >= -14."},
      {Z::NEG, 15, 0, "Invalid timezone hours: 15. It should be <= 14 and >= -14."},
      {Z::POS, 5, 60, "Invalid timezone minutes: 60."},
      {Z::UTC, 1, 0, "Invalid timezone type: 1."},
  };
  for (const auto& c : cases) {
    VobRc rc;
    Z made(rc, c.type, c.hours, c.minutes, false);
    if (c.message) {
      EXPECT_EQ(rc.getRc(), 20210);
      EXPECT_STREQ(rc.getMsg(), c.message);
    } else {
      EXPECT_EQ(rc.getRc(), 0);
    }
  }
  VobRc kind;
  // The constructor without an offset accepts only the unknown and UTC types, as an east or west
  // zone needs hours and minutes.
  Z pos(kind, Z::POS, false);
  EXPECT_STREQ(kind.getMsg(), "Invalid timezone type: 2.");
  VobRc trusted;
  Z unchecked(trusted, Z::POS, true);
  EXPECT_EQ(trusted.getRc(), 0);
  // Passing true skips the check, and this constructor does not turn a zero offset into UTC, so
  // the sign is still printed.
  EXPECT_EQ(unchecked.print().toString(), "+00:00");
}

TEST(ZemDcTimeZone, PrintAndZeroOffsets) {
  // A zero offset, east or west, becomes UTC when hours and minutes are given.
  EXPECT_EQ(zone(Z::POS, 0, 0)->getType(), Z::UTC);
  EXPECT_EQ(zone(Z::NEG, 0, 0)->print().toString(), "Z");
  EXPECT_EQ(Z::getUnknown()->print().toString(), "");
  EXPECT_EQ(zone(Z::POS, 5, 30)->print().toString(), "+05:30");
  EXPECT_EQ(textOf(zone(Z::NEG, 8, 0)), "-08:00");
  EXPECT_TRUE(zone(Z::NEG, 8, 0)->isNegative());
}

TEST(ZemDcTimeZone, Order) {
  using C = ZemDcComparable;
  EXPECT_EQ(Z::getUnknown()->compare(Z::getUnknown(), nullptr), C::CMP_EQUAL);
  // With no parameters the default zone is UTC, and it stands in for the unknown zone.
  EXPECT_EQ(Z::getUnknown()->compare(Z::getUTC(), nullptr), C::CMP_EQUAL);
  EXPECT_EQ(Z::getUnknown()->compare(zone(Z::POS, 0, 30), nullptr), C::CMP_LESS);
  EXPECT_EQ(zone(Z::NEG, 5, 0)->compare(zone(Z::POS, 1, 0), nullptr), C::CMP_LESS);
  EXPECT_EQ(zone(Z::POS, 1, 0)->compare(Z::getUTC(), nullptr), C::CMP_GREATER);
  EXPECT_EQ(zone(Z::NEG, 5, 0)->compare(zone(Z::NEG, 3, 0), nullptr), C::CMP_GREATER);
  EXPECT_EQ(zone(Z::POS, 1, 0)->compare(str("+01:00"), nullptr), C::CMP_EQUAL);
  // A text that does not convert is handled like an unknown zone, so the default UTC takes its
  // place.
  EXPECT_EQ(Z::getUTC()->compare(str("no zone"), nullptr), C::CMP_EQUAL);
  ZemDcCompareParams east(zone(Z::POS, 2, 0));
  // The default zone of the parameters now replaces the unknown side, giving +02:00 on both sides.
  EXPECT_EQ(Z::getUnknown()->compare(zone(Z::POS, 2, 0), &east), C::CMP_EQUAL);
  EXPECT_EQ(Z::getUnknown()->equal(zone(Z::POS, 2, 0), &east), C::EQ_EQUAL);
}

TEST(ZemDcTimeZone, SharedZonesLiveOn) {
  Z* utc = Z::getUTC().get();
  const uint32_t count = utc->getRefCount();
  { ZemDcRef<Z> more = Z::getUTC(); }
  EXPECT_EQ(utc->getRefCount(), count);
  EXPECT_EQ(Z::getUTC()->getType(), Z::UTC);
}

TEST(ZemDcTimeZone, CurrentIsStandardTime) {
  const char* saved = std::getenv("TZ");
  // The value is copied because the setenv calls below may invalidate the pointer that getenv
  // returned.
  std::string previous = saved ? saved : "";
  // In a POSIX TZ string the sign is reversed: CET-1 lies one hour east of UTC.
  setenv("TZ", "CET-1CEST", 1);
  // getCurrent reads the C library's timezone variable, which follows a changed TZ only after
  // tzset.
  tzset();
  VobRc rc;
  ZemDcRef<Z> current = Z::getCurrent(rc, VobFastHeapRef());
  EXPECT_EQ(current->print().toString(), "+01:00");  // also while summer time is in force
  setenv("TZ", "UTC0", 1);
  tzset();
  EXPECT_EQ(Z::getCurrent(rc, VobFastHeapRef())->getType(), Z::UTC);
  if (saved)
    setenv("TZ", previous.c_str(), 1);
  else
    unsetenv("TZ");
  // TZ belongs to the whole process, so the restored setting must be applied for later tests too.
  tzset();
}

// The sign may be missing and then means east, but both numbers need two digits and blanks are not
// trimmed. Bad syntax and an offset out of range give the same code.
TEST(ZemDcTimeZone, FromString) {
  const struct {
    const char* text;
    const char* back;
  } cases[] = {{"Z", "Z"},         {"+05:30", "+05:30"}, {"-00:00", "Z"},    {"05:30", "+05:30"},
               {"", ""},           {"+14:01", nullptr},  {"+5:30", nullptr}, {"Z ", nullptr},
               {"+05:3", nullptr}, {"+15:00", nullptr}};
  for (const auto& c : cases) {
    VobRc rc;
    ZemDcRef<Z> z = Z::fromString(rc, VobFastHeapRef(), VobUniString(c.text), 0);
    if (c.back) {
      ASSERT_TRUE(z) << c.text;
      EXPECT_EQ(z->print().toString(), c.back);
      if (!*c.text) {
        // Empty text is valid and gives the shared unknown zone itself.
        EXPECT_EQ(z.get(), Z::getUnknown().get());
      }
    } else {
      EXPECT_FALSE(z) << c.text;
      EXPECT_EQ(rc.getRc(), 20216);
    }
  }
}

TEST(ZemDcCompareParams, DefaultsAndCopies) {
  const ZemDcCompareParams& shared = ZemDcCompareParams::getDefault();
  ZemDcCompareParams own;
  for (const ZemDcCompareParams* p :
       std::initializer_list<const ZemDcCompareParams*>{&shared, &own}) {
    EXPECT_EQ(p->getDefaultTimeZone().get(), Z::getUTC().get());
    EXPECT_EQ(p->getJustify(), VobUniString::NONE);
    EXPECT_EQ(p->getPad(), 0);
  }
  EXPECT_EQ(&ZemDcCompareParams::getActual(nullptr), &shared);
  EXPECT_EQ(&ZemDcCompareParams::getActual(&own), &own);
  ZemDcCompareParams centred(VobUniString::CENTER, u' ');
  EXPECT_EQ(centred.getDefaultTimeZone().get(), Z::getUTC().get());
  ZemDcRef<Z> east = zone(Z::POS, 1, 0);
  ZemDcCompareParams withZone(east);
  // Taken while both east and withZone hold the zone; assigning the parameters or the zone to
  // themselves must neither lose nor add a reference.
  const uint32_t count = east->getRefCount();
  vela_test::assignToItself(withZone);
  withZone.setDefaultTimeZone(withZone.getDefaultTimeZone());
  EXPECT_EQ(east->getRefCount(), count);
  ZemDcCompareParams copy(withZone);
  // A copy of the parameters shares the zone and holds one reference of its own.
  EXPECT_EQ(east->getRefCount(), count + 1);
}

}  // namespace
