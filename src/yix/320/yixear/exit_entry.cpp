// yixear: the error-analysis exit of the connector process. The messaging
// core loads it by name and finds it through pylExitEntry, its only export.
#include <cstring>

#include "ear_state.h"
#include "pyl/pyl_exit_entry.h"

namespace yixear {
namespace {

constexpr uint32_t kInterfaceLevel = 6;
constexpr int32_t kMethod = 1;
constexpr uint32_t kOptions = 2;

int32_t yixEARInit(PYLXCTL* ctl, PYLXINIT* /*init*/, uint32_t /*mode*/) {
  if (ctl->HandleContext) return 1;  // a further thread of the same connection
  void* state = CoreServices(ctl).allocate(sizeof(EarState));
  if (!state) return 0;
  std::memset(state, 0, sizeof(EarState));
  ctl->HandleContext = reinterpret_cast<uintptr_t>(state);
  return 1;
}

int32_t yixEARTerm(PYLXCTL* ctl, uint32_t /*mode*/) {
  EarState* state = stateOf(ctl);
  if (state) {
    const CoreServices core(ctl);
    core.release(state->log.pUserText);
    state->log.pUserText = nullptr;
    if (state->idLength != 0 && state->idBorrowed == 0) core.release(state->id);
    core.release(state);
  }
  ctl->HandleContext = 0;
  return 1;
}

int32_t yixEARAnalyse(PYLXCTL* ctl, PYLERRDETAIL* detail, PYLERRRESULT* result) {
  if (!ctl || !detail || !result) return 0;
  result->Changes = 0;
  const CoreServices core(ctl);
  EarState* state = stateOf(ctl);
  const bool accepted = detail->pException && programNameAccepted(*detail->pException, core);
  if (!state || !detail->pException || !detail->pProfile) {
    core.refuse(1, 1, 2, "yixear was passed an invalid context");
    return 0;
  }
  if (!accepted) return 0;
  if (detail->pException->ErrorData.CallType != PYLCALLTYPE_APPLICATION)
    return analyseCallError(*state, *detail, *result, core);
  return analyseReport(*state, *detail, *result, core);
}

const PYLXFUNC kFunctions[] = {reinterpret_cast<PYLXFUNC>(&yixEARInit),
                               reinterpret_cast<PYLXFUNC>(&yixEARTerm),
                               reinterpret_cast<PYLXFUNC>(&yixEARAnalyse)};

constexpr PYLXIT kDescriptor = pylExitDescriptor(PYLXTYPE_ERROR_ANALYSIS, kInterfaceLevel, kMethod,
                                                 kOptions, PYLXERR_FUNCTIONS, kFunctions);

}  // namespace
}  // namespace yixear

PYL_EXIT_ENTRY_POINT(yixear::kDescriptor)
