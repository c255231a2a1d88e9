#include "hozbase/kernel_names.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>

#include "hozbase/trace_note.h"
#include "oslayer/ascii_text.h"
#include "oslayer/process.h"
#include "oslayer/setting_default.h"
#include "saq/bss1.h"

RAS1_DEFINE_UNIT("hozbase");

namespace hoz {
namespace {

struct Platform {
  std::string prefix = "WYNAVO";
  bool withInstance = false;
  TimeValue bootTime;
  osl::NamedAccess access;
};

Platform& platform() {
  static Platform value;
  return value;
}

std::atomic<uint32_t> nameCounter{0};

// Unset is told from empty: the environment first, then the settings file.
std::optional<std::string> setting(const char* name) {
  if (const char* value = BSS1_GetEnv(name, nullptr)) return std::string(value);
  return osl::settingDefault(name);
}

bool instanceUsable(const std::string& instance) {
  if (instance.size() > 16) return false;
  for (const char c : instance) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum) return false;
  }
  return true;
}

bool allDigits(const std::string& text, size_t from, size_t to) {
  if (from >= to) return false;
  for (size_t at = from; at < to; ++at)
    if (text[at] < '0' || text[at] > '9') return false;
  return true;
}

TimeValue upTime() {
  timespec since{};
  clock_gettime(CLOCK_BOOTTIME, &since);
  return TimeValue{static_cast<uint32_t>(since.tv_sec),
                   static_cast<uint32_t>(since.tv_nsec / 1000000)};
}

const char* suffixOf(int kind) {
  switch (kind) {
    case 4:
    case 5:
      return "";
    case 10:
    case 11:
      return "-NARG";
    case 12:
    case 13:
      return "-LARG";
    case 14:
    case 15:
      return "-ALIVE";
    case 16:
      return "-N2ARG";
    default:
      return nullptr;
  }
}

}  // namespace

bool PlatformInitialize(const char* program, int messaging) {
  const std::string instance = setting("HOZINSTANCE").value_or("");
  if (!instanceUsable(instance)) {
    HOZ_ERROR_NOTE("HOZINSTANCE %s refused: at most 16 letters and digits", instance.c_str());
    return false;
  }
  Platform& state = platform();
  state.prefix = std::string(messaging ? "WYNAVO" : "LDAPAVO") + instance;
  state.withInstance = !instance.empty();
  state.access.group = osl::groupNamed(setting("HOZGROUP").value_or(""));
  // The exits trust the objects of their own user, root's and the agent's
  // user's; an agent opens only what its registered partners made.
  state.access.trustedOwner = osl::userNamed(setting("HOZAGENTUSER").value_or(""));
  state.access.anyOwner = !program || (osl::asciiCaseCompare(program, "hozsexit") != 0 &&
                                       osl::asciiCaseCompare(program, "hozspsub") != 0);
  const TimeValue now = CurrentTime();
  if (program && osl::asciiCaseCompare(program, "hozspsub") == 0) {
    HOZ_NOTE("Using current time for boot time");
    state.bootTime = now;
  } else {
    state.bootTime = SubtractTime(now, upTime());
  }
  TimePrint("Boot Time %s", state.bootTime);
  return true;
}

const std::string& NamePrefix() { return platform().prefix; }
// An instance ends in letters or digits as a pid begins: the dash after it
// keeps instance "A1" of pid 23 from naming what instance "A12" of pid 3
// names.
std::string ProcessNamePrefix(int64_t pid) {
  return NamePrefix() + (platform().withInstance ? "-" : "") + std::to_string(pid) + "-";
}
std::string OwnNamePrefix() { return ProcessNamePrefix(osl::processId()); }

bool ProcessOfName(const std::string& name, int64_t& pid) {
  const std::string& prefix = NamePrefix();
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  size_t at = prefix.size();
  if (platform().withInstance && (at >= name.size() || name[at++] != '-')) return false;
  const size_t dash = name.find('-', at);
  if (dash == std::string::npos || !allDigits(name, at, dash) ||
      !allDigits(name, dash + 1, name.size()))
    return false;
  // No pid has a leading zero, nor more digits than an int holds.
  if (dash - at > 9 || name[at] == '0') return false;
  pid = std::atoll(name.c_str() + at);
  return true;
}

bool NameOfThisInstance(const std::string& name) {
  const std::string& prefix = NamePrefix();
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  const std::string rest = name.substr(prefix.size());
  for (const int kind : {4, 10, 12, 14, 16})
    if (rest == suffixOf(kind)) return true;
  int64_t pid = 0;
  return ProcessOfName(name, pid);
}
TimeValue BootTime() { return platform().bootTime; }
const osl::NamedAccess& ObjectAccess() { return platform().access; }

void SetNameCounterForTesting(uint32_t next) { nameCounter.store(next); }

Key::Key(int kindOfName) : kind(kindOfName) {
  const std::string& prefix = NamePrefix();
  if (kind >= 1 && kind <= 3) {
    const uint32_t counter = nameCounter.fetch_add(1);
    // Unsigned: past 2^31 a sign would put a second dash in the name, and
    // the sweep would no longer know it as a process's own.
    std::snprintf(name, sizeof name, "%s%u", OwnNamePrefix().c_str(), counter);
  } else if (const char* suffix = suffixOf(kind)) {
    std::snprintf(name, sizeof name, "%s%s", prefix.c_str(), suffix);
  }
  HOZ_NOTE("Key is %s", name);
}

Key::Key(const char* text, int kindOfName) : kind(kindOfName) {
  if (text && std::strlen(text) < sizeof name) std::strcpy(name, text);
}

std::string Key::text() const { return std::string(name, strnlen(name, sizeof name)); }

bool Key::operator==(const Key& other) const {
  return kind == other.kind && std::strncmp(name, other.name, sizeof name) == 0;
}

void Key::Print() const {
  HOZ_NOTE("this = %p", static_cast<const void*>(this));
  HOZ_NOTE("key = %.*s\n", kKeyNameBytes, name);
}

void LockInfo::Print() const {
  HOZ_NOTE("this = %p", static_cast<const void*>(this));
  key.Print();
}

void ShmInfo::Print() const {
  HOZ_NOTE("this = %p", static_cast<const void*>(this));
  key.Print();
}

EventInfo::EventInfo(int eventKind, int mutexKind, int readyKind, int withMutexWord)
    : event(eventKind), withMutex(withMutexWord), mutex(mutexKind), ready(readyKind) {}

void EventInfo::Print() const {
  HOZ_NOTE("this = %p", static_cast<const void*>(this));
  event.Print();
  mutex.Print();
  ready.Print();
}

}  // namespace hoz
