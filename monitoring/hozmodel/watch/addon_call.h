// One use of the end-to-end watch add-on: holds the add-on lock for its
// life, so the open flag and the add-on's calls are serialised across the
// cache, sample and timer threads. Taken under an element lock, never the
// other way round.
#pragma once

#include "hozmodel/watch_addon.h"

namespace hoz {

// The complete interval of the bound add-on (300 s when absent).
int32_t WatchCompleteSeconds();

class AddOnCall {
 public:
  AddOnCall();
  ~AddOnCall();
  AddOnCall(const AddOnCall&) = delete;
  AddOnCall& operator=(const AddOnCall&) = delete;

  // The bound add-on, none when it is absent.
  const WatchAddOn* addOn() const { return addOn_; }
  // Opens the add-on's request when it is not open; 1 when it is open.
  int Open();
  // After a failure code: closes the request; the next use opens it again.
  void Close();

 private:
  const WatchAddOn* addOn_;
};

}  // namespace hoz
