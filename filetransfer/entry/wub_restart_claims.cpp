/*
 * Keeps a mutex-guarded set of registration pointers, so that one of several competing threads
 * wins each claim.
 */
#include "wub_restart_claims.h"

bool WUB_RestartClaims::take(const DispDescTag* registration) {
  std::lock_guard<std::mutex> lock(mutex_);
  return taken_.insert(registration).second;
}

void WUB_RestartClaims::giveBack(const DispDescTag* registration) {
  std::lock_guard<std::mutex> lock(mutex_);
  taken_.erase(registration);
}
