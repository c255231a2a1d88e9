/*
 * Splits the configured name at its first run of '#' into prefix, digit count and suffix. parse()
 * must succeed before construct() and next() are used, because both rely on the digits and limit
 * it sets.
 */
#include "wub_m2f_filename.h"

#include <cstdio>

#include "saq/ras1.h"
#include "wub_trace.h"

RAS1_DEFINE_UNIT("wub");

namespace {
// The longest name a counted run is looked for in.
constexpr size_t kNameScan = 261;
}  // namespace

WUB_Status WUB_M2FFilename::parse(const char* targetFilename) {
  RAS1_DEFINE_FUNCTION(trace);
  name_ = targetFilename ? targetFilename : "";
  prefix_.clear();
  suffix_.clear();
  digits_ = 0;
  limit_ = 0;
  const size_t first = name_.find('#');
  if (first == std::string::npos) return WUB_Success;
  size_t end = first;
  while (end < name_.size() && end < kNameScan && name_[end] == '#') ++end;
  if (end - first > WUB_M2F_MAX_DIGITS) return WUB_InvalidLDAPParameterValue;
  // Only the first run counts: a later '#' stays in the suffix as plain text. "out###.dat" gives 3
  // digits, limit 999.
  digits_ = static_cast<unsigned>(end - first);
  prefix_ = name_.substr(0, first);
  suffix_ = name_.substr(end);
  limit_ = 1;
  for (unsigned i = 0; i < digits_; ++i) limit_ *= 10;
  limit_ -= 1;
  if (RAS1_Level(&trace) & WUB_TRACE_DETAIL)
    RAS1_Printf(&trace, __LINE__, "filenameCounterLimit = %d", static_cast<int>(limit_));
  return WUB_Success;
}

std::string WUB_M2FFilename::construct(uint32_t counter) const {
  if (!digits_) return name_;
  char number[16];
  // The precision pads with zeros: 7 in three digits becomes "007".
  std::snprintf(number, sizeof number, "%.*u", static_cast<int>(digits_), counter);
  return prefix_ + number + suffix_;
}

uint32_t WUB_M2FFilename::next(uint32_t counter) const {
  ++counter;
  return counter > limit_ ? 1 : counter;
}
