// The date and time values: checks, text forms, normalisation into UTC,
// and conversion between the eight classes.
#include <cstdint>
#include <string>

#include "core/rc_set.h"
#include "vobutil/insert.h"
#include "vobutil/trace_stream.h"
#include "zemdata/complex_type.h"
#include "zemdata/date_time.h"
#include "zemdata/string_value.h"
#include "zemutil/return_codes.h"

RAS1_DEFINE_UNIT("ZEM");

namespace {

using K = ZemDcGComponents;

// Pads on the left but never cuts: 7 with width 2 becomes 07, and the year 12345 with width 4
// keeps its five digits.
void appendDigits(std::string& out, uint64_t value, uint32_t width) {
  std::string digits = std::to_string(value);
  if (digits.size() < width) out.append(width - digits.size(), '0');
  out += digits;
}

void invalid(VobRc& rc, const char* format, int64_t value) {
  zemDcSetRcBuilt(rc, ZEMRC_INVALID_DATETIME,
                  [&] { return VobInsert::subst(format, VobIntInsert(value)); });
}

}  // namespace

// Parts outside kind keep the defaults of a fresh ZemDcGComponents, so a value holds nothing that
// its class does not have.
ZemDcGComponents ZemDcGComponents::masked(uint32_t kind) const {
  ZemDcGComponents c;
  if (kind & YEAR) c.year = year;
  if (kind & MONTH) c.month = month;
  if (kind & DAY) c.day = day;
  if (kind & HOUR) c.hour = hour;
  if (kind & MINUTE) c.minute = minute;
  if (kind & SECOND) c.second = second;
  if (kind & NANOSEC) c.nanosec = nanosec;
  return c;
}

VobUniString ZemDcGComponents::print(uint32_t kind, uint32_t options, uint32_t digits) const {
  std::string out;
  bool dateWritten = false;
  if (kind & YEAR) {
    if (year < 0) out += '-';
    // Widened to 64 bits before the sign is changed, because the smallest int32_t has no positive
    // counterpart. Year -44 is written as -0044.
    appendDigits(out, static_cast<uint64_t>(year < 0 ? -static_cast<int64_t>(year) : year), 4);
    dateWritten = true;
  } else if (kind & (MONTH | DAY)) {
    // Dashes take the place of the missing parts: a gMonthDay comes out as --05-06, a gDay as
    // ---06.
    out += (kind & MONTH) ? "--" : "---";
  }
  if (kind & MONTH) {
    if (kind & YEAR) out += '-';
    appendDigits(out, month, 2);
    dateWritten = true;
  }
  if (kind & DAY) {
    if (dateWritten) out += '-';
    appendDigits(out, day, 2);
    dateWritten = true;
  } else if (kind == MONTH) {
    // A gMonth ends in two dashes, as in --05--, the form that readStrict insists on.
    out += "--";
  }
  const bool compat = options & ZemDcOptions::COMPAT_FORMATS;
  if (kind & TIME_KIND) {
    if (dateWritten) out += compat ? ' ' : 'T';
    appendDigits(out, hour, 2);
    out += ':';
    appendDigits(out, minute, 2);
    out += ':';
    appendDigits(out, second, 2);
    if (compat) {
      out += '.';
      // Always three digits, cut and not rounded: 999999999 nanoseconds are written as .999.
      appendDigits(out, nanosec / 1000000, 3);
    } else if (digits > 0) {
      const uint32_t n = digits < 9 ? digits : 9;
      uint64_t scale = 1;
      // Ten to the power of the places left out; dividing by it cuts the fraction to n digits.
      for (uint32_t i = n; i < 9; ++i) scale *= 10;
      std::string fraction;
      appendDigits(fraction, nanosec / scale, n);
      // Trailing zeros go, but only in groups of three. For 120000000 with nine digits two are
      // significant, which rounds up to three and gives .120. An all-zero fraction finds nothing,
      // so npos + 1 wraps to 0, is raised to 1 and ends as .000.
      size_t kept = fraction.find_last_not_of('0') + 1;
      if (kept == 0) kept = 1;
      kept = (kept + 2) / 3 * 3;
      out += '.';
      // Rounding up may pass the requested count: with n = 4 and 1234 kept, six is cut back to
      // four.
      out += fraction.substr(0, kept < n ? kept : n);
    }
  }
  return VobUniString(out.c_str());
}

uint32_t ZemDcGBase::kindOf(ZemDcTypeId id) {
  switch (id) {
    case ZEMDC_DATE:
      return K::DATE_KIND;
    case ZEMDC_TIME:
      return K::TIME_KIND;
    case ZEMDC_DATETIME:
      return K::DATE_KIND | K::TIME_KIND;
    case ZEMDC_GYEAR:
      return K::YEAR;
    case ZEMDC_GYEARMONTH:
      return K::YEAR | K::MONTH;
    case ZEMDC_GMONTH:
      return K::MONTH;
    case ZEMDC_GDAY:
      return K::DAY;
    case ZEMDC_GMONTHDAY:
      return K::MONTH | K::DAY;
    default:
      // Zero marks an id that is no date or time class; toString answers it with an empty
      // reference.
      return 0;
  }
}

uint32_t ZemDcGBase::daysInMonth(int32_t year, uint32_t month) {
  // Slot 0 serves months outside 1 to 12, so a bad month never indexes past the table. February is
  // worked out below from the year.
  static const uint32_t kDays[13] = {31, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month != 2) return kDays[month <= 12 ? month : 0];
  // 2024 and 2000 are leap years, 1900 is not. The remainder tests compare with zero only, so they
  // hold for negative years too.
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  return leap ? 29 : 28;
}

// There is no year 0: the count goes from -1 to 1, and normalizeInto steps over it in the same
// way. The month is checked before the day, whose limit depends on it.
void ZemDcGBase::validateDate(VobRc& rc, int32_t year, uint32_t month, uint32_t day) {
  rc.setOk();
  if (year == 0)
    zemDcSetRc(rc, ZEMRC_INVALID_DATETIME, "Year cannot be 0.");
  else if (month == 0 || month > 12)
    invalid(rc, "Invalid month: %s.", month);
  else if (day == 0 || day > daysInMonth(year, month))
    invalid(rc, "Invalid day: %s.", day);
}

void ZemDcGBase::validateTime(VobRc& rc, uint32_t hour, uint32_t minute, uint32_t second,
                              uint32_t nanosec) {
  rc.setOk();
  // Hour 24 is allowed only as exactly 24:00:00 with no fraction.
  if (hour > 24 || (hour == 24 && (minute != 0 || second != 0 || nanosec != 0)))
    invalid(rc, "Invalid hour: %s.", hour);
  else if (minute > 59)
    invalid(rc, "Invalid minutes: %s.", minute);
  else if (second > 60 || (second == 60 && !(hour == 23 && minute == 59)))
    invalid(rc, "Invalid seconds: %s.", second);
  else if (nanosec > 999999999)
    invalid(rc, "Invalid nanoseconds: %s.", nanosec);
}

void ZemDcGBase::validate(VobRc& rc, ZemDcTypeId id, const ZemDcGComponents& c) {
  switch (id) {
    case ZEMDC_DATE:
      return validateDate(rc, c.year, c.month, c.day);
    case ZEMDC_TIME:
      return validateTime(rc, c.hour, c.minute, c.second, c.nanosec);
    case ZEMDC_DATETIME:
      validateDate(rc, c.year, c.month, c.day);
      // validateTime begins by setting rc to ok, so running it after a failed date check would
      // wipe out that error.
      if (!rc.isError()) validateTime(rc, c.hour, c.minute, c.second, c.nanosec);
      return;
    case ZEMDC_GYEAR:
      return validateDate(rc, c.year, 1, 1);
    case ZEMDC_GYEARMONTH:
      return validateDate(rc, c.year, c.month, 1);
    case ZEMDC_GMONTH:
      // Classes without a year borrow 2000, those without a month January, and those without a day
      // the first, so the shared date check can judge the parts they do have.
      return validateDate(rc, 2000, c.month, 1);
    case ZEMDC_GDAY:
      return validateDate(rc, 1, 1, c.day);
    case ZEMDC_GMONTHDAY:
      // 2000 is a leap year, so --02-29 is accepted as a gMonthDay.
      return validateDate(rc, 2000, c.month, c.day);
    default:
      rc.setOk();
  }
}

const ZemDcTimeZone& ZemDcGBase::getTimeZone(const ZemDcTimeZone& defaultZone) const {
  // A missing zone and one of type UNKNOWN are treated alike. The default is returned by
  // reference, so it must outlive the use of the result.
  if (zone_ && zone_->getType() != ZemDcTimeZone::UNKNOWN) return *zone_;
  return defaultZone;
}

bool ZemDcGBase::isNormalized(const ZemDcTimeZone& defaultZone) const {
  // Hour 24 and second 60 count as not normalized even in UTC, matching the early exit of
  // normalizeInto.
  if (comps_.hour == 24 || comps_.second == 60) return false;
  return getTimeZone(defaultZone).getType() == ZemDcTimeZone::UTC;
}

VobUniString ZemDcGBase::format(uint32_t options, FormatOption zoneOption, uint32_t digits) const {
  VobUniString text = comps_.print(getComponentsType(), options, digits);
  if (!zone_) return text;
  // FORMAT_TZ prints whatever zone is set, while FORMAT_UTC_Z adds a Z for UTC and nothing for
  // other zones.
  if (zoneOption == FORMAT_TZ) text += zone_->print();
  if (zoneOption == FORMAT_UTC_Z && zone_->getType() == ZemDcTimeZone::UTC) text += u'Z';
  return text;
}

ZemDcRef<ZemDcString> ZemDcGBase::toString(const VobFastHeapRef& heap, uint32_t options) const {
  const uint32_t kind = getComponentsType();
  if (kind == 0) return ZemDcRef<ZemDcString>();
  VobUniString text = comps_.print(kind, options, 9);
  // The compatible form leaves the zone out, just as readLoose never reads one.
  if (zone_ && !(options & ZemDcOptions::COMPAT_FORMATS)) text += zone_->print();
  return zemDcCreate<ZemDcString>(heap, VobUniString(heap, text));
}

void* ZemDcGBase::cast(ZemDcTypeId id) { return zemDcCastComparableValue(this, id); }

ZemDcObjectRef ZemDcGBase::clone(const VobFastHeapRef& heap, uint32_t options) const {
  return zemDcCloneValue(*this, heap, options, [this](const VobFastHeapRef& target) {
    VobRc rc;
    // Cloning is a conversion to the value's own class, so components and zone take the same path
    // as in convert.
    return convert(rc, target, getClassId(), 0);
  });
}

ZemDcObjectRef ZemDcGBase::convert(VobRc& rc, const VobFastHeapRef& heap, ZemDcTypeId type,
                                   uint32_t) const {
  // Missing parts are not filled in here, unlike in the ZemDcDateTime constructor that takes a
  // ZemDcGBase; the new class just keeps the components it has a place for.
  return zemCreateDateTimeValue(rc, heap, *this, type);
}

// Signed arithmetic on the time with the zone's offset; the day carry
// (-1, 0, +1) moves the date.
bool ZemDcGBase::normalizeInto(const ZemDcTimeZone& defaultZone, bool withDate) {
  const ZemDcTimeZone& zone = getTimeZone(defaultZone);
  if (comps_.hour != 24 && comps_.second != 60 && zone.getType() == ZemDcTimeZone::UTC) return true;
  // Going to UTC takes a positive offset away and adds a negative one: 10:00+02:00 becomes 08:00
  // in UTC.
  const int64_t sign = zone.getType() == ZemDcTimeZone::NEG ? 1 : -1;
  int64_t hourShift = static_cast<int64_t>(zone.getHours()) * sign;
  int64_t minuteShift = static_cast<int64_t>(zone.getMinutes()) * sign;
  int64_t hour = comps_.hour, minute = comps_.minute, second = comps_.second;
  if (second == 60) {
    // The leap second becomes the start of the next minute, so 23:59:60 in UTC turns into 00:00:00
    // with a day carry.
    second = 0;
    ++minuteShift;
  }
  if (hour == 24) {
    hour = 23;
    ++hourShift;
  }
  minute += minuteShift;
  hour += hourShift;
  // One correction by 60 suffices as long as the zone's minutes are below 60; the hour step below
  // relies in the same way on offsets under 24 hours.
  if (minute < 0) {
    minute += 60;
    --hour;
  } else if (minute > 59) {
    minute -= 60;
    ++hour;
  }
  int carry = 0;
  if (hour < 0) {
    hour += 24;
    carry = -1;
  } else if (hour > 23) {
    hour -= 24;
    carry = 1;
  }
  // Without a date the carry is dropped and the time wraps round: 23:00-02:00 becomes 01:00.
  if (withDate && carry != 0) {
    int64_t day = static_cast<int64_t>(comps_.day) + carry;
    int64_t month = comps_.month;
    int64_t year = comps_.year;
    if (day > daysInMonth(comps_.year, comps_.month)) {
      day = 1;
      ++month;
    }
    // Day 0 stands for the last day of the previous month, whose length is known only once month
    // and year are settled. 2024-03-01T00:30+02:00 carries back to day 0, month 2, and ends as
    // 2024-02-29T22:30.
    const bool lastOfPrevious = day == 0;
    if (lastOfPrevious) --month;
    if (month == 13) {
      month = 1;
      year = year == -1 ? 1 : year + 1;
    } else if (month == 0) {
      month = 12;
      year = year == 1 ? -1 : year - 1;
    }
    // Nothing has been written to comps_ yet, so a value that fails here keeps its old components
    // and zone.
    if (year < INT32_MIN || year > INT32_MAX) return false;
    if (lastOfPrevious) day = daysInMonth(static_cast<int32_t>(year), static_cast<uint32_t>(month));
    comps_.setDate(static_cast<int32_t>(year), static_cast<uint32_t>(month),
                   static_cast<uint32_t>(day));
  }
  comps_.hour = static_cast<uint32_t>(hour);
  comps_.minute = static_cast<uint32_t>(minute);
  comps_.second = static_cast<uint32_t>(second);
  // The offset is now worked into the components, so the zone must change with them, or another
  // call would shift the value again.
  setUTC();
  return true;
}

template <typename Self, ZemDcTypeId ID>
ZemDcGValue<Self, ID>::ZemDcGValue(VobRc& rc, const ZemDcGComponents& components,
                                   const ZemDcRef<ZemDcTimeZone>& zone, bool isValidated)
    : ZemDcGBase(zone) {
  VOB_TRACE_ENTRY(<< "year(" << components.year << ") month(" << components.month << ") day("
                  << components.day << ") hour(" << components.hour << ") minute("
                  << components.minute << ") second(" << components.second << ") nanosec("
                  << components.nanosec << ") isValidated(" << isValidated << ") ");
  // A failed check only marks rc; the object is still built with the given parts, so callers
  // passing false must look at rc.
  if (!isValidated) validate(rc, components);
  getComponentsNc() = components.masked(kindOf(ID));
}

template <typename Self, ZemDcTypeId ID>
const ZemDcComplexType& ZemDcGValue<Self, ID>::getComplexType() const {
  return ZemDcComplexTypeHelper::getValue(ID);
}

template <typename Self, ZemDcTypeId ID>
ZemDcRef<Self> ZemDcGValue<Self, ID>::fromString(VobRc& rc, const VobFastHeapRef& heap,
                                                 const VobUniString& text, uint32_t options) {
  // The form of the text decides the parsed class, not Self; the value is then handed on to the
  // ZemDcRef constructor below, whatever its class.
  ZemDcRef<ZemDcGBase> parsed = ZemDcGBase::fromString(rc, heap, text, options);
  if (rc.isError() || !parsed) return ZemDcRef<Self>();
  return ZemDcRef<Self>(rc, ZemDcObjectRef(parsed), options, heap);
}

// The member bodies live in this source file, so other files can link only against the classes
// instantiated here. A further class also needs its case in kindOf, validate and
// zemDcCreateDateTime.
template class ZemDcGValue<ZemDcDate, ZEMDC_DATE>;
template class ZemDcGValue<ZemDcTime, ZEMDC_TIME>;
template class ZemDcGValue<ZemDcDateTime, ZEMDC_DATETIME>;
template class ZemDcGValue<ZemDcGYear, ZEMDC_GYEAR>;
template class ZemDcGValue<ZemDcGYearMonth, ZEMDC_GYEARMONTH>;
template class ZemDcGValue<ZemDcGMonth, ZEMDC_GMONTH>;
template class ZemDcGValue<ZemDcGDay, ZEMDC_GDAY>;
template class ZemDcGValue<ZemDcGMonthDay, ZEMDC_GMONTHDAY>;

namespace {

// The return code of a construction that runs no checks.
VobRc& uncheckedRc() {
  // The constructors want a reference to an rc even when isValidated is true. One object per
  // thread serves them all without threads sharing it.
  thread_local VobNullRc rc;
  return rc;
}

ZemDcGComponents filled(const ZemDcGBase& value) {
  const uint32_t kind = value.getComponentsType();
  // Only date parts are taken over, so the time of the source is dropped.
  ZemDcGComponents c = value.getComponents().masked(kind & K::DATE_KIND);
  // The fillers keep valid parts valid: 2000 is a leap year, so --02-29 becomes 2000-02-29, and
  // January has 31 days, so ---31 becomes 2000-01-31.
  if (!(kind & K::YEAR)) c.year = 2000;
  if (!(kind & K::MONTH)) c.month = 1;
  if (!(kind & K::DAY)) c.day = 1;
  return c;
}

}  // namespace

ZemDcDateTime::ZemDcDateTime(const ZemDcGBase& value)
    : ZemDcGValue(uncheckedRc(), filled(value), value.getTimeZone(), true) {}

ZemDcObjectRef zemCreateDateTimeValue(VobRc&, const VobFastHeapRef& heap, const ZemDcGBase& source,
                                      ZemDcTypeId id) {
  // The rc parameter is left alone, so an id that is no date or time class shows only as an empty
  // reference.
  return zemDcCreateDateTime(heap, source.getComponents(), source.getTimeZone(), id);
}

ZemDcObjectRef zemDcCreateDateTime(const VobFastHeapRef& heap, const ZemDcGComponents& c,
                                   const ZemDcRef<ZemDcTimeZone>& zone, ZemDcTypeId id) {
  // Passing true below skips validation, so the components must already be checked. They are
  // handed over whole, and each constructor masks out what its class lacks.
  VobRc& unchecked = uncheckedRc();
  switch (id) {
    case ZEMDC_DATE:
      return zemDcCreate<ZemDcDate>(heap, unchecked, c, zone, true);
    case ZEMDC_TIME:
      return zemDcCreate<ZemDcTime>(heap, unchecked, c, zone, true);
    case ZEMDC_DATETIME:
      return zemDcCreate<ZemDcDateTime>(heap, unchecked, c, zone, true);
    case ZEMDC_GYEAR:
      return zemDcCreate<ZemDcGYear>(heap, unchecked, c, zone, true);
    case ZEMDC_GYEARMONTH:
      return zemDcCreate<ZemDcGYearMonth>(heap, unchecked, c, zone, true);
    case ZEMDC_GMONTH:
      return zemDcCreate<ZemDcGMonth>(heap, unchecked, c, zone, true);
    case ZEMDC_GDAY:
      return zemDcCreate<ZemDcGDay>(heap, unchecked, c, zone, true);
    case ZEMDC_GMONTHDAY:
      return zemDcCreate<ZemDcGMonthDay>(heap, unchecked, c, zone, true);
    default:
      return ZemDcObjectRef();
  }
}
