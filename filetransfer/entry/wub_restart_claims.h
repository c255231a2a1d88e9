// Which registrations of unfinished transactions a transfer plug-in has
// taken up. Every synchronizer of a dispatcher creates its plug-in under the
// dispatcher's name and so finds the same registration; the transfers it
// names are process-wide, so exactly one plug-in may rebuild them.
#pragma once

#include <mutex>
#include <set>

struct DispDescTag;

class WUB_RestartClaims {
 public:
  // True when the registration was not taken yet; it is taken from now on.
  bool take(const DispDescTag* registration);
  // Lets another plug-in take it (the taker's set-up failed).
  void giveBack(const DispDescTag* registration);

 private:
  // createPlugIn runs on each synchronizer's own thread.
  std::mutex mutex_;
  std::set<const DispDescTag*> taken_;
};
