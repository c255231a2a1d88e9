/*
 * Implements a duration as a sign and seven unsigned parts in a heap object that each ZemDuration
 * owns. Parts are stored as given, with no carry between them, so 90 minutes stay 90 minutes.
 * Milliseconds have no field of their own and are computed from the microseconds.
 */
#include "zemphf/zem_duration.h"

#include <limits>

class ZemMhDurationImpl {
 public:
  unsigned int years = 0;
  unsigned int months = 0;
  unsigned int days = 0;
  unsigned int hours = 0;
  unsigned int minutes = 0;
  unsigned int seconds = 0;
  unsigned int microseconds = 0;
  // One sign serves the whole duration, since the parts are unsigned.
  bool negative = false;
};

ZemDuration::ZemDuration() : impl_(new ZemMhDurationImpl) {}
// A copy takes a new object; sharing the pointer would make two destructors delete it.
ZemDuration::ZemDuration(const ZemDuration& other) : impl_(new ZemMhDurationImpl(*other.impl_)) {}
ZemDuration::~ZemDuration() { delete impl_; }
ZemDuration& ZemDuration::operator=(const ZemDuration& other) {
  *impl_ = *other.impl_;
  return *this;
}

bool ZemDuration::isNegative() const { return impl_->negative; }
void ZemDuration::setNegative(bool negative) { impl_->negative = negative; }
unsigned int ZemDuration::getYears() const { return impl_->years; }
void ZemDuration::setYears(unsigned int years) { impl_->years = years; }
unsigned int ZemDuration::getMonths() const { return impl_->months; }
void ZemDuration::setMonths(unsigned int months) { impl_->months = months; }
unsigned int ZemDuration::getDays() const { return impl_->days; }
void ZemDuration::setDays(unsigned int days) { impl_->days = days; }
unsigned int ZemDuration::getHours() const { return impl_->hours; }
void ZemDuration::setHours(unsigned int hours) { impl_->hours = hours; }
unsigned int ZemDuration::getMinutes() const { return impl_->minutes; }
void ZemDuration::setMinutes(unsigned int minutes) { impl_->minutes = minutes; }
unsigned int ZemDuration::getSeconds() const { return impl_->seconds; }
void ZemDuration::setSeconds(unsigned int seconds) { impl_->seconds = seconds; }
unsigned int ZemDuration::getMicroseconds() const { return impl_->microseconds; }
void ZemDuration::setMicroseconds(unsigned int microseconds) { impl_->microseconds = microseconds; }
unsigned int ZemDuration::getMilliseconds() const { return impl_->microseconds / 1000; }
// Replaces the whole microsecond part: 2500 microseconds followed by setMilliseconds(3) leave
// 3000, not 3500.
void ZemDuration::setMilliseconds(unsigned int milliseconds) {
  // Saturated, never wrapped: storing the duration refuses it.
  constexpr unsigned int kMax = std::numeric_limits<unsigned int>::max();
  // kMax / 1000 is 4294967 for a 32-bit unsigned int, so 4294967 still gives 4294967000, while
  // 4294968 is stored as kMax.
  impl_->microseconds = milliseconds > kMax / 1000 ? kMax : milliseconds * 1000;
}
