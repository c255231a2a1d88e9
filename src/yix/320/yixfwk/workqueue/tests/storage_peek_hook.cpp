/*
 * Keeps one hook per thread and runs it just before that thread's next peek_first into a
 * yixPlugInData, then passes the call on to the real function.
 */
#include "workqueue/tests/storage_peek_hook.h"

#include <utility>

#include "yixfw320/yix_messages.h"
#include "yixfw320/yix_storage.h"

namespace {
thread_local std::function<void()> pending;
}  // namespace

void yix_test::beforePlugInDataPeek(std::function<void()> hook) { pending = std::move(hook); }

// yixStorage::peek_first(HPYL, yixStorable*, int), this first.
extern "C" int __real__ZN10yixStorage10peek_firstEjP11yixStorablei(yixStorage*, HPYL, yixStorable*,
                                                                   int);

extern "C" int __wrap__ZN10yixStorage10peek_firstEjP11yixStorablei(yixStorage* storage, HPYL hpyl,
                                                                   yixStorable* storable,
                                                                   int flags) {
  if (pending && dynamic_cast<yixPlugInData*>(storable) != nullptr) {
    std::function<void()> hook = std::move(pending);
    // Cleared before the hook runs, because a moved-from function has an unspecified state and a
    // peek made inside the hook must not start it again.
    pending = nullptr;
    hook();
  }
  return __real__ZN10yixStorage10peek_firstEjP11yixStorablei(storage, hpyl, storable, flags);
}
