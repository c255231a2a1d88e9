// Result codes and reports shared by the work-queue classes.
#pragma once

#include <cstdint>

#include "pyl/pyl.h"

namespace yixfwk {

inline constexpr int kStorageDone = 0;
inline constexpr int kStorageNothing = 257;
inline constexpr int kStorageFailed = -1;
inline constexpr int kStorageUnusable = -3;
inline constexpr int kStorageLegacyMoved = -4;
inline constexpr int kStorageTransient = -5;

inline constexpr uint32_t kInternalError = 0x8000000C;

// Reports an internal error with its text; -1.
int reportStorageError(uint32_t code, const char* text);
// The messaging-error path for a failed call named operation.
int reportStorageCall(HPYL hpyl, const char* operation);
// A work queue's result for a failed call the messaging-error path answered
// with `reported`: -3 where the error analysis ends the work, else -1.
inline int failureAfterReport(int reported) {
  return reported == kStorageUnusable ? kStorageUnusable : kStorageFailed;
}

}  // namespace yixfwk
