// What a journalling service exit shares with its test: a callback that
// receives one event per call, so that several exit libraries write into
// one ordered journal, and the actions the exit asks for.
#pragma once

#include <cstdint>

namespace test_exits {

struct ServiceJournal {
  // Called with "s<letter>" on send and "r<letter>:<trailer or ->" on
  // receive; may be null.
  void (*record)(void* context, const char* event) = nullptr;
  void* context = nullptr;
  int32_t result = 1;  // what the send and receive functions answer
  // When set, the send attaches this trailer instead of "trailer-<letter>".
  const char* trailer = nullptr;
  uint32_t trailerLength = 0;
  // Further send actions beside the trailer (a persistent store, 0x100).
  uint32_t sendActions = 0;
};

}  // namespace test_exits
