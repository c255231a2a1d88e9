// Named shared-memory objects outlive the processes that made them. A test
// or benchmark that gives itself a monitoring instance removes every object
// of that instance once its processes have ended. Objects are found by the
// start of their names, so an instance must end where no other run's
// instance goes on: a letter after the process id.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "oslayer/named_object.h"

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

// For an instance a test process uses in place, with no processes of its
// own to wait for: removed when the process exits (never by a child it
// forked, whose exit handlers run too).
inline void removeInstanceObjectsAtExit(const std::string& instance) {
  static std::string kept;
  static pid_t owner = 0;
  if (owner != 0) return;
  kept = instance;
  owner = getpid();
  std::atexit([] {
    if (getpid() == owner) removeInstanceObjects(kept);
  });
}

}  // namespace vela_test
