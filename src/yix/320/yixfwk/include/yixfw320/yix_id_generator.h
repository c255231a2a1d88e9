// The process's transaction ids: 24 characters, the UTC start time
// (YYYYMMDDhhmmss) followed by a ten-digit counter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

#include "yixfw320_export.h"

class YIXFW320_EXPORT yixIDGenerator {
 public:
  static constexpr size_t kIdLength = 24;

  yixIDGenerator();
  yixIDGenerator(const yixIDGenerator&) = delete;
  yixIDGenerator& operator=(const yixIDGenerator&) = delete;

  // The generator every framework thread of the process shares.
  static yixIDGenerator& process();

  // Takes the start time from the process clock. Within the second of the
  // previous start the counter goes on, so a quick restart repeats no id;
  // a new start begins its counter at its millisecond times a million, so
  // a new process in the same second repeats none of the last one's.
  void yixIDGenInit();

  // Writes the next id to out (24 characters, no terminator).
  void getNewID(char out[kIdLength]);

  // Lets a test start the counter far along.
  void setCounterForTesting(uint64_t counter);

 private:
  std::mutex mutex_;
  char current_[kIdLength + 1];
  uint64_t counter_ = 0;
};
