// Whether another thread finds a mutex held.
#pragma once

#include <future>

#include "vobutil/pool_ctrl.h"

inline bool lockedElsewhere(VobMutex& mutex) {
  return std::async(std::launch::async,
                    [&] {
                      if (!mutex.try_lock()) return true;
                      mutex.unlock();
                      return false;
                    })
      .get();
}
