// Reading the XML Schema lexical forms of dates and times (the strict
// reader decides the class from the form), and the loose form of digit
// groups that the earlier data formats wrote.
#include <string>

#include "core/rc_set.h"
#include "vobutil/insert.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"
#include "zemdata/date_time.h"
#include "zemutil/return_codes.h"
#include "zemutil/secret_scope.h"

RAS1_DEFINE_UNIT("ZEM");

namespace {

using K = ZemDcGComponents;
// The first insert is the text as given, the second the reason from Failure, which may be empty
// when the text simply has no known form.
constexpr const char* kInvalid = "String \"%s\" contains invalid date/time. %s";

// Accepts ASCII digits only, which is what makes subtracting u'0' from an accepted character give
// a value from 0 to 9.
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The failure of a reader: the reason, or an inner code and message that
// stay as they are.
struct Failure {
  std::string reason;
  bool failed = false;
  // Set together with failed by readLoose when validation refused the values; fromString then
  // passes on the inner code and message instead of building its own.
  bool keepInner = false;
  // Returns false so that a reader can record its reason and leave in one statement.
  bool set(const std::string& why) {
    reason = why;
    failed = true;
    return false;
  }
};

struct Cursor {
  const char16_t* at;
  const char16_t* end;
  bool atEnd() const { return at == end; }
  // Past the end this gives a zero character, so lookahead needs no length check. A real zero in
  // the text would look the same, which is why readStrict refuses such texts first.
  char16_t peek(size_t ahead = 0) const {
    return static_cast<size_t>(end - at) > ahead ? at[ahead] : u'\0';
  }
  bool endsPart(size_t ahead) const {
    const char16_t c = peek(ahead);
    return static_cast<size_t>(end - at) <= ahead || c == u'-' || c == u'Z' || c == u'+';
  }
  // Neither moves the cursor nor changes value when it fails, so callers can try one form and then
  // another from the same place.
  bool twoDigits(size_t ahead, uint32_t& value) const {
    if (!isDigit(peek(ahead)) || !isDigit(peek(ahead + 1))) return false;
    value = static_cast<uint32_t>((peek(ahead) - u'0') * 10 + (peek(ahead + 1) - u'0'));
    return true;
  }
};

// Digits after a '.', scaled to nanoseconds; the cursor is on the '.'.
bool readFraction(Cursor& c, uint32_t& nanosec, Failure& f) {
  ++c.at;
  if (c.atEnd() || !isDigit(*c.at)) return f.set("No digits after \".\" .");
  uint64_t value = 0;
  uint32_t digits = 0;
  bool overflow = false;
  for (; !c.atEnd() && isDigit(*c.at); ++c.at, ++digits) {
    // Until overflow is set, value is at most 0xFFFFFFFF, so one more step fits easily into 64
    // bits. Afterwards digits are only counted and skipped.
    if (!overflow) value = value * 10 + static_cast<uint64_t>(*c.at - u'0');
    if (value > 0xFFFFFFFFu) overflow = true;
  }
  if (overflow || value > 999999999)
    return f.set("Fractional part of seconds should be less 1000000000.");
  // Catches what the value check lets through: ten digits such as .0000000001 have the value 1 but
  // are one digit too long.
  if (digits > 9) return f.set("Fractional part of seconds is too long.");
  // Fills up to nine places: .25 arrives as 25 with two digits and is multiplied by ten seven
  // times, giving 250000000.
  for (; digits < 9; ++digits) value *= 10;
  nanosec = static_cast<uint32_t>(value);
  return true;
}

// hh:mm:ss with an optional fraction; false without a failure when the
// text does not have the form.
bool readTime(Cursor& c, K& comps, Failure& f) {
  uint32_t h = 0, m = 0, s = 0;
  // Only the form is tested here, at fixed offsets 0, 3 and 6. A text like 99:99:99 passes and is
  // refused later by validate.
  if (!c.twoDigits(0, h) || c.peek(2) != u':' || !c.twoDigits(3, m) || c.peek(5) != u':' ||
      !c.twoDigits(6, s))
    return false;
  c.at += 8;
  uint32_t nanosec = 0;
  if (c.peek() == u'.' && !readFraction(c, nanosec, f)) return false;
  // After the seconds only the end or the start of a zone may follow. Returning without a reason
  // leaves the wording to readStrict.
  if (!c.endsPart(0)) return false;
  comps.setTime(h, m, s, nanosec);
  return true;
}

// The zone at the end of the text: none, "Z", or [sign]hh:mm.
bool readZone(Cursor& c, ZemDcRef<ZemDcTimeZone>& zone, const VobFastHeapRef& heap, Failure& f) {
  if (c.atEnd()) {
    zone = ZemDcTimeZone::getUnknown();
    return true;
  }
  // Z counts only as the very last character, so nothing can trail behind it.
  if (c.peek() == u'Z' && c.at + 1 == c.end) {
    zone = ZemDcTimeZone::getUTC();
    return true;
  }
  ZemDcTimeZone::Type type = ZemDcTimeZone::POS;
  if (c.peek() == u'+' || c.peek() == u'-') {
    if (c.peek() == u'-') type = ZemDcTimeZone::NEG;
    ++c.at;
  }
  uint32_t hours = 0, minutes = 0;
  // Exactly five characters must remain. That refuses +1:00 as well as text after the minutes.
  if (c.end - c.at != 5 || !c.twoDigits(0, hours) || c.peek(2) != u':' || !c.twoDigits(3, minutes))
    return f.set("");
  VobRc rc;
  ZemDcTimeZone::validate(rc, type, hours, minutes);
  if (rc.isError()) return f.set(rc.getMsg() ? rc.getMsg() : "");
  zone = zemDcCreate<ZemDcTimeZone>(heap, rc, type, hours, minutes, true);
  c.at = c.end;
  return true;
}

// Each part read adds its bit: year 1, month 2, day 4, and 8 for a whole time. So 2024-05 gives 1
// + 2 = 3, a gYearMonth, and a full date with a time gives 15.
ZemDcTypeId classOfShape(uint32_t shape) {
  switch (shape) {
    case 1:
      return ZEMDC_GYEAR;
    case 2:
      return ZEMDC_GMONTH;
    case 3:
      return ZEMDC_GYEARMONTH;
    case 4:
      return ZEMDC_GDAY;
    case 6:
      return ZEMDC_GMONTHDAY;
    case 7:
      return ZEMDC_DATE;
    case 8:
      return ZEMDC_TIME;
    case 15:
      return ZEMDC_DATETIME;
    default:
      return ZEMDC_NONE;
  }
}

// The strict lexical forms; sets the class id, components and zone.
bool readStrict(const VobUniString& text, const VobFastHeapRef& heap, ZemDcTypeId& id, K& comps,
                ZemDcRef<ZemDcTimeZone>& zone, Failure& f) {
  for (char16_t unit : text.toUString())
    if (unit == 0) return f.set("NULL character in datetime string.");
  Cursor c{text.begin(), text.end()};
  uint32_t shape = 0;
  // Year.
  const char16_t* start = c.at;
  bool negative = false;
  bool noYear = false;
  if (c.peek() == u'-') {
    if (c.peek(1) == u'-') {
      // Only one of the two dashes is consumed; the other stays as the separator that the month
      // and day steps expect in front of their digits.
      ++c.at;
      noYear = true;
    } else {
      negative = true;
      ++c.at;
    }
  }
  if (!noYear) {
    const char16_t* digitsAt = c.at;
    uint64_t value = 0;
    while (!c.atEnd() && isDigit(*c.at)) {
      // Stops growing once the value reaches 0x80000000, so long digit runs cannot wrap around,
      // while the cursor still passes every digit for the count below.
      if (value < 0x80000000u) value = value * 10 + static_cast<uint64_t>(*c.at - u'0');
      ++c.at;
    }
    const size_t digits = static_cast<size_t>(c.at - digitsAt);
    if (c.atEnd() || *c.at == u'-' || *c.at == u'Z' || *c.at == u'+') {
      // From here value is at most 0x7FFFFFFF, so both signs fit into int32_t. Year 0000 passes
      // and is refused by validate.
      if (value >= 0x80000000u) return f.set("Year is too big.");
      if (digits < 4) return f.set("Year should have at least four digits.");
      comps.year = negative ? -static_cast<int32_t>(value) : static_cast<int32_t>(value);
      shape |= K::YEAR;
    } else {
      // The digits were no year, as in 12:30:00 where they stop at a colon. The cursor goes back
      // so that the time can be read from the start.
      c.at = start;
    }
  }
  // Month.
  uint32_t two = 0;
  // For ---15 one dash is already gone, and dropping another leaves -15 for the day step.
  // Otherwise two digits count as a month only if the part ends there: 2024-05 has a month, while
  // in 2024-05:00 the -05:00 is left for the zone.
  if (c.peek() == u'-' && c.peek(1) == u'-') {
    ++c.at;
  } else if (c.peek() == u'-' && c.twoDigits(1, two) && c.endsPart(3)) {
    comps.month = two;
    shape |= K::MONTH;
    c.at += 3;
  }
  // Day.
  bool closedMonth = false;
  if (c.peek() == u'-') {
    const char16_t after = c.peek(3);
    // A T is allowed after the day because a time may follow. In 2024-05-05:00 the colon stops the
    // match, so the text is a gYearMonth with the zone -05:00.
    if (c.twoDigits(1, two) &&
        (c.end - c.at <= 3 || after == u'T' || after == u'-' || after == u'Z' || after == u'+')) {
      comps.day = two;
      shape |= K::DAY;
      c.at += 3;
    } else if (c.peek(1) == u'-') {
      c.at += 2;
      closedMonth = true;
    }
  }
  if (shape == K::MONTH && !closedMonth) return f.set("GMonth presentation: \"--MM--\".");
  // Comes from texts such as 2024--15, where the month step drops a dash and the day is then read
  // directly after the year.
  if (shape == (K::YEAR | K::DAY)) return f.set("Year and Day provided without Month.");
  // Time.
  const bool afterT = shape == K::DATE_KIND && c.peek() == u'T';
  // A time is read after a complete date and a T, or when no date part was found at all.
  if (afterT || shape == 0) {
    if (afterT) ++c.at;
    if (!readTime(c, comps, f)) {
      // A bad fraction has already recorded its own reason, which must not be overwritten by the
      // general one.
      if (f.failed) return false;
      return f.set(afterT ? "No TIME provided after 'T'." : "");
    }
    shape |= K::HOUR;
  }
  if (shape == 0) return f.set("");
  if (!readZone(c, zone, heap, f)) return false;
  id = classOfShape(shape);
  if (id == ZEMDC_NONE) return f.set("");
  VobRc rc;
  // The form alone does not check ranges: 2023-02-29 gets this far and is refused here as an
  // invalid day.
  ZemDcGBase::validate(rc, id, comps);
  if (rc.isError()) return f.set(rc.getMsg() ? rc.getMsg() : "");
  return true;
}

// One group of digits, after any non-digits; false at the end.
bool nextGroup(Cursor& c, uint32_t& value) {
  while (!c.atEnd() && !isDigit(*c.at)) ++c.at;
  if (c.atEnd()) return false;
  uint64_t n = 0;
  for (; !c.atEnd() && isDigit(*c.at); ++c.at)
    if (n <= 0xFFFFFFFFu) n = n * 10 + static_cast<uint64_t>(*c.at - u'0');
  // Oversized groups are held at the maximum instead of wrapping, so they cannot turn into a
  // small, plausible number.
  value = n > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(n);
  return true;
}

// The loose form: year month day (the first group 50 or more) and/or
// hour minute [second[.fraction]].
bool readLoose(const VobUniString& text, ZemDcTypeId& id, K& comps, Failure& f, VobRc& inner) {
  Cursor c{text.begin(), text.end()};
  while (!c.atEnd() && VobUniString::isWs(*c.at)) ++c.at;
  uint32_t first = 0;
  if (!nextGroup(c, first)) return f.set("Invalid date/time value.");
  bool hasDate = false, hasTime = false;
  uint32_t hour = first;
  // In 2024-05-06 10:20:30.5 the first group is 2024, so it is a year and month, day, hour, minute
  // and second follow. In 10:20 it is below 50 and therefore the hour.
  if (first >= 50) {
    uint32_t month = 0, day = 0;
    if (!nextGroup(c, month) || !nextGroup(c, day)) return f.set("Invalid date/time value.");
    // The year is capped at the int32_t maximum so that the conversion cannot make it negative.
    comps.setDate(static_cast<int32_t>(first > 0x7FFFFFFFu ? 0x7FFFFFFFu : first), month, day);
    hasDate = true;
    hasTime = nextGroup(c, hour);
  } else {
    hasTime = true;
  }
  if (hasTime) {
    uint32_t minute = 0, second = 0, nanosec = 0;
    if (!nextGroup(c, minute)) return f.set("Invalid date/time value.");
    // nextGroup runs to the end when it finds no digit. Putting the cursor back keeps the rest
    // visible to the end check, so 10:20 am is refused.
    const char16_t* before = c.at;
    if (nextGroup(c, second)) {
      if (c.peek() == u'.' && !readFraction(c, nanosec, f)) return false;
    } else {
      c.at = before;
    }
    comps.setTime(hour, minute, second, nanosec);
  }
  while (!c.atEnd() && VobUniString::isWs(*c.at)) ++c.at;
  if (!c.atEnd()) return f.set("");
  id = hasDate && hasTime ? ZEMDC_DATETIME : (hasDate ? ZEMDC_DATE : ZEMDC_TIME);
  ZemDcGBase::validate(inner, id, comps);
  if (inner.isError()) {
    f.failed = f.keepInner = true;
    return false;
  }
  return true;
}

}  // namespace

ZemDcRef<ZemDcGBase> ZemDcGBase::fromString(VobRc& rc, const VobFastHeapRef& heap,
                                            const VobUniString& text, uint32_t options) {
  VOB_TRACE_ENTRY(<< "str(" << zemShown(vobToMbcs(text.begin(), text.length(), false)) << ") "
                  << zemDcOptionsText(options, "opt") << " ");
  ZemDcTypeId id = ZEMDC_NONE;
  K comps;
  // The loose reader never sets a zone, so its values keep this unknown one.
  ZemDcRef<ZemDcTimeZone> zone = ZemDcTimeZone::getUnknown();
  Failure f;
  VobRc inner;
  const bool loose = options & ZemDcOptions::COMPAT_FORMATS;
  const bool ok =
      loose ? readLoose(text, id, comps, f, inner) : readStrict(text, heap, id, comps, zone, f);
  // rc is written only on failure; a success does not reset an error the caller left in it.
  if (!ok) {
    if (f.keepInner) {
      zemDcSetRcBuilt(rc, static_cast<uint32_t>(inner.getRc()), [&] { return inner.getMsg(); });
    } else if (loose && f.reason == "Invalid date/time value.") {
      zemDcSetRc(rc, ZEMRC_CONVERSION_FAILED, "Invalid date/time value.");
    } else {
      zemDcSetRcBuilt(rc, ZEMRC_CONVERSION_FAILED, [&] {
        return VobInsert::subst(kInvalid, VobUniInsert(zemDcShownText(text)),
                                VobTextInsert(f.reason));
      });
    }
    return ZemDcRef<ZemDcGBase>();
  }
  // Checked above; construction does not check again.
  return ZemDcRef<ZemDcGBase>(zemDcCreateDateTime(heap, comps, zone, id));
}
