/*
 * Converts a date value between its parts, an Automation DATE and XML Schema text. Full dates,
 * times and date-times go through the platform's SYSTEMTIME conversions, while partial kinds such
 * as a year alone are built as value-layer objects and formatted as text. Parsing runs the other
 * way: the value layer reads the text, and the kind of object it returns decides which parts are
 * written and which status is set. Errors of the value layer collect in a VobRc, which is checked
 * after each step that can fill it.
 */
#include "values/automation_date.h"

#include "com/date.h"
#include "frame/error_codes.h"
#include "vobutil/rc.h"
#include "vobutil/uni_string.h"
#include "zemdata/date_time.h"
#include "zemdata/options.h"
#include "zemdata/type_table.h"

namespace zemxhf {

namespace {

// SYSTEMTIME fields are unsigned 16-bit, so the low 16 bits are taken: 2024 stays 2024, -1 becomes
// 65535.
WORD part16(int value) { return static_cast<WORD>(value); }

// getMsg may give null, and a std::string must not be built from a null pointer.
std::string messageOf(const VobRc& rc) { return rc.getMsg() ? rc.getMsg() : ""; }

// An unknown zone uses the value layer's own unknown object and leaves rc alone. Any other type is
// cast by number, so the two Type enums must keep matching values. A refusal is reported in rc.
ZemDcRef<ZemDcTimeZone> zoneOf(VobRc& rc, const ZemTimeZone& zone) {
  if (zone.getType() == ZemTimeZone::UNKNOWN) return ZemDcTimeZone::getUnknown();
  return zemDcCreate<ZemDcTimeZone>(VobFastHeapRef(), rc,
                                    static_cast<ZemDcTimeZone::Type>(zone.getType()),
                                    zone.getHours(), zone.getMinutes(), false);
}

// Builds the object for a partial status from just the parts that status names. Any other status
// gives a null reference with no error in rc, which partialText tells apart from refused parts.
ZemDcRef<ZemDcGBase> partialValue(VobRc& rc, const ZemDateEx& date,
                                  const ZemDcRef<ZemDcTimeZone>& zone) {
  const VobFastHeapRef heap;
  const auto u = [](int part) { return static_cast<uint32_t>(part); };
  switch (date.getStatus()) {
    case ZemDateEx::GYEAR:
      return zemDcCreate<ZemDcGYear>(heap, rc, date.getYear(), zone, false);
    case ZemDateEx::GYEARMONTH:
      return zemDcCreate<ZemDcGYearMonth>(heap, rc, date.getYear(), u(date.getMonth()), zone,
                                          false);
    case ZemDateEx::GMONTH:
      return zemDcCreate<ZemDcGMonth>(heap, rc, u(date.getMonth()), zone, false);
    case ZemDateEx::GDAY:
      return zemDcCreate<ZemDcGDay>(heap, rc, u(date.getDay()), zone, false);
    case ZemDateEx::GMONTHDAY:
      return zemDcCreate<ZemDcGMonthDay>(heap, rc, u(date.getMonth()), u(date.getDay()), zone,
                                         false);
    default:
      return ZemDcRef<ZemDcGBase>();
  }
}

}  // namespace

bool ZemAxDate::convert(const ZemDateEx& date, DATE* out) {
  // Day zero of an Automation DATE is 30 December 1899; the 0 before the 30 is the day of the
  // week. A time of 06:00 keeps this day and so becomes 0.25.
  SYSTEMTIME time{1899, 12, 0, 30, 0, 0, 0, 0};
  const ZemDateEx::Status status = date.getStatus();
  if (status != ZemDateEx::DATE && status != ZemDateEx::TIME && status != ZemDateEx::DATETIME)
    return false;
  if (status != ZemDateEx::TIME) {
    time.wYear = part16(date.getYear());
    time.wMonth = part16(date.getMonth());
    time.wDay = part16(date.getDay());
  }
  // A pure date skips this and stays at midnight, which makes its DATE a whole number.
  if (status != ZemDateEx::DATE) {
    time.wHour = part16(date.getHours());
    time.wMinute = part16(date.getMinutes());
    time.wSecond = part16(date.getSeconds());
    time.wMilliseconds = part16(date.getMilliseconds());
  }
  return SystemTimeToVariantTime(&time, out) != 0;
}

// All parts are set, so the result is a date-time even for a value below one: 0.25 becomes 30
// December 1899, 06:00. A refused value returns before the date is touched.
bool ZemAxDate::set(ZemDateEx& date, DATE value) {
  SYSTEMTIME time{};
  if (!VariantTimeToSystemTime(value, &time)) return false;
  date.set(time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond,
           time.wMilliseconds);
  return true;
}

HRESULT ZemAxDate::partialText(const ZemDateEx& date, VARIANT* out, std::string& why) {
  VobRc rc;
  const ZemDcRef<ZemDcTimeZone> zone = zoneOf(rc, date.getTimeZone());
  // The zone is checked before the parts are built, because both steps share rc: a zone error left
  // in it would be reported as an invalid date.
  if (rc.isError()) {
    why = messageOf(rc);
    return hresultOfCode(kInvalidTimeZone);
  }
  const ZemDcRef<ZemDcGBase> value = partialValue(rc, date, zone);
  if (rc.isError()) {
    why = messageOf(rc);
    return hresultOfCode(kInvalidDateTime);
  }
  // No error and no object means that the status was not a partial kind.
  if (!value) return E_UNEXPECTED;
  const VobUniString text = value->format(0, ZemDcGBase::FORMAT_TZ, 9);
  BSTR made = SysAllocStringLen(text.data(), text.length());
  // The string is allocated before *out is written, so running out of memory leaves *out as it
  // was. On success the caller owns the BSTR.
  if (!made) return E_OUTOFMEMORY;
  out->vt = VT_BSTR;
  out->bstrVal = made;
  return S_OK;
}

HRESULT ZemAxDate::parse(ZemDateEx& date, BSTR text, std::string& why) {
  VobRc rc;
  // A null BSTR is read as empty text. SysStringLen passes the true length, so a NUL inside does
  // not cut the text short.
  const VobUniString source(text ? text : u"", text ? SysStringLen(text) : 0u);
  const ZemDcRef<ZemDcGBase> value =
      ZemDcGBase::fromString(rc, VobFastHeapRef(), source, ZemDcOptions::MH_API);
  if (rc.isError() || !value) {
    why = messageOf(rc);
    return hresultOfCode(kConversionFailed);
  }
  const ZemDcTypeId id = value->getClassId();
  const auto is = [id](ZemDcTypeId kind) { return ZemDcType::canCast(id, kind); };
  const int y = value->getYear();
  const int mo = static_cast<int>(value->getMonth());
  const int d = static_cast<int>(value->getDay());
  // Nanoseconds are cut to microseconds, not rounded: 123456789 becomes 123456.
  const int micro = static_cast<int>(value->getNanosec() / 1000);
  if (is(ZEMDC_DATE)) {
    date.setDate(y, mo, d);
  } else if (is(ZEMDC_TIME) || is(ZEMDC_DATETIME)) {
    const int h = static_cast<int>(value->getHour());
    const int mi = static_cast<int>(value->getMinute());
    const int s = static_cast<int>(value->getSecond());
    if (is(ZEMDC_TIME))
      date.setTime(h, mi, s, 0);
    else
      date.set(y, mo, d, h, mi, s, 0);
    // setTime and set take whole milliseconds, so they get 0 and the full fraction follows here.
    // The order matters: ".250750" must be stored as 250750 after the call that passed 0.
    date.setMicroseconds(micro);
  } else if (is(ZEMDC_GYEAR)) {
    // Only the year is written here, and the status then marks it as the one part that counts. The
    // other partial kinds work the same way.
    date.setYear(y);
    date.setStatus(ZemDateEx::GYEAR);
  } else if (is(ZEMDC_GYEARMONTH)) {
    date.setYear(y);
    date.setMonth(mo);
    date.setStatus(ZemDateEx::GYEARMONTH);
  } else if (is(ZEMDC_GMONTH)) {
    date.setMonth(mo);
    date.setStatus(ZemDateEx::GMONTH);
  } else if (is(ZEMDC_GMONTHDAY)) {
    date.setMonth(mo);
    date.setDay(d);
    date.setStatus(ZemDateEx::GMONTHDAY);
  } else if (is(ZEMDC_GDAY)) {
    date.setDay(d);
    date.setStatus(ZemDateEx::GDAY);
  } else {
    // Reached before any setter has run, so the date is still unchanged.
    return E_UNEXPECTED;
  }
  return S_OK;
}

}  // namespace zemxhf
