/*
 * Collects date and time parts one at a time and builds a typed value from them, or takes a value
 * apart again. A part is -1 until it is set, and slot 0 of the same array is the error flag, so
 * one refused part spoils the whole collection. To read a text, the parts are set first and
 * createValue then checks and builds; to write one, fromValue fills the parts and get hands them
 * out.
 */
#include "zemdata/date_time.h"
#include "zempatt/datetime_format.h"

namespace {

constexpr int32_t kNoError = -1;

void fail(VobRc& rc, const std::string& message) { rc.setRc(-1, message); }

}  // namespace

const char* ZemDateTimeComponents::kindName(int32_t kind) {
  static const char* const names[] = {"Delimiter", "Year",    "Month",   "Day",
                                      "Hours",     "Minutes", "Seconds", "Milliseconds"};
  return kind >= 0 && kind <= MILLISECONDS ? names[kind] : "";
}

// A part can be set once. A second value for it, or a kind outside year to milliseconds, raises
// the flag in slot 0, so isValid fails later even if the caller ignores the result.
bool ZemDateTimeComponents::set(int32_t kind, int32_t value) {
  if (kind >= YEAR && kind <= MILLISECONDS && parts_[kind] == -1) {
    parts_[kind] = value;
    return true;
  }
  parts_[0] = 1;
  return false;
}

int32_t ZemDateTimeComponents::get(int32_t kind) const {
  return kind >= YEAR && kind <= MILLISECONDS ? parts_[kind] : -1;
}

// Changes the parts as well as checking them: when hours are present, missing minutes, seconds and
// milliseconds become 0. createValue relies on this before it converts them to unsigned.
bool ZemDateTimeComponents::isValid() {
  if (parts_[0] != kNoError) return false;
  const int dateParts = (parts_[YEAR] != -1) + (parts_[MONTH] != -1) + (parts_[DAY] != -1);
  // Year, month and day come together or not at all.
  if (dateParts == 1 || dateParts == 2) return false;
  const bool h = parts_[HOURS] != -1, m = parts_[MINUTES] != -1, s = parts_[SECONDS] != -1,
             ms = parts_[MILLISECONDS] != -1;
  if (!h && !m && !s && !ms) return dateParts == 3;
  // The time parts present must be a leading run of hours, minutes,
  // seconds, milliseconds.
  if (!h || (s && !m) || (ms && !s)) return false;
  for (int32_t kind = MINUTES; kind <= MILLISECONDS; ++kind)
    if (parts_[kind] == -1) parts_[kind] = 0;
  return true;
}

ZemDcRef<ZemDcValue> ZemDateTimeComponents::createValue(VobRc& rc) {
  if (!isValid()) {
    fail(rc, "Wrong date/time value.");
    return {};
  }
  const bool date = parts_[YEAR] != -1;
  const bool time = parts_[HOURS] != -1;
  ZemDcGComponents components;
  VobRc check;
  if (time) {
    // At most three digits are read for milliseconds, and 999 gives 999000000, which fits into 32
    // bits.
    const auto nanos = static_cast<uint32_t>(parts_[MILLISECONDS]) * 1000000u;
    ZemDcGBase::validateTime(check, static_cast<uint32_t>(parts_[HOURS]),
                             static_cast<uint32_t>(parts_[MINUTES]),
                             static_cast<uint32_t>(parts_[SECONDS]), nanos);
    components.setTime(static_cast<uint32_t>(parts_[HOURS]), static_cast<uint32_t>(parts_[MINUTES]),
                       static_cast<uint32_t>(parts_[SECONDS]), nanos);
  }
  // The date is checked only if the time passed, so the first error is the one reported.
  if (date && check.isOk()) {
    ZemDcGBase::validateDate(check, parts_[YEAR], static_cast<uint32_t>(parts_[MONTH]),
                             static_cast<uint32_t>(parts_[DAY]));
    components.setDate(parts_[YEAR], static_cast<uint32_t>(parts_[MONTH]),
                       static_cast<uint32_t>(parts_[DAY]));
  }
  if (check.isError()) {
    fail(rc, check.getMsg() ? check.getMsg() : "Wrong date/time value.");
    return {};
  }
  const ZemDcTypeId id = date && time ? ZEMDC_DATETIME : date ? ZEMDC_DATE : ZEMDC_TIME;
  const ZemDcObjectRef made =
      zemDcCreateDateTime(VobFastHeapRef(), components, ZemDcTimeZone::getUnknown(), id);
  return ZemDcRef<ZemDcValue>(made ? static_cast<ZemDcValue*>(made->cast(ZEMDC_VALUE)) : nullptr);
}

bool ZemDateTimeComponents::fromValue(VobRc& rc, const ZemDcValue& value) {
  auto& object = const_cast<ZemDcValue&>(value);
  const auto* g = static_cast<const ZemDcGBase*>(object.cast(ZEMDC_GBASE));
  const ZemDcTypeId id = value.getClassId();
  const bool date = id == ZEMDC_DATE || id == ZEMDC_DATETIME;
  const bool time = id == ZEMDC_TIME || id == ZEMDC_DATETIME;
  if (!g || (!date && !time)) return false;
  if (date) {
    // Sets rc, which lets the caller tell this failure from an unsupported type, where false is
    // returned with rc untouched.
    if (g->getYear() < 0) {
      fail(rc, "Negaitive year is not supported.");
      return false;
    }
    set(YEAR, g->getYear());
    set(MONTH, static_cast<int32_t>(g->getMonth()));
    set(DAY, static_cast<int32_t>(g->getDay()));
  }
  // Anything finer than a millisecond is cut off, not rounded: 1999999 nanoseconds give 1.
  if (time) {
    set(HOURS, static_cast<int32_t>(g->getHour()));
    set(MINUTES, static_cast<int32_t>(g->getMinute()));
    set(SECONDS, static_cast<int32_t>(g->getSecond()));
    set(MILLISECONDS, static_cast<int32_t>(g->getNanosec() / 1000000u));
  }
  return true;
}
