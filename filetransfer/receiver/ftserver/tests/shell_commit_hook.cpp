#include "shell_commit_hook.h"

#include <mutex>

#include "yixfw320/yix_shell.h"

namespace {
std::mutex hookMutex;
wub_test::CommitHook& hook() {
  static wub_test::CommitHook* kept = new wub_test::CommitHook;
  return *kept;
}
// The hook runs outside the lock: it may read the work queue.
wub_test::CommitHook current() {
  std::lock_guard<std::mutex> lock(hookMutex);
  return hook();
}
}  // namespace

wub_test::ScopedCommitHook::ScopedCommitHook(CommitHook given) {
  std::lock_guard<std::mutex> lock(hookMutex);
  hook() = std::move(given);
}

void wub_test::ScopedCommitHook::reset() {
  std::lock_guard<std::mutex> lock(hookMutex);
  hook() = nullptr;
}

// yixShell::commit(unsigned char*) by its linker name.
extern "C" int __real__ZN8yixShell6commitEPh(yixShell*, unsigned char*);

extern "C" int __wrap__ZN8yixShell6commitEPh(yixShell* shell, unsigned char* tid) {
  const wub_test::CommitHook look = current();
  if (look) look(tid, false);
  const int rc = __real__ZN8yixShell6commitEPh(shell, tid);
  if (look && rc == 0) look(tid, true);
  return rc;
}
