// A watch add-on of the test's own functions, bound into the model for as
// long as it lives.
#pragma once

#include "hozmodel/watch_addon.h"

namespace hoz::testing {

struct AddOnCalls {
  LumetraOpenRequestFn open;
  LumetraGetActiveEntryFn getActive;
  LumetraQueryEntryCompleteFn query;
  LumetraCloseRequestFn close;
  LumetraLogVelaFn log;
};

class BoundAddOn {
 public:
  BoundAddOn(const AddOnCalls& calls, int32_t completeSeconds, int32_t days) {
    lock.Init("Lumetra");
    addOn.OpenRequest = calls.open;
    addOn.GetActiveEntry = calls.getActive;
    addOn.QueryEntryComplete = calls.query;
    addOn.CloseRequest = calls.close;
    addOn.logVelaETE = calls.log;
    addOn.complete = completeSeconds;
    addOn.days = days;
    addOn.open = &open;
    addOn.lock = &lock;
    SetWatchAddOn(&addOn);
  }
  ~BoundAddOn() { SetWatchAddOn(nullptr); }
  BoundAddOn(const BoundAddOn&) = delete;
  BoundAddOn& operator=(const BoundAddOn&) = delete;

  WatchAddOn addOn;
  HozMutex lock;
  int open = 0;  // the agent's open flag
};

}  // namespace hoz::testing
