// What a recording test exit saw. The exit hands its log to the test
// through the handle context word of its control block, so the library
// exports nothing but its entry point.
#pragma once

#include <cstdint>

namespace test_exits {

inline constexpr int kMaxSlots = 20;

struct ExitLog {
  uint32_t initCalls = 0;
  uint32_t termCalls = 0;
  uint32_t lastInitMode = 0;
  uint32_t lastTermMode = 0;
  uint32_t lastInitVersion = 0;
  uint32_t lastDetailsVersion = 0;
  uint32_t slotCalls[kMaxSlots] = {};
  const void* lastCoreServices = nullptr;
  int32_t slotResult = 1;  // what slots from 2 on answer
  int32_t initResult = 1;  // what the initialise function answers
  // Slot 2 of a service or web exit: the actions it asks for, and the
  // return code it records through the core when it answers 0.
  uint32_t sendActions = 0;
  uint32_t failReturnCode = 0;
  // Initialisation: the exit's own inline-service data it was given, and
  // the answer it handed back ("seen " and that data, word one more).
  char lastOwnIls[64] = {};
  uint32_t lastOwnIlsWord = 0;
  char ilsAnswer[72] = {};
};

}  // namespace test_exits
