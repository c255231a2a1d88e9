/*
 * Implements the date, time and time zone values, and the check made before a date is stored in a
 * field. ZemDateEx and ZemTimeZone each own one heap object from construction to destruction, so
 * it is used without a null test. Setters for a whole date or time also set the status, while
 * those for a single part leave it alone, so a caller who fills the parts one by one must call
 * setStatus too. ZemDate keeps its parts as direct members and resets itself before it takes a new
 * date or time.
 */
#include "zemphf/zem_date.h"

#include <limits>
#include <string>

#include "core/raise.h"
#include "core/trace.h"
#include "values/date_impl.h"

RAS1_DEFINE_UNIT("ZEM");

// The setters take any value, so a number cast to Status, such as 9, is first caught here, with
// 20210. The status is tested before the zone, so a date with both wrong reports the status.
void ZemMhDateImpl::check() const {
  ZEMPHF_TRACE("ZemMhDateImpl::check", << "this(" << static_cast<const void*>(this) << ") m_status("
                                       << static_cast<int>(status) << ") ");
  if (status < ZemDateEx::NONE || status > ZemDateEx::GMONTH)
    zemphf::raise(20210, "Invalid status of the date object " + std::to_string(status) + ".",
                  "ZemMhDateImpl::check", zemphf::UNIT_DATE, VobError::ERROR, __LINE__);
  // Held as an int so that a value outside the enumeration can be compared and printed.
  const int type = zone.getType();
  if (type < ZemTimeZone::UNKNOWN || type > ZemTimeZone::NEG)
    zemphf::raise(20216, "Unknown timezone type '" + std::to_string(type) + "' specified.",
                  "ZemMhDateImpl::check", zemphf::UNIT_DATE, VobError::ERROR, __LINE__);
}

// ZemTimeZone

ZemTimeZone::ZemTimeZone(Type type, unsigned int hours, unsigned int minutes)
    : impl_(new ZemMhTimeZoneImpl{type, hours, minutes}) {}
ZemTimeZone::ZemTimeZone(const ZemTimeZone& other) : impl_(new ZemMhTimeZoneImpl(*other.impl_)) {}
ZemTimeZone::~ZemTimeZone() { delete impl_; }
// Copies into the existing object, so a reference obtained from ZemDateEx::getTimeZone stays
// valid; assigning a zone to itself changes nothing.
ZemTimeZone& ZemTimeZone::operator=(const ZemTimeZone& other) {
  *impl_ = *other.impl_;
  return *this;
}
ZemTimeZone::Type ZemTimeZone::getType() const { return impl_->type; }
void ZemTimeZone::setType(Type type) { impl_->type = type; }
unsigned int ZemTimeZone::getHours() const { return impl_->hours; }
void ZemTimeZone::setHours(unsigned int hours) { impl_->hours = hours; }
unsigned int ZemTimeZone::getMinutes() const { return impl_->minutes; }
void ZemTimeZone::setMinutes(unsigned int minutes) { impl_->minutes = minutes; }

// ZemDateEx

ZemDateEx::ZemDateEx() : impl_(new ZemMhDateImpl) {}
ZemDateEx::ZemDateEx(int year, int month, int day) : ZemDateEx() { setDate(year, month, day); }
// The number of arguments picks the meaning: (2012, 5, 15) is a date, (10, 30, 15, 250) a time of
// day.
ZemDateEx::ZemDateEx(int hours, int minutes, int seconds, int milliseconds) : ZemDateEx() {
  setTime(hours, minutes, seconds, milliseconds);
}
ZemDateEx::ZemDateEx(int year, int month, int day, int hours, int minutes, int seconds,
                     int milliseconds)
    : ZemDateEx() {
  set(year, month, day, hours, minutes, seconds, milliseconds);
}
// The zone is copied through ZemTimeZone's copy constructor, so changing the copy's zone leaves
// the source alone.
ZemDateEx::ZemDateEx(const ZemDateEx& other) : impl_(new ZemMhDateImpl(*other.impl_)) {}
ZemDateEx::~ZemDateEx() { delete impl_; }
ZemDateEx& ZemDateEx::operator=(const ZemDateEx& other) {
  if (this != &other) *impl_ = *other.impl_;
  return *this;
}

ZemDateEx::Status ZemDateEx::getStatus() const { return impl_->status; }
void ZemDateEx::setStatus(Status status) { impl_->status = status; }
// Gives the date's own zone, not a copy: a setter called on it changes this date, and the
// reference ends with the date.
ZemTimeZone& ZemDateEx::getTimeZone() { return impl_->zone; }
const ZemTimeZone& ZemDateEx::getTimeZone() const { return impl_->zone; }
void ZemDateEx::setTimeZone(const ZemTimeZone& zone) { impl_->zone = zone; }

// Clears the time of day but keeps a time zone that was set before.
void ZemDateEx::setDate(int year, int month, int day) {
  impl_->year = year, impl_->month = month, impl_->day = day;
  impl_->hours = impl_->minutes = impl_->seconds = impl_->microseconds = 0;
  impl_->status = DATE;
}

void ZemDateEx::setTime(int hours, int minutes, int seconds, int milliseconds) {
  impl_->year = impl_->month = impl_->day = 0;
  impl_->hours = hours, impl_->minutes = minutes, impl_->seconds = seconds;
  setMilliseconds(milliseconds);
  impl_->status = TIME;
}

void ZemDateEx::set(int year, int month, int day, int hours, int minutes, int seconds,
                    int milliseconds) {
  impl_->year = year, impl_->month = month, impl_->day = day;
  impl_->hours = hours, impl_->minutes = minutes, impl_->seconds = seconds;
  setMilliseconds(milliseconds);
  impl_->status = DATETIME;
}

int ZemDateEx::getYear() const { return impl_->year; }
void ZemDateEx::setYear(int year) { impl_->year = year; }
int ZemDateEx::getMonth() const { return impl_->month; }
void ZemDateEx::setMonth(int month) { impl_->month = month; }
int ZemDateEx::getDay() const { return impl_->day; }
void ZemDateEx::setDay(int day) { impl_->day = day; }
int ZemDateEx::getHours() const { return impl_->hours; }
void ZemDateEx::setHours(int hours) { impl_->hours = hours; }
int ZemDateEx::getMinutes() const { return impl_->minutes; }
void ZemDateEx::setMinutes(int minutes) { impl_->minutes = minutes; }
int ZemDateEx::getSeconds() const { return impl_->seconds; }
void ZemDateEx::setSeconds(int seconds) { impl_->seconds = seconds; }
int ZemDateEx::getMicroseconds() const { return impl_->microseconds; }
void ZemDateEx::setMicroseconds(int microseconds) { impl_->microseconds = microseconds; }
// Drops the remainder: 1999 microseconds read as 1 millisecond, and the full value stays available
// through getMicroseconds.
int ZemDateEx::getMilliseconds() const { return impl_->microseconds / 1000; }
int ZemDateEx::getMsecs() const { return getMilliseconds(); }
void ZemDateEx::setMilliseconds(int milliseconds) {
  // Saturated, never wrapped: a value out of range stays out of range, and
  // storing it into a field refuses it.
  constexpr int kLimit = std::numeric_limits<int>::max() / 1000;
  // kLimit is 2147483 for a 32-bit int: times 1000 that is 2147483000, which still fits, while
  // 2147484 would overflow and is stored as the largest int.
  if (milliseconds > kLimit)
    impl_->microseconds = std::numeric_limits<int>::max();
  else if (milliseconds < -kLimit)
    impl_->microseconds = std::numeric_limits<int>::min();
  else
    impl_->microseconds = milliseconds * 1000;
}

bool ZemDateEx::isDate() const { return impl_->status == DATE; }
bool ZemDateEx::isTime() const { return impl_->status == TIME; }
bool ZemDateEx::isDateTime() const { return impl_->status == DATETIME; }

// ZemDate

void ZemDate::set(int year, int month, int day, int hours, int minutes, int seconds, int msecs) {
  *this = ZemDate();
  status_ = DATETIME;
  year_ = year, month_ = month, day_ = day;
  hours_ = hours, minutes_ = minutes, seconds_ = seconds, msecs_ = msecs;
}

void ZemDate::setDate(int year, int month, int day) {
  *this = ZemDate();
  // The reset above puts the time parts back to their defaults, so an earlier time does not
  // survive.
  status_ = DATE;
  year_ = year, month_ = month, day_ = day;
}

void ZemDate::setTime(int hours, int minutes, int seconds, int msecs) {
  *this = ZemDate();
  status_ = TIME;
  // Milliseconds are stored as given here, not scaled to microseconds as in ZemDateEx.
  hours_ = hours, minutes_ = minutes, seconds_ = seconds, msecs_ = msecs;
}
