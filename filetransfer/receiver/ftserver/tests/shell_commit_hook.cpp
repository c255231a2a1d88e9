/*
 * Stands between the receiver and yixShell: each __wrap_ function takes a shell call and hands it
 * on to its __real_ counterpart. On the way it shows the TIDs to the hook a test has set, counts
 * commits made with yixFlush::Later, or answers a request with -1 in the shell's place. The scoped
 * objects hold little themselves; they set and clear the file-wide state here, which is locked or
 * atomic because calls arrive on several threads.
 */
#include "shell_commit_hook.h"

#include <atomic>
#include <cstddef>
#include <mutex>
#include <vector>

#include "yixfw320/yix_shell.h"

namespace {
std::mutex hookMutex;
std::atomic<int> leavingTheirFlush{0};
std::atomic<int> requestsToRefuse{0};
std::atomic<int> requestsRefused{0};
std::mutex refusedMutex;
std::vector<std::vector<unsigned char>> refusedTids;
// The two slots are never freed, so a thread still calling the shell at process exit finds them
// intact. The reference leads into shared state: hold hookMutex for as long as it is used.
wub_test::CommitHook& hook(wub_test::ShellCall call) {
  static wub_test::CommitHook* kept = new wub_test::CommitHook[2];
  return kept[call == wub_test::ShellCall::commit ? 0 : 1];
}
// The hook runs outside the lock: it may read the work queue.
wub_test::CommitHook current(wub_test::ShellCall call) {
  std::lock_guard<std::mutex> lock(hookMutex);
  return hook(call);
}
// Runs one single-TID call between two looks of the hook. The hook is copied once, so both looks
// go to the same one even if a test resets it during the call. When the real call returns anything
// but 0, the hook sees only the look before it.
template <typename Real>
int around(wub_test::ShellCall call, const unsigned char* tid, Real real) {
  const wub_test::CommitHook look = current(call);
  if (look) look(tid, false);
  const int rc = real();
  if (look && rc == 0) look(tid, true);
  return rc;
}
}  // namespace

wub_test::ScopedShellHook::ScopedShellHook(ShellCall call, CommitHook given) : call_(call) {
  std::lock_guard<std::mutex> lock(hookMutex);
  // No earlier hook is kept: a second object for the same call replaces the first one's hook, and
  // whichever ends first empties the slot for both.
  hook(call_) = std::move(given);
}

wub_test::ScopedRequestRefusal::ScopedRequestRefusal(int count) {
  {
    std::lock_guard<std::mutex> lock(refusedMutex);
    refusedTids.clear();
  }
  requestsRefused = 0;
  // Set last: with no earlier budget running, a request that arrives during the clearing still
  // reaches the shell, so no refusal is recorded and then wiped.
  requestsToRefuse = count;
}

wub_test::ScopedRequestRefusal::~ScopedRequestRefusal() { requestsToRefuse = 0; }

int wub_test::ScopedRequestRefusal::refused() const { return requestsRefused.load(); }

std::vector<std::vector<unsigned char>> wub_test::ScopedRequestRefusal::refusedTIDs() const {
  std::lock_guard<std::mutex> lock(refusedMutex);
  return refusedTids;
}

int wub_test::commitsLeavingTheirFlush() { return leavingTheirFlush.load(); }

// Resetting twice is harmless, as when the destructor follows an explicit reset. A call that
// already copied the hook may still run it afterwards, so whatever the hook refers to must outlive
// such calls.
void wub_test::ScopedShellHook::reset() {
  std::lock_guard<std::mutex> lock(hookMutex);
  hook(call_) = nullptr;
}

// yixShell::commit (both forms), yixShell::commitCompleting, which the
// hook sees as a commit, and yixShell::complete(unsigned char*) by their
// linker names.
extern "C" int __real__ZN8yixShell6commitEPh(yixShell*, unsigned char*);
extern "C" int __real__ZN8yixShell6commitEPh8yixFlush(yixShell*, unsigned char*, yixFlush);
extern "C" int __real__ZN8yixShell16commitCompletingEPh8yixFlushPb(yixShell*, unsigned char*,
                                                                   yixFlush, bool*);
extern "C" int __real__ZN8yixShell8completeEPh(yixShell*, unsigned char*);
extern "C" int __real__ZN8yixShell16completeTogetherEPKhm(yixShell*, const unsigned char*, size_t);
extern "C" int __real__ZN8yixShell14commitTogetherEPKhm8yixFlushPi(yixShell*, const unsigned char*,
                                                                   size_t, yixFlush, int*);

extern "C" int __wrap__ZN8yixShell6commitEPh(yixShell* shell, unsigned char* tid) {
  return around(wub_test::ShellCall::commit, tid,
                [&] { return __real__ZN8yixShell6commitEPh(shell, tid); });
}

extern "C" int __wrap__ZN8yixShell6commitEPh8yixFlush(yixShell* shell, unsigned char* tid,
                                                      yixFlush flush) {
  if (flush == yixFlush::Later) ++leavingTheirFlush;
  return around(wub_test::ShellCall::commit, tid,
                [&] { return __real__ZN8yixShell6commitEPh8yixFlush(shell, tid, flush); });
}

extern "C" int __wrap__ZN8yixShell16commitCompletingEPh8yixFlushPb(yixShell* shell,
                                                                   unsigned char* tid,
                                                                   yixFlush flush,
                                                                   bool* completed) {
  if (flush == yixFlush::Later) ++leavingTheirFlush;
  return around(wub_test::ShellCall::commit, tid, [&] {
    return __real__ZN8yixShell16commitCompletingEPh8yixFlushPb(shell, tid, flush, completed);
  });
}

extern "C" int __wrap__ZN8yixShell8completeEPh(yixShell* shell, unsigned char* tid) {
  return around(wub_test::ShellCall::complete, tid,
                [&] { return __real__ZN8yixShell8completeEPh(shell, tid); });
}

// yixShell::commitTogether: a commit of each of its TIDs, as the hook sees
// it; the hook looks before the unit and after each commit that succeeded.
extern "C" int __wrap__ZN8yixShell14commitTogetherEPKhm8yixFlushPi(yixShell* shell,
                                                                   const unsigned char* tids,
                                                                   size_t count, yixFlush flush,
                                                                   int* results) {
  // A unit counts by its TIDs: three of them add 3, as three single commits would.
  if (flush == yixFlush::Later) leavingTheirFlush += static_cast<int>(count);
  const wub_test::CommitHook look = current(wub_test::ShellCall::commit);
  for (size_t i = 0; look && i < count; ++i) look(tids + i * 24, false);
  const int rc =
      __real__ZN8yixShell14commitTogetherEPKhm8yixFlushPi(shell, tids, count, flush, results);
  // Each TID is judged by its own entry, not by rc: with results of 0, 5, 0 the hook sees the
  // first and the third, at bytes 0 and 48, as done.
  for (size_t i = 0; look && i < count; ++i)
    if (results[i] == 0) look(tids + i * 24, true);
  return rc;
}

// yixShell::completeTogether: a completion of each of its TIDs, as the hook
// sees it; the hook looks before the unit and after it, when it succeeded.
extern "C" int __wrap__ZN8yixShell16completeTogetherEPKhm(yixShell* shell,
                                                          const unsigned char* tids, size_t count) {
  const wub_test::CommitHook look = current(wub_test::ShellCall::complete);
  for (size_t i = 0; look && i < count; ++i) look(tids + i * 24, false);
  const int rc = __real__ZN8yixShell16completeTogetherEPKhm(shell, tids, count);
  // One return code stands for the whole unit, so the TIDs all get their second look or none does.
  for (size_t i = 0; look && rc == 0 && i < count; ++i) look(tids + i * 24, true);
  return rc;
}

// yixShell::sendRequest, refused while a ScopedRequestRefusal has requests
// left to refuse.
extern "C" int __real__ZN8yixShell11sendRequestEPhP14yixVelaMessage(yixShell*, unsigned char*,
                                                                    yixVelaMessage*);
extern "C" int __wrap__ZN8yixShell11sendRequestEPhP14yixVelaMessage(yixShell* shell,
                                                                    unsigned char* tid,
                                                                    yixVelaMessage* message) {
  // Takes one refusal from the budget without a lock. A failed exchange reloads left and the
  // condition tests it again, so a spent budget is not taken below zero. With 1 left and two
  // threads, one turns it into 0 and refuses; the other then reads 0 and passes its request on.
  for (int left = requestsToRefuse.load(); left > 0;) {
    if (!requestsToRefuse.compare_exchange_weak(left, left - 1)) continue;
    {
      std::lock_guard<std::mutex> lock(refusedMutex);
      refusedTids.emplace_back(tid, tid + 24);
    }
    // Counted after its TID is listed, so a test that waits for refused() to reach n finds at
    // least n TIDs.
    ++requestsRefused;
    return -1;
  }
  return __real__ZN8yixShell11sendRequestEPhP14yixVelaMessage(shell, tid, message);
}
