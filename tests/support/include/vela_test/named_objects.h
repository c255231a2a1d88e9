// Named shared-memory objects outlive the processes that made them. A test
// or benchmark that gives itself a monitoring instance removes every object
// of that instance once its processes have ended. Objects are found by the
// start of their names, so an instance must end where no other run's
// instance goes on: a letter after the process id.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "oslayer/named_object.h"
#include "oslayer/process.h"

namespace vela_test {

// The objects of both families of the instance that exist now.
inline std::vector<std::string> instanceObjects(const std::string& instance) {
  std::vector<std::string> names;
  if (instance.empty()) return names;
  for (const char* family : {"WYNAVO", "LDAPAVO"})
    for (std::string& name : osl::namedObjectsStartingWith(family + instance))
      names.push_back(std::move(name));
  return names;
}

// Removes them; the number removed.
inline int removeInstanceObjects(const std::string& instance) {
  int removed = 0;
  for (const std::string& name : instanceObjects(instance))
    if (osl::unlinkNamed(name) == 0) ++removed;
  return removed;
}

// Whether `name` is an object of a test instance (a capital letter, the
// test process's id, a letter), and that process's id.
inline bool testInstanceProcess(const std::string& name, int64_t& pid) {
  for (const char* family : {"WYNAVO", "LDAPAVO"}) {
    const std::string start = family;
    if (name.compare(0, start.size(), start) != 0) continue;
    size_t at = start.size();
    if (at >= name.size() || name[at] < 'A' || name[at] > 'Z') return false;
    const size_t digits = ++at;
    while (at < name.size() && name[at] >= '0' && name[at] <= '9') ++at;
    if (at == digits || at - digits > 9 || name[digits] == '0') return false;
    if (at >= name.size() || name[at] < 'A' || name[at] > 'Z') return false;
    pid = std::atoll(name.substr(digits, at - digits).c_str());
    return true;
  }
  return false;
}

// No agent sweeps another instance's objects, and a test process that was
// killed, or ended by a sanitizer's report, never removes its own: each new
// test instance removes those of test processes that have ended (judged by
// the process's start, so a reused id does not keep them). The number
// removed.
inline int removeEndedTestInstances() {
  int removed = 0;
  for (const char* family : {"WYNAVO", "LDAPAVO"}) {
    for (const std::string& name : osl::namedObjectsStartingWith(family)) {
      int64_t pid = 0;
      int64_t changed = 0;
      uid_t owner = 0;
      if (!testInstanceProcess(name, pid) || !osl::namedObjectStatus(name, changed, owner) ||
          osl::processRanAt(pid, changed))
        continue;
      if (osl::unlinkNamed(name) == 0) ++removed;
    }
  }
  return removed;
}

// For an instance a test process uses in place, with no processes of its
// own to wait for: removed when the process exits (never by a child it
// forked, whose exit handlers run too).
inline void removeInstanceObjectsAtExit(const std::string& instance) {
  static std::string kept;
  static pid_t owner = 0;
  if (owner != 0) return;
  kept = instance;
  owner = getpid();
  removeEndedTestInstances();
  std::atexit([] {
    if (getpid() == owner) removeInstanceObjects(kept);
  });
}

}  // namespace vela_test
