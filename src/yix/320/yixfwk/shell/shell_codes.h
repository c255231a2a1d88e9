// The last-error codes of the plug-in shell.
#pragma once

#include <cstdint>

namespace yixfwk {

inline constexpr uint32_t kForeignShell = 0x80000054;
inline constexpr uint32_t kShellStopping = 0x80000055;
inline constexpr uint32_t kSuspendRequested = 0x80000056;
inline constexpr uint32_t kNotNow = 0x80000057;
inline constexpr uint32_t kShellEnding = 0x80000058;
inline constexpr uint32_t kBadArgument = 0x80000059;
inline constexpr uint32_t kWorkQueueFailed = 0x8000005b;
inline constexpr uint32_t kDismissalFailed = 0x8000005d;
inline constexpr uint32_t kNotInMode = 0x8000005e;
inline constexpr uint32_t kTidNotStored = 0x8000005f;
inline constexpr uint32_t kWrongDirection = 0x80000060;

// Wrap-up kinds: what the removed entries of a transaction count as.
inline constexpr int kWrapCleanUp = 0;
inline constexpr int kWrapJettison = 16;
inline constexpr int kWrapCommit = 20;
inline constexpr int kWrapRollback = 21;

}  // namespace yixfwk
