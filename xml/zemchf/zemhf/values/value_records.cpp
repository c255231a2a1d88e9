#include "values/value_records.h"

#include <string>

#include "core/helper_trace.h"
#include "core/raise.h"
#include "records/opt_checks.h"
#include "zemutil/return_codes.h"

RAS1_DEFINE_UNIT("ZEM");

namespace zemhf {
namespace {

constexpr const char* kEmptyText = "";

// Which members carry the value, by status.
constexpr unsigned kYear = 1, kMonth = 2, kDay = 4, kTime = 8;
constexpr unsigned kStatusParts[] = {0,                      // NONE
                                     kYear | kMonth | kDay,  // DATE
                                     kTime,                  // TIME
                                     kYear | kMonth | kDay | kTime,
                                     kYear,           // GYEAR
                                     kYear | kMonth,  // GYEARMONTH
                                     kMonth | kDay,   // GMONTHDAY
                                     kDay,            // GDAY
                                     kMonth};         // GMONTH

bool microseconds(const ZEMFLDOPT* opt) { return hasFlag(opt, ZEMFLDOPT_MICROSECONDS); }

// A text part of a name record: -1 reads up to the NUL; the pointer has
// been checked against the length.
ZemStr namePart(const char* text, int32_t length) {
  if (!text) return ZemStr();
  return ZemStr(text, length == -1 ? ZemStr::MEASURE : static_cast<unsigned int>(length),
                ZemStr::NATIVE);
}

}  // namespace

const char* keepNative(ZemCFieldContainer& keeper, const ZemStr& text, uint32_t& length) {
  length = text.getNativeLen();
  if (length == 0) return kEmptyText;
  return keeper.addString(std::string(text.getNative(), length)).c_str();
}

const ZEMUCHAR* keepUtf16(ZemCFieldContainer& keeper, const ZemStr& text, uint32_t& length) {
  length = text.getUtf16Len();
  if (length == 0) return u"";
  return keeper.addUnicode(std::u16string(text.getUtf16(), length)).c_str();
}

void zemMhClass2Struct(const ZemDateEx& value, ZEMDATE& record, const ZEMFLDOPT* opt) {
  ZEMHF_HELPER_TRACE;
  record.Status = static_cast<uint32_t>(value.getStatus());
  record.Year = record.Month = record.Day = 0;
  record.Hours = record.Minutes = record.Seconds = record.Milliseconds = 0;
  if (record.Version >= 2) {
    const ZemTimeZone& zone = value.getTimeZone();
    record.TimeZoneType = static_cast<uint32_t>(zone.getType());
    record.TimeZoneHours = zone.getHours();
    record.TimeZoneMinutes = zone.getMinutes();
  }
  const unsigned parts = record.Status <= ZEMDATE_GMONTH ? kStatusParts[record.Status] : 0;
  if (parts & kYear) record.Year = value.getYear();
  if (parts & kMonth) record.Month = value.getMonth();
  if (parts & kDay) record.Day = value.getDay();
  if (parts & kTime) {
    record.Hours = value.getHours();
    record.Minutes = value.getMinutes();
    record.Seconds = value.getSeconds();
    record.Milliseconds = microseconds(opt) ? value.getMicroseconds() : value.getMilliseconds();
  }
}

void zemMhStruct2Class(const ZEMDATE& record, ZemDateEx& value, const ZEMFLDOPT* opt) {
  ZEMHF_HELPER_TRACE;
  value = ZemDateEx();
  bool timed = false;
  switch (record.Status) {
    case ZEMDATE_NONE:
      return;
    case ZEMDATE_DATE:
      value.setDate(record.Year, record.Month, record.Day);
      break;
    case ZEMDATE_TIME:
      value.setTime(record.Hours, record.Minutes, record.Seconds, 0);
      timed = true;
      break;
    case ZEMDATE_DATETIME:
      value.set(record.Year, record.Month, record.Day, record.Hours, record.Minutes, record.Seconds,
                0);
      timed = true;
      break;
    case ZEMDATE_GYEAR:
      value.setYear(record.Year);
      value.setStatus(ZemDateEx::GYEAR);
      break;
    case ZEMDATE_GYEARMONTH:
      value.setYear(record.Year);
      value.setMonth(record.Month);
      value.setStatus(ZemDateEx::GYEARMONTH);
      break;
    case ZEMDATE_GMONTHDAY:
      value.setMonth(record.Month);
      value.setDay(record.Day);
      value.setStatus(ZemDateEx::GMONTHDAY);
      break;
    case ZEMDATE_GDAY:
      value.setDay(record.Day);
      value.setStatus(ZemDateEx::GDAY);
      break;
    case ZEMDATE_GMONTH:
      value.setMonth(record.Month);
      value.setStatus(ZemDateEx::GMONTH);
      break;
    default:
      raise(ZEMRC_INVALID_DATETIME, "The ZEMDATE structure has an invalid Status value.",
            "zemMhStruct2Class", __LINE__);
  }
  if (record.Version < 2) return;
  if (timed && record.Milliseconds != 0) {
    if (microseconds(opt))
      value.setMicroseconds(record.Milliseconds);
    else
      value.setMilliseconds(record.Milliseconds);
  }
  ZemTimeZone& zone = value.getTimeZone();
  zone.setHours(record.TimeZoneHours);
  zone.setMinutes(record.TimeZoneMinutes);
  zone.setType(static_cast<ZemTimeZone::Type>(record.TimeZoneType));
}

void zemMhClass2Struct(const ZemQName& value, ZEMQNAME& record, ZemCFieldContainer& keeper) {
  ZEMHF_HELPER_TRACE;
  uint32_t length = 0;
  record.LocalPart = keepNative(keeper, value.getLocalPart(), length);
  record.LocalPartLen = static_cast<int32_t>(length);
  record.NsPrefix = keepNative(keeper, value.getNsPrefix(), length);
  record.NsPrefixLen = static_cast<int32_t>(length);
  record.NsUri = keepNative(keeper, value.getNsUri(), length);
  record.NsUriLen = static_cast<int32_t>(length);
  record.Name = keepNative(keeper, value.getName(), length);
  record.NameLen = static_cast<int32_t>(length);
}

void zemMhStruct2Class(const ZEMQNAME& record, ZemQName& value) {
  ZEMHF_HELPER_TRACE;
  static constexpr const char* function = "zemMhStruct2Class";
  const struct {
    const char* text;
    int32_t length;
  } parts[] = {{record.Name, record.NameLen},
               {record.NsUri, record.NsUriLen},
               {record.NsPrefix, record.NsPrefixLen},
               {record.LocalPart, record.LocalPartLen}};
  for (const auto& part : parts)
    if (part.length < -1)
      raise(ZEMRC_INVALID_QNAME, "Invalid string length of " + std::to_string(part.length),
            function, __LINE__);
  for (const auto& part : parts)
    if (part.length > 0 && !part.text)
      raise(ZEMRC_INVALID_QNAME, "Non-zero length specified for null string pointer.", function,
            __LINE__);
  const ZemStr name = namePart(record.Name, record.NameLen);
  const ZemStr uri = namePart(record.NsUri, record.NsUriLen);
  const ZemStr prefix = namePart(record.NsPrefix, record.NsPrefixLen);
  const ZemStr localPart = namePart(record.LocalPart, record.LocalPartLen);
  if ((name.isEmpty() && localPart.isEmpty()) ||
      (!name.isEmpty() && (!localPart.isEmpty() || !prefix.isEmpty())))
    raise(ZEMRC_INVALID_QNAME, "Either a name or a local part and a prefix should be specified.",
          function, __LINE__);
  value = ZemQName();
  if (!localPart.isEmpty()) {
    value.setLocalPart(localPart);
    value.setNsPrefix(prefix);
  } else {
    value.setName(name);
  }
  value.setNsUri(uri);
}

void zemMhClass2Struct(const ZemDuration& value, ZEMDURATION& record, const ZEMFLDOPT* opt) {
  ZEMHF_HELPER_TRACE;
  record.Years = value.getYears();
  record.Months = value.getMonths();
  record.Days = value.getDays();
  record.Hours = value.getHours();
  record.Minutes = value.getMinutes();
  record.Seconds = value.getSeconds();
  record.Negative = value.isNegative() ? 1 : 0;
  record.Milliseconds = microseconds(opt) ? value.getMicroseconds() : value.getMilliseconds();
}

void zemMhStruct2Class(const ZEMDURATION& record, ZemDuration& value, const ZEMFLDOPT* opt) {
  ZEMHF_HELPER_TRACE;
  value = ZemDuration();
  value.setYears(record.Years);
  value.setMonths(record.Months);
  value.setDays(record.Days);
  value.setHours(record.Hours);
  value.setMinutes(record.Minutes);
  value.setSeconds(record.Seconds);
  value.setNegative(record.Negative != 0);
  if (microseconds(opt))
    value.setMicroseconds(record.Milliseconds);
  else
    value.setMilliseconds(record.Milliseconds);
}

}  // namespace zemhf
