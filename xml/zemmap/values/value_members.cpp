#include "values/value_members.h"

#include <cstdint>

#include "builtins/routine_args.h"
#include "vobutil/insert.h"
#include "zemdata/array.h"
#include "zemdata/binary_value.h"
#include "zemdata/date_time.h"
#include "zemdata/duration.h"
#include "zemdata/number_values.h"
#include "zemdata/string_value.h"
#include "zemdata/xml_name.h"
#include "zemutil/return_codes.h"

namespace {
// The end of a slice when none is given.
constexpr int32_t kToTheEnd = 2147483647;
constexpr uint32_t kAllUnits = 0xFFFFFFFFu;

ZemDcObjectRef newString(const VobUniString& text) {
  return zemDcCreate<ZemDcString>(VobFastHeapRef(), text);
}
ZemDcObjectRef newUInt32(uint32_t value) {
  return zemDcCreate<ZemDcUInt32>(VobFastHeapRef(), value);
}
ZemDcObjectRef newDouble(double value) { return zemDcCreate<ZemDcDouble>(VobFastHeapRef(), value); }

int32_t sliceEnd(int32_t count, ZemDcObjectRef* args) {
  return count > 2 ? zemMpArg<ZemDcInt32>(args, 2).get() : kToTheEnd;
}
uint32_t uint32Arg(ZemDcObjectRef* args, int32_t index) {
  return zemMpArg<ZemDcUInt32>(args, index).get();
}
const ZemDcDuration& duration(ZemDcObjectRef* args) { return zemMpArg<ZemDcDuration>(args, 0); }
const ZemDcGBase& dateOrTime(ZemDcObjectRef* args) { return zemMpArg<ZemDcGBase>(args, 0); }
const ZemDcXmlName& qName(ZemDcObjectRef* args) {
  return zemMpArg<ZemDcXmlQName>(args, 0).getXmlName();
}
}  // namespace

namespace ZemMpValueMembers {

void stringSubstr(ZemDcObjectRef& result, VobRc& rc, int32_t count, ZemDcObjectRef* args) {
  const uint32_t units = count > 2 ? uint32Arg(args, 2) : kAllUnits;
  result = zemMpArg<ZemDcString>(args, 0).substr(rc, uint32Arg(args, 1), units);
}

void stringSlice(ZemDcObjectRef& result, VobRc&, int32_t count, ZemDcObjectRef* args) {
  result = zemMpArg<ZemDcString>(args, 0).slice(zemMpArg<ZemDcInt32>(args, 1).get(),
                                                sliceEnd(count, args));
}

void stringLen(ZemDcObjectRef& result, VobRc&, int32_t, ZemDcObjectRef* args) {
  result = newUInt32(zemMpArg<ZemDcString>(args, 0).getString().length());
}

void stringAt(ZemDcObjectRef& result, VobRc& rc, int32_t, ZemDcObjectRef* args) {
  // The position is signed there: above 2147483647 it is negative and fails.
  result = zemMpArg<ZemDcString>(args, 0).at(rc, static_cast<int32_t>(uint32Arg(args, 1)));
}

void binarySlice(ZemDcObjectRef& result, VobRc&, int32_t count, ZemDcObjectRef* args) {
  result = zemMpArg<ZemDcBinary>(args, 0).slice(zemMpArg<ZemDcInt32>(args, 1).get(),
                                                sliceEnd(count, args));
}

void binaryLen(ZemDcObjectRef& result, VobRc&, int32_t, ZemDcObjectRef* args) {
  result = newUInt32(zemMpArg<ZemDcBinary>(args, 0).getDataLen());
}

void binaryAt(ZemDcObjectRef& result, VobRc& rc, int32_t, ZemDcObjectRef* args) {
  result = zemMpArg<ZemDcBinary>(args, 0).at(rc, uint32Arg(args, 1));
}

void durationSign(ZemDcObjectRef& result, VobRc&, int32_t, ZemDcObjectRef* args) {
  const ZemDcDuration& value = duration(args);
  result = newString(VobUniString(value.isZero() ? u"" : value.isNegative() ? u"-" : u"+"));
}

void durationYears(ZemDcObjectRef& result, VobRc&, int32_t, ZemDcObjectRef* args) {
  result = newUInt32(duration(args).getYears());
}
void durationMonths(ZemDcObjectRef& result, VobRc&, int32_t, ZemDcObjectRef* args) {
  result = newUInt32(duration(args).getMonths());
}
void durationDays(ZemDcObjectRef& result, VobRc&, int32_t, ZemDcObjectRef* args) {
  result = newUInt32(duration(args).getDays());
}
void durationHours(ZemDcObjectRef& result, VobRc&, int32_t, ZemDcObjectRef* args) {
  result = newUInt32(duration(args).getHours());
}
void durationMinutes(ZemDcObjectRef& result, VobRc&, int32_t, ZemDcObjectRef* args) {
  result = newUInt32(duration(args).getMinutes());
}
void durationSeconds(ZemDcObjectRef& result, VobRc&, int32_t, ZemDcObjectRef* args) {
  const ZemDcDuration& value = duration(args);
  result = newDouble(value.getSeconds() + value.getNanosecs() * 0.000000001);
}

void timeZoneType(ZemDcObjectRef& result, VobRc&, int32_t, ZemDcObjectRef* args) {
  switch (zemMpArg<ZemDcTimeZone>(args, 0).getType()) {
    case ZemDcTimeZone::UTC:
      result = newString(VobUniString(u"UTC"));
      return;
    case ZemDcTimeZone::UNKNOWN:
      result = newString(VobUniString(u"UNKNOWN"));
      return;
    default:
      result = newString(VobUniString(u"HH_MM"));
  }
}

void timeZoneOf(ZemDcObjectRef& result, VobRc&, int32_t, ZemDcObjectRef* args) {
  // The value's own zone object, null when it holds none.
  result = dateOrTime(args).getTimeZone();
}

void year(ZemDcObjectRef& result, VobRc&, int32_t, ZemDcObjectRef* args) {
  result = zemDcCreate<ZemDcInt32>(VobFastHeapRef(), dateOrTime(args).getYear());
}
void month(ZemDcObjectRef& result, VobRc&, int32_t, ZemDcObjectRef* args) {
  result = newUInt32(dateOrTime(args).getMonth());
}
void day(ZemDcObjectRef& result, VobRc&, int32_t, ZemDcObjectRef* args) {
  result = newUInt32(dateOrTime(args).getDay());
}
void hour(ZemDcObjectRef& result, VobRc&, int32_t, ZemDcObjectRef* args) {
  result = newUInt32(dateOrTime(args).getHour());
}
void minute(ZemDcObjectRef& result, VobRc&, int32_t, ZemDcObjectRef* args) {
  result = newUInt32(dateOrTime(args).getMinute());
}
void second(ZemDcObjectRef& result, VobRc&, int32_t, ZemDcObjectRef* args) {
  const ZemDcGBase& value = dateOrTime(args);
  result = newDouble(value.getSecond() + value.getNanosec() * 0.000000001);
}

void nsUri(ZemDcObjectRef& result, VobRc&, int32_t, ZemDcObjectRef* args) {
  result = newString(qName(args).getUri().get());
}
void localPart(ZemDcObjectRef& result, VobRc&, int32_t, ZemDcObjectRef* args) {
  result = newString(qName(args).getLocalPart());
}
void nsPrefix(ZemDcObjectRef& result, VobRc&, int32_t, ZemDcObjectRef* args) {
  result = newString(qName(args).getPrefix());
}
void name(ZemDcObjectRef& result, VobRc&, int32_t, ZemDcObjectRef* args) {
  result = newString(qName(args).getName());
}

void arrayLen(ZemDcObjectRef& result, VobRc&, int32_t, ZemDcObjectRef* args) {
  result = newUInt32(zemMpArg<ZemDcArray>(args, 0).getLen());
}

void arrayAt(ZemDcObjectRef& result, VobRc& rc, int32_t, ZemDcObjectRef* args) {
  ZemDcArray& array = zemMpArg<ZemDcArray>(args, 0);
  const uint32_t index = uint32Arg(args, 1);
  if (index >= array.getLen()) {
    rc.setRc(ZEMRC_INVALID_MAP, VobInsert::subst("Array index out of bounds: %s.",
                                                 VobIntInsert(static_cast<int64_t>(index))));
    return;
  }
  result = array.getAt(rc, index, 0);
  if (rc.isError()) result = ZemDcObjectRef();
}

void arraySlice(ZemDcObjectRef& result, VobRc& rc, int32_t count, ZemDcObjectRef* args) {
  ZemDcRef<ZemDcArray> slice = zemMpArg<ZemDcArray>(args, 0).slice(
      rc, zemMpArg<ZemDcInt32>(args, 1).get(), sliceEnd(count, args));
  if (rc.isOk()) result = slice;
}

}  // namespace ZemMpValueMembers
