#include "hozbase/object_sweep.h"

#include <cstdlib>
#include <set>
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

// The digits after the prefix may also be another instance's digits
// followed by a pid, when that instance exists (its agent holds its
// "-ALIVE" mutex, or its bare-prefix mapping): the object is dead only
// when no such reading names a running process.
bool anyReadingRuns(const std::string& prefix, const std::string& digits,
                    const std::set<std::string>& present) {
  for (size_t from = 0; from < digits.size(); ++from) {
    if (digits[from] == '0' || digits.size() - from > 9) continue;
    const std::string instance = prefix + digits.substr(0, from);
    if (from > 0 && !present.count(instance) && !present.count(instance + "-ALIVE")) continue;
    if (osl::processStartTime(std::atoll(digits.c_str() + from)) >= 0) return true;
  }
  return false;
}

}  // namespace

int SweepDeadObjects() {
  const std::string& prefix = NamePrefix();
  int removed = 0;
  const std::vector<std::string> names = osl::namedObjectsStartingWith(prefix);
  const std::set<std::string> present(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string rest = name.substr(prefix.size());
    const size_t dash = rest.find('-');
    if (dash == std::string::npos) continue;
    const std::string pid = rest.substr(0, dash);
    if (!allDigits(pid) || !allDigits(rest.substr(dash + 1)) ||
        anyReadingRuns(prefix, pid, present))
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

}  // namespace hoz
