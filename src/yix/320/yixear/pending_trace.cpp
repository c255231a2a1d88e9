// The trace line written when an error of a messaging call is kept for the
// connector's own report (unit "YIXEAR").
#include "ear_state.h"
#include "saq/ras1.h"

RAS1_DEFINE_UNIT("YIXEAR");

namespace yixear {
namespace {
constexpr uint32_t kNoteLevel = 0x40000041u;
}  // namespace

void tracePendingLatched(uint32_t eventId, uint32_t returnCode) {
  RAS1_DEFINE_FUNCTION(block);
  if ((RAS1_Level(&block) & kNoteLevel) != kNoteLevel) return;
  RAS1_Printf(&block, __LINE__, "Pending error 0x%08X (return code %u) kept for the report",
              eventId, returnCode);
}

}  // namespace yixear
