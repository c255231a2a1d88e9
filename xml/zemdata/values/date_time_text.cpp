// Reading durations and time zones from their XML Schema lexical forms.
#include <cstdint>
#include <string>

#include "core/rc_set.h"
#include "vobutil/insert.h"
#include "zemdata/time_zone.h"
#include "zemutil/return_codes.h"

namespace {

// A cursor over the text with the failure of the first rule it breaks.
struct Reader {
  // The unread text is the half-open range from at to end, so *at may be read only while more() is
  // true.
  const char16_t* at;
  const char16_t* end;
  const char* failure = nullptr;

  bool more() const { return at != end; }
  // Moves on only when the unit matches, so a caller can try one alternative after another at the
  // same place.
  bool take(char16_t unit) {
    if (at == end || *at != unit) return false;
    ++at;
    return true;
  }
  bool shown = false;
  // Returns false in every case, so a rule can report and give up in one expression. The first
  // reason is kept and later ones are dropped.
  bool fail(const char* why) {
    if (!failure) failure = why;
    return false;
  }
  // A failure whose reason the duration message carries; the grammar's
  // own failures carry an empty reason.
  bool failShown(const char* why) {
    if (!failure) {
      failure = why;
      shown = true;
    }
    return false;
  }
  // One or more digits into a 32-bit count.
  bool number(uint32_t& value, uint32_t& digits) {
    // The sum is 64 bits wide and checked after each digit: it is at most 4294967295 before the
    // next step, so ten times that plus 9 still fits. 4294967296 is refused. A text without digits
    // returns false and sets no reason, which is left to the caller.
    uint64_t n = 0;
    digits = 0;
    while (at != end && *at >= u'0' && *at <= u'9') {
      n = n * 10 + static_cast<uint64_t>(*at++ - u'0');
      if (n > UINT32_MAX) return fail("Number is too big.");
      ++digits;
    }
    value = static_cast<uint32_t>(n);
    return digits > 0;
  }
};

struct DurationParts {
  bool negative = false;
  // The date units use indices 0 to 2 and the time units 3 to 5, in the order of the unit tables
  // in readDuration.
  uint32_t count[6] = {};  // years, months, days, hours, minutes, seconds
  uint32_t nanosecs = 0;
};

// The digits of a fraction of a second, scaled to nanoseconds: at least
// one, at most nine, below 1000000000.
bool readFraction(Reader& r, uint32_t& nanosecs) {
  const char16_t* start = r.at;
  uint64_t value = 0;
  bool overflow = false;
  while (r.more() && *r.at >= u'0' && *r.at <= u'9') {
    // After an overflow the value is no longer updated, but the digits are still consumed and
    // counted.
    if (!overflow) value = value * 10 + static_cast<uint64_t>(*r.at - u'0');
    overflow = overflow || value > UINT32_MAX;
    ++r.at;
  }
  const auto digits = static_cast<size_t>(r.at - start);
  if (digits == 0) return r.failShown("No digits after \".\" .");
  if (overflow || value > 999999999)
    return r.failShown("Fractional part of seconds should be less 1000000000.");
  // Leading zeros get past the value check: "0000000001" has the value 1 but ten digits, so the
  // length needs a check of its own.
  if (digits > 9) return r.failShown("Fractional part of seconds is too long.");
  // Each missing digit is a factor of ten: ".05" has two digits and the value 5, and seven steps
  // make it 50000000 nanoseconds.
  for (size_t i = digits; i < 9; ++i) value *= 10;
  nanosecs = static_cast<uint32_t>(value);
  return true;
}

bool readDuration(Reader& r, DurationParts& p) {
  // The whole text is searched before any rule is applied, so a NUL is reported even when an
  // earlier part breaks the grammar too.
  for (const char16_t* c = r.at; c != r.end; ++c)
    if (*c == 0) return r.failShown("NULL character in duration string.");
  p.negative = r.take(u'-');
  if (p.negative && r.more() && *r.at == u'-') return r.failShown("Leading \"--\"");
  if (!r.take(u'P')) return r.fail("Duration must begin with 'P'.");
  static const char16_t kDateUnits[] = {u'Y', u'M', u'D'};
  static const char16_t kTimeUnits[] = {u'H', u'M', u'S'};
  bool any = false;
  // The index of the first unit still allowed. It only grows, which enforces both order and
  // uniqueness: in "P1M1Y" the month moves it to 2, the year is then not found, and the text is
  // refused.
  size_t next = 0;
  while (r.more() && *r.at != u'T') {
    uint32_t value = 0, digits = 0;
    if (!r.number(value, digits)) return r.fail("Expected a number.");
    while (next < 3 && (!r.more() || *r.at != kDateUnits[next])) ++next;
    if (next == 3 || !r.take(kDateUnits[next])) return r.fail("Invalid date component.");
    p.count[next++] = value;
    any = true;
  }
  if (r.take(u'T')) {
    // A 'T' promises at least one time component, so "P1DT" is refused here.
    if (!r.more()) return r.fail("No time component after 'T'.");
    next = 0;
    while (r.more()) {
      uint32_t value = 0, digits = 0;
      if (!r.number(value, digits)) return r.fail("Expected a number.");
      if (r.take(u'.')) {
        // The seconds come last and once.
        if (next == 3) return r.fail("Invalid time component.");
        uint32_t fraction = 0;
        if (!readFraction(r, fraction)) return false;
        if (!r.take(u'S')) return r.fail("A fraction belongs to the seconds.");
        p.count[5] = value;
        p.nanosecs = fraction;
        any = true;
        // Marks all time units as used, so nothing may follow the fractional seconds: "PT1.5S2H"
        // fails at the 'H'.
        next = 3;
        continue;
      }
      while (next < 3 && (!r.more() || *r.at != kTimeUnits[next])) ++next;
      if (next == 3 || !r.take(kTimeUnits[next])) return r.fail("Invalid time component.");
      // The time units start at index 3, so minutes, with next at 1, go to count[4].
      p.count[3 + next++] = value;
      any = true;
    }
  }
  if (r.more()) return r.fail("Unexpected characters.");
  // Catches a bare "P" or "-P", which breaks none of the rules above.
  if (!any) return r.fail("Duration has no component.");
  return true;
}

// Sets the reader's failure as the outer message of the given code.
void failText(VobRc& rc, uint32_t code, const char* format, const VobUniString& text,
              const std::string& inner) {
  zemDcSetRcBuilt(rc, code, [&] {
    return VobInsert::subst(format, VobUniInsert(zemDcShownText(text)), VobTextInsert(inner));
  });
}

// Counts the digits and not the value, so "5" and "005" are both refused while "05" passes. On
// failure the cursor returns to where it was.
bool twoDigits(Reader& r, uint32_t& value) {
  uint32_t digits = 0;
  const char16_t* start = r.at;
  if (!r.number(value, digits) || digits != 2) {
    r.at = start;
    return r.fail("Expected two digits.");
  }
  return true;
}

}  // namespace

ZemDcRef<ZemDcDuration> ZemDcDuration::fromString(VobRc& rc, const VobFastHeapRef& heap,
                                                  const VobUniString& text, uint32_t) {
  static const char* kFormat = "String \"%s\" contains invalid duration. %s";
  Reader r{text.begin(), text.end()};
  DurationParts p;
  if (!readDuration(r, p)) {
    // Only a reason set by failShown reaches the message. For the other failures the second insert
    // is empty.
    failText(rc, ZEMRC_INVALID_DURATION, kFormat, text, r.shown ? r.failure : "");
    return ZemDcRef<ZemDcDuration>();
  }
  // The constructor reports into a return code of its own, so that its message can be wrapped
  // together with the source text before it reaches the caller.
  VobRc inner;
  ZemDcRef<ZemDcDuration> made =
      zemDcCreate<ZemDcDuration>(heap, inner, p.negative, p.count[0], p.count[1], p.count[2],
                                 p.count[3], p.count[4], p.count[5], p.nanosecs, false);
  if (inner.isError()) {
    failText(rc, ZEMRC_INVALID_DURATION, kFormat, text, inner.getMsg());
    return ZemDcRef<ZemDcDuration>();
  }
  return made;
}

ZemDcRef<ZemDcTimeZone> ZemDcTimeZone::fromString(VobRc& rc, const VobFastHeapRef& heap,
                                                  const VobUniString& text, uint32_t) {
  static const char* kFormat = "String \"%s\" contains invalid timezone. %s";
  Reader r{text.begin(), text.end()};
  VobRc inner;
  ZemDcRef<ZemDcTimeZone> made;
  // An empty text is not an error but stands for the unknown time zone.
  if (!r.more()) {
    made = getUnknown();
  } else if (r.take(u'Z')) {
    made = zemDcCreate<ZemDcTimeZone>(heap, inner, UTC, false);
  } else if (*r.at == u'+' || *r.at == u'-' || (*r.at >= u'0' && *r.at <= u'9')) {
    // The sign is optional, and "05:00" is read like "+05:00".
    Type type = POS;
    if (*r.at == u'+' || *r.at == u'-') type = *r.at++ == u'+' ? POS : NEG;
    uint32_t hours = 0, minutes = 0;
    // The steps run from left to right and stop at the first failure. fail returns false, so a
    // missing ':' ends the chain with its reason set.
    if (twoDigits(r, hours) && (r.take(u':') || r.fail("Expected ':'.")) && twoDigits(r, minutes))
      made = zemDcCreate<ZemDcTimeZone>(heap, inner, type, hours, minutes, false);
  } else {
    r.fail("Expected 'Z', '+' or '-'.");
  }
  // A zone that was read correctly is dropped again when text is left over, as in "Z1".
  if (made && r.more()) {
    made = ZemDcRef<ZemDcTimeZone>();
    r.fail("Unexpected characters.");
  }
  if (!made || inner.isError()) {
    // An error from the constructor takes precedence over the reader's own reason.
    failText(rc, ZEMRC_INVALID_TIMEZONE, kFormat, text,
             inner.isError() ? inner.getMsg() : (r.failure ? r.failure : ""));
    return ZemDcRef<ZemDcTimeZone>();
  }
  return made;
}
