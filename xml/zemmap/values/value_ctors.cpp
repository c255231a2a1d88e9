/*
 * Builds durations, time zones, dates, times and qualified names from the separate arguments of a
 * constructor call. The routines read their arguments by position, use count to see which trailing
 * ones were given, and check what must hold before a double is cut into whole seconds and
 * nanoseconds. Ranges such as the days of a month are left to the value being created. Failures
 * are reported through rc. Dates and times end in newDateTime, names in newQName.
 */
#include <cmath>
#include <sstream>
#include <string>

#include "builtins/date_time_value.h"
#include "builtins/routine_args.h"
#include "values/value_type_funcs.h"
#include "vobutil/error.h"
#include "vobutil/insert.h"
#include "zemdata/duration.h"
#include "zemdata/number_values.h"
#include "zemdata/string_value.h"
#include "zemdata/xml_name.h"
#include "zemutil/return_codes.h"

namespace {
constexpr double kNanosPerSecond = 1000000000.0;
// Whole seconds are kept in 32 bits.
constexpr double kSecondsLimit = 4294967296.0;

// A double as a standard stream writes it by default (60.0 is "60").
std::string doubleText(double value) {
  // The default is six significant digits, so 1e20 reads "1e+20" and 59.9999999 would read "60".
  std::ostringstream out;
  out << value;
  return out.str();
}

void failWithDouble(VobRc& rc, const char* format, double value) {
  rc.setRc(ZEMRC_MAP_ERROR, VobInsert::subst(format, VobTextInsert(doubleText(value))));
}

void failWithText(VobRc& rc, const char* format, const VobUniString& text) {
  rc.setRc(ZEMRC_MAP_ERROR, VobInsert::subst(format, VobUniInsert(text.toUString())));
}

// The index is not compared with the argument count, so for an optional argument the caller must
// do that first.
uint32_t uint32Arg(ZemDcObjectRef* args, int32_t index) {
  return zemMpArg<ZemDcUInt32>(args, index).get();
}

// The zone argument at the index, or the shared unknown zone when absent.
ZemDcRef<ZemDcTimeZone> zoneArg(ZemDcObjectRef* args, int32_t count, int32_t index) {
  // The count alone decides: an index at or beyond it means the caller left the zone out.
  if (index >= count) return ZemDcTimeZone::getUnknown();
  return ZemDcRef<ZemDcTimeZone>(&zemMpArg<ZemDcTimeZone>(args, index));
}

// Whole seconds and nanoseconds of a checked, non-negative seconds value.
void splitSeconds(double seconds, uint32_t& whole, uint32_t& nanos) {
  // The value must lie between 0 and the 32-bit limit, since converting a double outside the
  // target range is undefined in C++. 12.25 gives 12 and 0.25 * 1000000000 = 250000000. Rounding
  // down keeps the nanoseconds below a full second, so nothing has to be carried over.
  const double floor = std::floor(seconds);
  whole = static_cast<uint32_t>(floor);
  nanos = static_cast<uint32_t>(std::floor((seconds - floor) * kNanosPerSecond));
}

// The shared last step of the date and time constructors. Parts that the kind doesn't have are
// passed as 0, and a bad part, such as month 13, is reported through rc.
void newDateTime(ZemDcObjectRef& result, VobRc& rc, ZemDcTypeId kind, const ZemDcGComponents& parts,
                 const ZemDcRef<ZemDcTimeZone>& zone) {
  result = zemMpNewDateTime(rc, VobFastHeapRef(), kind, parts, zone);
}

// Validates before creating, so a bad name never becomes a value, and sets result only when the
// creation succeeded as well.
void newQName(ZemDcObjectRef& result, VobRc& rc, const ZemDcXmlName& name) {
  name.validate(rc);
  if (rc.isError()) return;
  ZemDcRef<ZemDcXmlQName> value = zemDcCreate<ZemDcXmlQName>(VobFastHeapRef(), rc, name);
  if (rc.isOk()) result = value;
}
}  // namespace

namespace ZemMpValueCtors {

void duration(ZemDcObjectRef& result, VobRc& rc, int32_t count, ZemDcObjectRef* args) {
  const VobUniString& sign = zemMpArg<ZemDcString>(args, 0).getString();
  // The whole string is compared, so "+-" is refused although it starts with a valid sign.
  if (!(sign.empty() || sign == u"+" || sign == u"-")) {
    failWithText(rc, "Sign should be +, - or empty string, but '%s' passed.", sign);
    return;
  }
  // Years, then months, days, hours and minutes as far as given.
  uint32_t counts[5] = {};
  // The sign is argument 0, so argument i fills slot i - 1. With a count of 2 only the years are
  // set and the rest stay 0. The loop ends at 5 because argument 6 is the double with the seconds.
  for (int32_t i = 1; i < count && i <= 5; ++i) counts[i - 1] = uint32Arg(args, i);
  uint32_t seconds = 0;
  uint32_t nanos = 0;
  if (count > 6) {
    const double value = zemMpArg<ZemDcDouble>(args, 6).get();
    // NaN and seconds beyond 32 bits have no whole-seconds value either.
    if (!(value >= 0.0 && value < kSecondsLimit)) {
      failWithDouble(rc, "Wrong seconds value: %s", value);
      return;
    }
    splitSeconds(value, seconds, nanos);
  }
  // The numbers are unsigned and the direction goes in as a flag, so a duration is negative as a
  // whole and never in single parts.
  ZemDcRef<ZemDcDuration> value =
      zemDcCreate<ZemDcDuration>(VobFastHeapRef(), rc, sign == u"-", counts[0], counts[1],
                                 counts[2], counts[3], counts[4], seconds, nanos, false);
  if (rc.isOk()) result = value;
}

void timeZone(ZemDcObjectRef& result, VobRc& rc, int32_t, ZemDcObjectRef* args) {
  const VobUniString& sign = zemMpArg<ZemDcString>(args, 0).getString();
  // This stays in force for an empty sign. Hours and minutes are passed on even then, and the
  // value refuses UTC with an offset such as 5:00.
  ZemDcTimeZone::Type type = ZemDcTimeZone::UTC;
  if (sign == u"+") {
    type = ZemDcTimeZone::POS;
  } else if (sign == u"-") {
    type = ZemDcTimeZone::NEG;
  } else if (!sign.empty()) {
    failWithText(rc, "Wrong timezone sign: %s.", sign);
    return;
  }
  ZemDcRef<ZemDcTimeZone> zone =
      zemDcCreate<ZemDcTimeZone>(VobFastHeapRef(), rc, type, zemMpArg<ZemDcUInt8>(args, 1).get(),
                                 zemMpArg<ZemDcUInt8>(args, 2).get(), false);
  if (rc.isOk()) result = zone;
}

void date(ZemDcObjectRef& result, VobRc& rc, int32_t count, ZemDcObjectRef* args) {
  // The year is read as signed, while month and day are unsigned. Year 0 and days like 29 February
  // 2003 are refused when the value is created.
  newDateTime(result, rc, ZEMDC_DATE,
              ZemDcGComponents::of(zemMpArg<ZemDcInt32>(args, 0).get(), uint32Arg(args, 1),
                                   uint32Arg(args, 2)),
              zoneArg(args, count, 3));
}

void time(ZemDcObjectRef& result, VobRc& rc, int32_t count, ZemDcObjectRef* args) {
  uint32_t seconds = 0;
  uint32_t nanos = 0;
  if (count > 2) {
    const double value = zemMpArg<ZemDcDouble>(args, 2).get();
    // Written as a negation so that NaN fails too, since any comparison with it is false.
    if (!(value >= 0.0)) {
      failWithDouble(rc, "Invalid seconds value: %s.", value);
      return;
    }
    // No leap second through this constructor.
    if (std::floor(value) >= 60.0) {
      failWithDouble(rc, "Second is greater than 60: %s.", value);
      return;
    }
    // At this point the value is at least 0 and below 60, which is what splitSeconds needs.
    splitSeconds(value, seconds, nanos);
  }
  // The zone comes after the seconds, so a caller who gives a zone has to give the seconds too.
  newDateTime(result, rc, ZEMDC_TIME,
              ZemDcGComponents::of(0, 0, 0, uint32Arg(args, 0), uint32Arg(args, 1), seconds, nanos),
              zoneArg(args, count, 3));
}

// Year, month and day come from the first value, the time and the zone from the second. A zone on
// the date is dropped without shifting the hours. Seconds and nanoseconds are already split and
// are copied as they are.
void dateTimeOfDateAndTime(ZemDcObjectRef& result, VobRc& rc, int32_t, ZemDcObjectRef* args) {
  const ZemDcGBase& date = zemMpArg<ZemDcGBase>(args, 0);
  const ZemDcGBase& time = zemMpArg<ZemDcGBase>(args, 1);
  newDateTime(result, rc, ZEMDC_DATETIME,
              ZemDcGComponents::of(date.getYear(), date.getMonth(), date.getDay(), time.getHour(),
                                   time.getMinute(), time.getSecond(), time.getNanosec()),
              time.getTimeZone());
}

void dateTime(ZemDcObjectRef& result, VobRc& rc, int32_t count, ZemDcObjectRef* args) {
  uint32_t seconds = 0;
  uint32_t nanos = 0;
  if (count > 5) {
    // The test below compares the rounded-down value, so 60.5 still passes as second 60, while 61
    // and infinity are refused.
    const double value = zemMpArg<ZemDcDouble>(args, 5).get();
    // 60 passes here: the leap second at 23:59 is the value's to check.
    if (std::floor(value) > 60.0) {
      failWithDouble(rc, "Seconds are greater than 60: %s.", value);
      return;
    }
    // NaN gets past the test above, because comparing it gives false, and is caught here by the
    // negated form. After both tests the value is below 61 and can be split.
    if (!(value >= 0.0)) {
      failWithDouble(rc, "Seconds are less than 0: %s.", value);
      return;
    }
    splitSeconds(value, seconds, nanos);
  }
  newDateTime(result, rc, ZEMDC_DATETIME,
              ZemDcGComponents::of(zemMpArg<ZemDcInt32>(args, 0).get(), uint32Arg(args, 1),
                                   uint32Arg(args, 2), uint32Arg(args, 3), uint32Arg(args, 4),
                                   seconds, nanos),
              zoneArg(args, count, 6));
}

void gYearMonth(ZemDcObjectRef& result, VobRc& rc, int32_t count, ZemDcObjectRef* args) {
  newDateTime(result, rc, ZEMDC_GYEARMONTH,
              ZemDcGComponents::of(zemMpArg<ZemDcInt32>(args, 0).get(), uint32Arg(args, 1), 0),
              zoneArg(args, count, 2));
}

void gYear(ZemDcObjectRef& result, VobRc& rc, int32_t count, ZemDcObjectRef* args) {
  newDateTime(result, rc, ZEMDC_GYEAR,
              ZemDcGComponents::of(zemMpArg<ZemDcInt32>(args, 0).get(), 0, 0),
              zoneArg(args, count, 1));
}

// No year is passed, so 29 February has to be accepted here.
void gMonthDay(ZemDcObjectRef& result, VobRc& rc, int32_t count, ZemDcObjectRef* args) {
  newDateTime(result, rc, ZEMDC_GMONTHDAY,
              ZemDcGComponents::of(0, uint32Arg(args, 0), uint32Arg(args, 1)),
              zoneArg(args, count, 2));
}

void gDay(ZemDcObjectRef& result, VobRc& rc, int32_t count, ZemDcObjectRef* args) {
  newDateTime(result, rc, ZEMDC_GDAY, ZemDcGComponents::of(0, 0, uint32Arg(args, 0)),
              zoneArg(args, count, 1));
}

void gMonth(ZemDcObjectRef& result, VobRc& rc, int32_t count, ZemDcObjectRef* args) {
  newDateTime(result, rc, ZEMDC_GMONTH, ZemDcGComponents::of(0, uint32Arg(args, 0), 0),
              zoneArg(args, count, 1));
}

void qNameOfName(ZemDcObjectRef& result, VobRc& rc, int32_t, ZemDcObjectRef* args) {
  try {
    // Takes a name in one piece, such as "x:item", and splits it into prefix and local part. It
    // may throw, which is why the routine has a try block.
    ZemDcXmlName name(zemMpArg<ZemDcString>(args, 0).getString(), true);
    // The URI has to be set before newQName, which validates the name and makes the value from it.
    name.setUri(ZemDcUri(zemMpArg<ZemDcString>(args, 1).getString()));
    newQName(result, rc, name);
  } catch (const VobError& error) {
    // A name the parser refuses outright.
    rc.setErrorObj(error);
  }
}

// Prefix and local part arrive separately, so no name is split here and newQName does the
// checking. An empty prefix is allowed and gives a plain name like "item".
void qNameOfParts(ZemDcObjectRef& result, VobRc& rc, int32_t, ZemDcObjectRef* args) {
  const ZemDcXmlName name(zemMpArg<ZemDcString>(args, 0).getString(),
                          zemMpArg<ZemDcString>(args, 1).getString(),
                          ZemDcUri(zemMpArg<ZemDcString>(args, 2).getString()));
  newQName(result, rc, name);
}

}  // namespace ZemMpValueCtors
