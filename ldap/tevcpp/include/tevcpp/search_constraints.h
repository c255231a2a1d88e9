// Limits of a search: time in seconds and the most entries wanted (0: none).
#pragma once

#include <cstdint>
#include <string>

#include "tevcpp/library_access.h"
#include "tevcpp_export.h"

class TEVCPP_EXPORT SearchConstraints {
 public:
  int32_t getTimeLimit() const { return timeLimit; }
  void setTimeLimit(int32_t seconds) { timeLimit = seconds; }
  int32_t getMaxResults() const { return maxResults; }
  void setMaxResults(int32_t count) { maxResults = count; }
  // A dump; free it with DConnection::freeString.
  char* ToString() const;
  // The dump at an indent, in the compact or the block form.
  std::string dumpText(int indent, bool compact) const;

 private:
  TEVCPP_LIBRARY_ACCESS
  SearchConstraints() = default;
  SearchConstraints(int32_t seconds, int32_t count) : timeLimit(seconds), maxResults(count) {}
  ~SearchConstraints() = default;

  int32_t timeLimit = 0;
  int32_t maxResults = 0;
};
