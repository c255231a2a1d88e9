#include <cstring>
#include <thread>

#include "core/core_trace.h"
#include "core/function_ids.h"
#include "core/handle_table.h"
#include "core/record_error.h"
#include "core/theme_block.h"
#include "core/theme_context.h"
#include "core/thread_context.h"
#include "oslayer/clock.h"
#include "pylxtra/pyl_error_codes.h"

PYL_TRACE_UNIT("PYLPIPE");

namespace pyl {
namespace {

// At most this many bases per clock reading (the sequence fills the bits
// above the milliseconds).
constexpr uint16_t kLastSequence = 63;
constexpr uint16_t kSequenceStep = 1024;

// The last clock reading handed out as a base; guarded by the
// theme-identifier mutex.
struct ProcessIdBase {
  int64_t seconds = -1;
  uint32_t milliseconds = 0;
  uint16_t sequence = 0;
};
ProcessIdBase lastBase;

// Gives the context a fresh base; false when the wait for the mutex failed.
bool takeBase(PylIdState& state) {
  while (state.counter == PYL_NO_ID_BASE) {
    ScopedMutexWait lock(processMutexes().themeId);
    if (!lock.held()) return false;
    osl::WallTime now = osl::wallClock();
    if (now.seconds == lastBase.seconds && now.milliseconds == lastBase.milliseconds) {
      if (lastBase.sequence == kLastSequence) {
        std::this_thread::yield();  // wait for the clock to move on
        continue;
      }
      ++lastBase.sequence;
    } else {
      lastBase = {now.seconds, now.milliseconds, 0};
    }
    state.seconds = static_cast<uint32_t>(now.seconds);
    state.millisAndSequence =
        static_cast<uint16_t>(now.milliseconds + kSequenceStep * lastBase.sequence);
    state.counter = 0;
  }
  return true;
}

}  // namespace
}  // namespace pyl

using namespace pyl;

int32_t pylThemeIdUnique(HPYL handle, uint8_t* tail) {
  PYL_CORE_STEP(fid::ThemeIdUnique, "hPyl=%X", handle);
  PylThreadContext* context = themeContext(handle);
  if (!context) PYL_RETURN(0);
  PylIdState& state = context->node.idState;
  if (!takeBase(state)) PYL_RETURN(0);
  std::memcpy(tail, &state.processId, 4);
  std::memcpy(tail + 4, &state.seconds, 4);
  std::memcpy(tail + 8, &state.millisAndSequence, 2);
  std::memcpy(tail + 10, &state.counter, 2);
  ++state.counter;
  PYL_RETURN(1);
}

int32_t pylThemeIdCreate(HPYL handle, HTHEME theme) {
  PYL_CORE_STEP(fid::ThemeIdCreate, "hPyl=%X hTheme=%X", handle, theme);
  auto* block = handleBlock<PylTheme>(theme, PYL_THEME_SIGNATURE);
  if (!block) {
    PYL_RECORD_CORE_ERROR(PYLRC_INVALID_THEME, 1, PYLETYPE_ERROR, "Corrupt or invalid theme");
    PYL_RETURN(0);
  }
  if (!pylThemeIdUnique(handle, block->themeId + 12)) PYL_RETURN(0);
  const PylNodeIdentity& node = block->owner->node;
  std::memcpy(block->themeId, &node.signature, 4);
  std::memcpy(block->themeId + 4, node.nodeKey, PYL_NODE_KEY_SIZE);
  block->idSet = 1;
  PYL_RETURN(1);
}
