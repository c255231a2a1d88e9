#include "hozbase/object_sweep.h"

#include <cerrno>
#include <string>
#include <vector>

#include "hozbase/kernel_names.h"
#include "hozbase/trace_note.h"
#include "oslayer/named_object.h"
#include "oslayer/process.h"

RAS1_DEFINE_UNIT("hozbase");

namespace hoz {
namespace {

// Asked of the process the name carries, never of the instance's objects
// (an instance whose objects are being made afresh would look gone): a
// process that had started by the object's last change owns it, and so does
// one that holds it open or mapped. Holding is asked even when the start
// looks later than the change: the change is a wall-clock time, and a clock
// stepped on since would show the owner as a later process.
bool ownerRuns(const std::string& name, int64_t pid, int64_t changed, uid_t owner) {
  return osl::processRanAt(pid, changed) || osl::processHoldsNamed(pid, name, owner);
}

}  // namespace

int SweepDeadObjects() {
  int removed = 0;
  for (const std::string& name : osl::namedObjectsStartingWith(NamePrefix())) {
    int64_t pid = 0;
    if (!ProcessOfName(name, pid)) continue;
    int64_t changed = 0;
    uid_t owner = 0;
    if (!osl::namedObjectStatus(name, changed, owner) || ownerRuns(name, pid, changed, owner))
      continue;
    if (osl::unlinkNamed(name) == 0) {
      HOZ_NOTE("Removed %s of an ended process", name.c_str());
      ++removed;
    }
  }
  return removed;
}

int RemoveInstanceObjects() {
  int removed = 0;
  // "-NARG", "-LARG", "-ALIVE", "-N2ARG".
  for (const int kind : {10, 12, 14, 16})
    if (osl::unlinkNamed(Key(kind).text()) == 0) ++removed;
  return removed;
}

bool UnusableObjectError(int error) { return error == ETIMEDOUT || error == EINVAL; }

void RemoveObjectsOfKinds(std::initializer_list<int> kinds) {
  for (const int kind : kinds) {
    const std::string name = Key(kind).text();
    if (osl::unlinkNamed(name) == 0)
      HOZ_ERROR_NOTE("Removed %s, which was of no use", name.c_str());
  }
}

}  // namespace hoz
