// Process-wide objects of this library. Locks are made on first use and
// never destroyed, so that objects destroyed at process exit (modules of
// other libraries) can still take them.
#pragma once

#include "vobutil/pool_ctrl.h"

// The registry of this library's lazily built singletons.
VobPoolCtrlList& vobCorePoolList();

// One lock per tag type.
template <typename Tag>
VobMutex& vobCoreLock() {
  static VobMutex* const mutex = new VobMutex;
  return *mutex;
}

// A singleton built once under its own lock; a failed build is raised again
// on every later use.
template <typename T, typename Build>
T& vobCoreSingleton(VobPoolCtrl& ctrl, Build build) {
  return vobPoolGet<T>(ctrl, vobCoreLock<T>(), vobCorePoolList(), build);
}
