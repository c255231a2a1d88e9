// The code of an owner's reply 22 to a commit event that asked to complete
// (yixCommitEvent::completes) and whose unit removed the transaction's
// record: the shell then has nothing left to look at or complete.
#pragma once

#include <cstdint>

namespace yixfwk {
inline constexpr int32_t kReplyCompletedWithCommit = 0x2A;
}  // namespace yixfwk
