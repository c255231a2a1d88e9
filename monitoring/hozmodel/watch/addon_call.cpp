#include "watch/addon_call.h"

#include <atomic>

#include "agent/model_report.h"
#include "hozbase/hozrc.h"

namespace hoz {
namespace {

std::atomic<const WatchAddOn*> bound{nullptr};

bool complete(const WatchAddOn& addOn) {
  return addOn.OpenRequest && addOn.GetActiveEntry && addOn.QueryEntryComplete &&
         addOn.CloseRequest && addOn.logVelaETE && addOn.open && addOn.lock;
}

}  // namespace

void SetWatchAddOn(const WatchAddOn* addOn) {
  if (addOn && !complete(*addOn)) addOn = nullptr;
  // The lock of the add-on going away waits for its last user.
  const WatchAddOn* old = bound.load();
  HozMutex* lock = old ? old->lock : addOn ? addOn->lock : nullptr;
  if (lock) lock->Lock();
  bound = addOn;
  if (lock) lock->Unlock();
}

int WatchAddOnPresent() { return bound.load() ? 1 : 0; }

int32_t WatchCompleteSeconds() {
  const WatchAddOn* addOn = bound.load();
  return addOn ? addOn->complete : 300;
}

AddOnCall::AddOnCall() : addOn_(bound.load()) {
  if (!addOn_) return;
  addOn_->lock->Lock();
  // Unbound while this call waited for the lock.
  if (bound.load() != addOn_) {
    addOn_->lock->Unlock();
    addOn_ = nullptr;
  }
}

AddOnCall::~AddOnCall() {
  if (addOn_) addOn_->lock->Unlock();
}

int AddOnCall::Open() {
  if (!addOn_) return 0;
  if (*addOn_->open == 0) {
    const int32_t code = addOn_->OpenRequest(addOn_->entries, addOn_->complete, addOn_->active);
    if (code == LUMETRA_OK || code == LUMETRA_NOT_YET)
      *addOn_->open = 1;
    else if (code != LUMETRA_NOT_OPENED)
      HOZ_MODEL_REPORT(HOZRC_FAILED_LUMETRA_OPEN, code, nullptr);
  }
  return *addOn_->open;
}

void AddOnCall::Close() {
  if (!addOn_) return;
  addOn_->CloseRequest();
  *addOn_->open = 0;
}

}  // namespace hoz
