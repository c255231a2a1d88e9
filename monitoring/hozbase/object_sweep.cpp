#include "hozbase/object_sweep.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "hozbase/kernel_names.h"
#include "hozbase/trace_note.h"
#include "oslayer/named_object.h"
#include "oslayer/process.h"

RAS1_DEFINE_UNIT("hozbase");

namespace hoz {
namespace {

bool allDigits(const std::string& text) {
  if (text.empty()) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The digits after the prefix are a pid of this instance, or another
// instance's digits followed by a pid. Every reading is asked of the
// process it names, never of the instances' objects (an instance whose
// objects are being made afresh would look gone): a process that had
// started by the object's last change owns it when it is this instance's,
// and any reading's process that holds the object open or mapped owns it.
// Holding is asked even when the start looks later than the change: the
// change is a wall-clock time, and a clock stepped on since would show the
// owner as a later process.
bool anyReadingRuns(const std::string& name, const std::string& digits, int64_t changed,
                    uid_t owner) {
  for (size_t from = 0; from < digits.size(); ++from) {
    if (digits[from] == '0' || digits.size() - from > 9) continue;
    const int64_t pid = std::atoll(digits.c_str() + from);
    if (from == 0 && osl::processRanAt(pid, changed)) return true;
    if (osl::processHoldsNamed(pid, name, owner)) return true;
  }
  return false;
}

}  // namespace

int SweepDeadObjects() {
  const std::string& prefix = NamePrefix();
  int removed = 0;
  for (const std::string& name : osl::namedObjectsStartingWith(prefix)) {
    const std::string rest = name.substr(prefix.size());
    const size_t dash = rest.find('-');
    if (dash == std::string::npos) continue;
    const std::string pid = rest.substr(0, dash);
    if (!allDigits(pid) || !allDigits(rest.substr(dash + 1))) continue;
    int64_t changed = 0;
    uid_t owner = 0;
    if (!osl::namedObjectStatus(name, changed, owner) || anyReadingRuns(name, pid, changed, owner))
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
