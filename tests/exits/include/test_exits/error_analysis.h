// What a recording error-analysis exit shares with its test: what the exit
// saw at its last call and the answer it gives, which the test fills (its
// pointers are the test's records). The exit hands it over through the
// handle context word of its control block.
#pragma once

#include <cstdint>

#include "pyl/pyl_error_analysis_exit.h"

namespace test_exits {

struct ErrorAnalysisControl {
  uint32_t calls = 0;
  // The answer: the function's result, the record it writes (all but the
  // version word), or an exception instead.
  int32_t answer = 1;
  PYLERRRESULT result{};
  bool throws = false;
  // Seen at the last call.
  uint32_t detailVersion = 0;
  uint32_t resultVersion = 0;
  uint32_t msgDataVersion = 0;
  uint32_t workflowVersion = 0;  // 0 when no workflow was handed over
  uint32_t disallowed = 0;
  uint32_t profileActions = 0;
  uint32_t errorReturnCode = 0;  // main result of the exception's error data
  int32_t notifyMsgLen = 0;
  // Called at every analysis with the exit's interface level; may be null.
  void (*record)(void* context, uint32_t level) = nullptr;
  void* context = nullptr;
};

}  // namespace test_exits
