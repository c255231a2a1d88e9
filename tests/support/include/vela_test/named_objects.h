// Named shared-memory objects outlive the processes that made them. A test
// or benchmark that gives itself a monitoring instance removes every object
// of that instance once its processes have ended. Objects are found by the
// start of their names, so an instance must end where no other run's
// instance goes on: a letter after the process id. Only instances a test
// marked as its own are ever swept.
#pragma once

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "oslayer/named_object.h"
#include "oslayer/process_identity.h"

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

// A test instance's name has the shape a product instance may take too,
// so an instance is a test's only while its mark exists: made by the test
// process that set the instance up, named after the instance, that
// process's pid namespace, id and start (clock ticks since boot, which no
// clock step moves), and removed with the instance's objects.
inline const char* const kTestInstanceMark = "VELATESTMARK";

// This process's pid namespace, told by its inode; empty if unknown.
inline std::string pidNamespace() {
  char link[64] = {};
  const ssize_t length = readlink("/proc/self/ns/pid", link, sizeof link - 1);
  if (length <= 0) return {};
  std::string digits;
  for (const char c : std::string(link, static_cast<size_t>(length)))
    if (c >= '0' && c <= '9') digits += c;
  return digits;
}

inline std::string testInstanceMark(const std::string& instance, const std::string& space,
                                    const osl::ProcessIdentity& owner) {
  return std::string(kTestInstanceMark) + instance + "-" + space + "-" + std::to_string(owner.pid) +
         "-" + std::to_string(owner.start);
}

// Reads a mark back; false for any other name.
inline bool readTestInstanceMark(const std::string& name, std::string& instance, std::string& space,
                                 osl::ProcessIdentity& owner) {
  const std::string start = kTestInstanceMark;
  if (name.compare(0, start.size(), start) != 0) return false;
  std::vector<std::string> fields(1);
  for (size_t at = start.size(); at < name.size(); ++at) {
    const char c = name[at];
    if (c == '-') {
      fields.emplace_back();
    } else if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      fields.back() += c;
    } else {
      return false;
    }
  }
  if (fields.size() != 4 || fields[0].empty() || fields[0].size() > 16) return false;
  for (size_t field = 1; field < 4; ++field) {
    if (fields[field].empty() || fields[field].size() > 19) return false;
    for (const char c : fields[field])
      if (c < '0' || c > '9') return false;
  }
  instance = fields[0];
  space = fields[1];
  owner.pid = std::strtoll(fields[2].c_str(), nullptr, 10);
  owner.start = std::strtoll(fields[3].c_str(), nullptr, 10);
  return true;
}

// Whether this user made the object (a root run leaves other users' alone).
inline bool madeByThisUser(const std::string& name) {
  int64_t changed = 0;
  uid_t owner = 0;
  return osl::namedObjectStatus(name, changed, owner) && owner == geteuid();
}

// No agent sweeps another instance's objects, and a test process that was
// killed, or ended by a sanitizer's report, never removes its own: each new
// test instance removes this user's objects of marked instances whose
// process, in this pid namespace, has ended (gone, a zombie, or its id
// reused by a later process). The number of objects removed.
inline int removeEndedTestInstances() {
  const std::string here = pidNamespace();
  if (here.empty()) return 0;
  int removed = 0;
  for (const std::string& mark : osl::namedObjectsStartingWith(kTestInstanceMark)) {
    std::string instance;
    std::string space;
    osl::ProcessIdentity owner;
    if (!readTestInstanceMark(mark, instance, space, owner) || space != here ||
        !madeByThisUser(mark) || osl::processAlive(owner))
      continue;
    for (const std::string& name : instanceObjects(instance))
      if (madeByThisUser(name) && osl::unlinkNamed(name) == 0) ++removed;
    osl::unlinkNamed(mark);
  }
  return removed;
}

// Removes them, and this process's mark of the instance; the number of
// objects removed.
inline int removeInstanceObjects(const std::string& instance) {
  int removed = 0;
  for (const std::string& name : instanceObjects(instance))
    if (osl::unlinkNamed(name) == 0) ++removed;
  osl::unlinkNamed(testInstanceMark(instance, pidNamespace(), osl::thisProcess()));
  return removed;
}

// Marks `instance` as this test process's; false if the mark cannot be made.
inline bool markTestInstance(const std::string& instance) {
  const std::string name = testInstanceMark(instance, pidNamespace(), osl::thisProcess());
  const int fd = shm_open(("/" + name).c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  close(fd);
  return true;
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
  markTestInstance(instance);
  std::atexit([] {
    if (getpid() != owner) return;
    removeInstanceObjects(kept);
  });
}

}  // namespace vela_test
