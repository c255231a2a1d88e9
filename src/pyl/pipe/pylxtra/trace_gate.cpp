// The process-wide trace switch and the per-unit gate words.
#include "pylxtra/pyl_trace.h"
#include "saq/bss1.h"

std::atomic<uint32_t> pylOptRasCtrl{PYL_RAS_UNDECIDED};

extern "C" void pylInitOptRasCtrl(void) {
  const char* value = BSS1_GetEnv("SAQ_RAS1", "");
  const bool on = value && value[0] != '\0' && value[0] != ' ';
  pylOptRasCtrl.store(on ? PYL_RAS_ON : 0, std::memory_order_relaxed);
}

namespace pyl {

// Concurrent first calls store the same decision, so no lock is needed.
uint32_t decideTraceGate(std::atomic<uint32_t>& gate) {
  if (pylOptRasCtrl.load(std::memory_order_relaxed) & PYL_RAS_UNDECIDED) pylInitOptRasCtrl();
  const uint32_t decision = pylOptRasCtrl.load(std::memory_order_relaxed);
  gate.store(decision, std::memory_order_relaxed);
  return decision;
}

}  // namespace pyl
