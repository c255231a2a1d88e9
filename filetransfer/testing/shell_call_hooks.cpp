#include "shell_call_hooks.h"

#include <cstring>
#include <mutex>
#include <utility>

#include "wub_plugin_base.h"
#include "yixfw320/yix_shell.h"

namespace {

std::mutex mutex;
std::vector<wub_test::MadeTID> made;

// A hook armed for the nth call of one shell operation.
struct DueHook {
  int callsLeft = 0;
  wub_test::ShellHook pending;

  void arm(int nth, wub_test::ShellHook hook) {
    callsLeft = nth;
    pending = std::move(hook);
  }
  wub_test::ShellHook take() {
    if (!pending || --callsLeft > 0) return nullptr;
    return std::exchange(pending, nullptr);
  }
};

DueHook createHook;
DueHook readHook;

// Armed for one look under one shell id.
struct LookHook {
  unsigned long id = 0;
  wub_test::ShellHook before;
  wub_test::ShellHook after;
  bool armed = false;
};
LookHook lookHook;

LookHook takeLook(unsigned long id, const void* buffer) {
  std::lock_guard<std::mutex> lock(mutex);
  if (!lookHook.armed || buffer != nullptr || id != lookHook.id) return {};
  return std::exchange(lookHook, {});
}

wub_test::ShellHook takeDue(DueHook& hook) {
  std::lock_guard<std::mutex> lock(mutex);
  return hook.take();
}

}  // namespace

void wub_test::beforeCreateTID(int nth, ShellHook hook) {
  std::lock_guard<std::mutex> lock(mutex);
  createHook.arm(nth, std::move(hook));
  made.clear();
}

std::vector<wub_test::MadeTID> wub_test::createdTIDs() {
  std::lock_guard<std::mutex> lock(mutex);
  return made;
}

void wub_test::beforeGetUserData(int nth, ShellHook hook) {
  std::lock_guard<std::mutex> lock(mutex);
  readHook.arm(nth, std::move(hook));
}

void wub_test::aroundLengthLook(uint32_t key, ShellHook before, ShellHook after) {
  std::lock_guard<std::mutex> lock(mutex);
  lookHook = {key + WUB_USERDATA_KEY_BASE, std::move(before), std::move(after), true};
}

// yixShell::createTID(unsigned char*, bool, yixFlush), this first.
extern "C" int __real__ZN8yixShell9createTIDEPhb8yixFlush(yixShell*, unsigned char*, bool,
                                                          yixFlush);

extern "C" int __wrap__ZN8yixShell9createTIDEPhb8yixFlush(yixShell* shell, unsigned char* tid,
                                                          bool themeAction, yixFlush flush) {
  if (auto hook = takeDue(createHook)) hook(*shell);
  const int rc = __real__ZN8yixShell9createTIDEPhb8yixFlush(shell, tid, themeAction, flush);
  if (rc == 0) {
    wub_test::MadeTID copy;
    std::memcpy(copy.data(), tid, copy.size());
    std::lock_guard<std::mutex> lock(mutex);
    made.push_back(copy);
  }
  return rc;
}

// yixShell::getUserData(unsigned char*, unsigned int*, void*, unsigned long),
// this first.
extern "C" int __real__ZN8yixShell11getUserDataEPhPjPvm(yixShell*, unsigned char*, unsigned int*,
                                                        void*, unsigned long);

extern "C" int __wrap__ZN8yixShell11getUserDataEPhPjPvm(yixShell* shell, unsigned char* tid,
                                                        unsigned int* length, void* buffer,
                                                        unsigned long id) {
  if (auto hook = takeDue(readHook)) hook(*shell);
  const LookHook look = takeLook(id, buffer);
  if (look.before) look.before(*shell);
  const int rc = __real__ZN8yixShell11getUserDataEPhPjPvm(shell, tid, length, buffer, id);
  if (look.after) look.after(*shell);
  return rc;
}
