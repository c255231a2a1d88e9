#include "values/state_codecs.h"

#include "frame/text.h"
#include "values/code_page_name.h"
#include "zemxhf.h"

namespace zemxhf {

namespace {

void putInt(VARIANT& e, int32_t value) { e.intVal = value; }
void putUint(VARIANT& e, uint32_t value) { e.uintVal = value; }

}  // namespace

const IID& DateState::iid() { return IID_IZemDate; }

void DateState::store(const Value& date, VARIANT* e) {
  putInt(e[0], date.getYear());
  putInt(e[1], date.getMonth());
  putInt(e[2], date.getDay());
  putInt(e[3], date.getHours());
  putInt(e[4], date.getMinutes());
  putInt(e[5], date.getSeconds());
  putInt(e[6], date.getMicroseconds() / 1000);
  putInt(e[7], date.getMicroseconds());
  putInt(e[8], date.getStatus());
  putUint(e[9], date.getTimeZone().getHours());
  putUint(e[10], date.getTimeZone().getMinutes());
  putInt(e[11], date.getTimeZone().getType());
}

bool DateState::load(Value& date, const VARIANT* e) {
  date.setYear(e[0].intVal);
  date.setMonth(e[1].intVal);
  date.setDay(e[2].intVal);
  date.setHours(e[3].intVal);
  date.setMinutes(e[4].intVal);
  date.setSeconds(e[5].intVal);
  // The whole fraction (element 7) wins over the milliseconds.
  date.setMicroseconds(e[7].intVal);
  date.setStatus(static_cast<ZemDateEx::Status>(e[8].intVal));
  ZemTimeZone zone(static_cast<ZemTimeZone::Type>(e[11].intVal), e[9].uintVal, e[10].uintVal);
  date.setTimeZone(zone);
  return true;
}

const IID& TimeZoneState::iid() { return IID_IZemTimeZone; }

void TimeZoneState::store(const Value& zone, VARIANT* e) {
  putUint(e[0], zone.getHours());
  putUint(e[1], zone.getMinutes());
  putInt(e[2], zone.getType());
}

bool TimeZoneState::load(Value& zone, const VARIANT* e) {
  zone.setHours(e[0].uintVal);
  zone.setMinutes(e[1].uintVal);
  zone.setType(static_cast<ZemTimeZone::Type>(e[2].intVal));
  return true;
}

const IID& EncodingState::iid() { return IID_IZemEncoding; }

void EncodingState::store(const Value& encoding, VARIANT* e) {
  putInt(e[0], encoding.getByteOrder());
  e[1].bstrVal = newBstrFromAnsi(encoding.getCodePage());
}

bool EncodingState::load(Value& encoding, const VARIANT* e) {
  encoding.setByteOrder(static_cast<ZemEncoding::ByteOrder>(e[0].intVal));
  return setCodePageName(encoding, e[1].bstrVal);
}

const IID& QNameState::iid() { return IID_IZemQName; }

void QNameState::store(const Value& name, VARIANT* e) {
  e[0].bstrVal = newBstr(name.getName());
  e[1].bstrVal = newBstr(name.getNsUri());
}

bool QNameState::load(Value& name, const VARIANT* e) {
  name.setName(zemStrOf(e[0].bstrVal));
  name.setNsUri(zemStrOf(e[1].bstrVal));
  return true;
}

const IID& DurationState::iid() { return IID_IZemDuration; }

void DurationState::store(const Value& d, VARIANT* e) {
  const uint32_t parts[] = {d.getYears(),        d.getMonths(),      d.getDays(),
                            d.getHours(),        d.getMinutes(),     d.getSeconds(),
                            d.getMilliseconds(), d.getMicroseconds()};
  for (int i = 0; i < 8; ++i) putUint(e[i], parts[i]);
  e[8].boolVal = d.isNegative() ? VARIANT_TRUE : VARIANT_FALSE;
}

bool DurationState::load(Value& d, const VARIANT* e) {
  d.setYears(e[0].uintVal);
  d.setMonths(e[1].uintVal);
  d.setDays(e[2].uintVal);
  d.setHours(e[3].uintVal);
  d.setMinutes(e[4].uintVal);
  d.setSeconds(e[5].uintVal);
  d.setMilliseconds(e[6].uintVal);
  d.setMicroseconds(e[7].uintVal);
  // Negative only for exactly VARIANT_TRUE.
  d.setNegative(e[8].boolVal == VARIANT_TRUE);
  return true;
}

}  // namespace zemxhf
