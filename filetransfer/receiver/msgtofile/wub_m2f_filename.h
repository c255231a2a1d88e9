// Numbered output names of the message-to-file server: a run of '#' in the
// configured name is replaced by a counter with that many digits (leading
// zeros), which goes back to 1 after its largest value. A run longer than
// nine digits would not fit the 32-bit counter and is refused.
#pragma once

#include <cstdint>
#include <string>

#include "wub_status.h"

inline constexpr unsigned WUB_M2F_MAX_DIGITS = 9;

class WUB_M2FFilename {
 public:
  // WUB_InvalidLDAPParameterValue (58) for a '#' run of more than nine.
  WUB_Status parse(const char* targetFilename);
  bool counted() const { return digits_ != 0; }
  unsigned digits() const { return digits_; }
  uint32_t limit() const { return limit_; }
  // The name that carries counter.
  std::string construct(uint32_t counter) const;
  // The counter after counter: 1 after the limit.
  uint32_t next(uint32_t counter) const;

 private:
  std::string name_;
  std::string prefix_;
  std::string suffix_;
  unsigned digits_ = 0;
  uint32_t limit_ = 0;
};
