#include "replace_leftovers.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <set>
#include <string_view>

#include "oslayer/process_identity.h"

namespace osl {
namespace {

constexpr std::string_view kMark = ".~";
constexpr size_t kRandomPart = 6;  // mkstemp's six characters
// Paths looked at; past this many the set starts again (a path looked at
// twice costs one more listing, nothing else).
constexpr size_t kMostPathsKept = 4096;

// A decimal number of at most 18 digits, the whole text.
bool numberOf(std::string_view text, int64_t& value) {
  if (text.empty() || text.size() > 18) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

// The writer named by `name`, a temporary of a rewrite of `base`.
bool writerOf(std::string_view name, std::string_view base, ProcessIdentity& writer) {
  if (name.size() <= base.size() + kMark.size() || name.substr(0, base.size()) != base)
    return false;
  std::string_view rest = name.substr(base.size());
  if (rest.substr(0, kMark.size()) != kMark) return false;
  rest.remove_prefix(kMark.size());
  const size_t first = rest.find('.');
  if (first == std::string_view::npos) return false;
  const size_t second = rest.find('.', first + 1);
  if (second == std::string_view::npos || rest.size() - second - 1 != kRandomPart) return false;
  return numberOf(rest.substr(0, first), writer.pid) &&
         numberOf(rest.substr(first + 1, second - first - 1), writer.start);
}

bool firstLookAt(const std::string& path) {
  static std::mutex mutex;
  static std::set<std::string> looked;
  std::lock_guard lock(mutex);
  if (looked.size() >= kMostPathsKept) looked.clear();
  return looked.insert(path).second;
}

}  // namespace

std::string temporaryPattern(const std::string& path) {
  const ProcessIdentity self = thisProcess();
  return path + std::string(kMark) + std::to_string(self.pid) + "." + std::to_string(self.start) +
         "." + std::string(kRandomPart, 'X');
}

void removeLeftoverTemporaries(const std::string& path) {
  if (!firstLookAt(path)) return;
  const size_t slash = path.find_last_of('/');
  const std::string folder =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  DIR* listing = opendir(folder.c_str());
  if (!listing) return;
  const ProcessIdentity self = thisProcess();
  while (const dirent* entry = readdir(listing)) {
    ProcessIdentity writer;
    if (!writerOf(entry->d_name, base, writer)) continue;
    if ((writer.pid == self.pid && writer.start == self.start) || processAlive(writer)) continue;
    unlinkat(dirfd(listing), entry->d_name, 0);
  }
  closedir(listing);
}

}  // namespace osl
