// Completions held for one unit: a file's settled transactions leave the
// work queue a few dozen at a time instead of a unit each.
#include <cstring>
#include <utility>
#include <vector>

#include "wub_plugin_base.h"
#include "yixfw320/yix_shell.h"

namespace {

// Enough to take most of a unit's cost off each file; few enough that the
// records a kill leaves behind stay a handful.
constexpr size_t kHeldCompletions = 32;

bool emptyTID(const uint8_t* tid) { return tid == nullptr || tid[0] == 0; }

}  // namespace

void WUB_PluginBase::completeSoon(const uint8_t* tid) {
  if (emptyTID(tid)) return;
  TidBytes held;
  std::memcpy(held.data(), tid, WUB_TID_LENGTH);
  heldCompletions_.push_back(held);
  if (heldCompletions_.size() >= kHeldCompletions) completeHeld();
}

void WUB_PluginBase::completeHeld() {
  if (heldCompletions_.empty()) return;
  const std::vector<TidBytes> tids = std::exchange(heldCompletions_, {});
  completeTransactions(tids);
}

int WUB_PluginBase::dispatchWork(int kinds, long* wait) {
  completeHeld();
  return shell_->dispatch(kinds, wait);
}
