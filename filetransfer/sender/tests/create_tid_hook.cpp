#include "create_tid_hook.h"

#include <cstring>
#include <mutex>
#include <utility>

#include "yixfw320/yix_shell.h"

namespace {

std::mutex mutex;
int callsLeft = 0;
std::function<void(yixShell&)> pending;
std::vector<wub_test::MadeTID> made;

std::function<void(yixShell&)> takeDueHook() {
  std::lock_guard<std::mutex> lock(mutex);
  if (!pending || --callsLeft > 0) return nullptr;
  return std::exchange(pending, nullptr);
}

}  // namespace

void wub_test::beforeCreateTID(int nth, std::function<void(yixShell&)> hook) {
  std::lock_guard<std::mutex> lock(mutex);
  callsLeft = nth;
  pending = std::move(hook);
  made.clear();
}

std::vector<wub_test::MadeTID> wub_test::createdTIDs() {
  std::lock_guard<std::mutex> lock(mutex);
  return made;
}

// yixShell::createTID(unsigned char*, bool, yixFlush), this first.
extern "C" int __real__ZN8yixShell9createTIDEPhb8yixFlush(yixShell*, unsigned char*, bool,
                                                          yixFlush);

extern "C" int __wrap__ZN8yixShell9createTIDEPhb8yixFlush(yixShell* shell, unsigned char* tid,
                                                          bool themeAction, yixFlush flush) {
  if (auto hook = takeDueHook()) hook(*shell);
  const int rc = __real__ZN8yixShell9createTIDEPhb8yixFlush(shell, tid, themeAction, flush);
  if (rc == 0) {
    wub_test::MadeTID copy;
    std::memcpy(copy.data(), tid, copy.size());
    std::lock_guard<std::mutex> lock(mutex);
    made.push_back(copy);
  }
  return rc;
}
