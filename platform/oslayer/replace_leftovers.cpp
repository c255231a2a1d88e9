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

// The path a temporary's name starts with: path, its last component cut
// where the name with the longest writer's mark would pass the longest
// name the folder takes, so a file whose own name is near that limit can
// be replaced too. The cut depends on the path alone, so every writer and
// the look for leftovers agree on it.
std::string temporaryStem(const std::string& path, const std::string& folder) {
  constexpr size_t kLongestMark = kMark.size() + 18 + 1 + 18 + 1 + kRandomPart;
  const long longest = pathconf(folder.c_str(), _PC_NAME_MAX);
  const size_t slash = path.find_last_of('/');
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  std::string stem = path;
  if (longest > static_cast<long>(kLongestMark) &&
      path.size() - start + kLongestMark > static_cast<size_t>(longest))
    stem.resize(start + static_cast<size_t>(longest) - kLongestMark);
  return stem;
}

bool firstLookAt(const std::string& path) {
  static std::mutex mutex;
  static std::set<std::string> looked;
  std::lock_guard lock(mutex);
  if (looked.size() >= kMostPathsKept) looked.clear();
  return looked.insert(path).second;
}

}  // namespace

std::string folderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

std::string temporaryPattern(const std::string& path) {
  const ProcessIdentity self = thisProcess();
  return temporaryStem(path, folderOf(path)) + std::string(kMark) + std::to_string(self.pid) + "." +
         std::to_string(self.start) + "." + std::string(kRandomPart, 'X');
}

void removeLeftoverTemporaries(const std::string& path) {
  if (!firstLookAt(path)) return;
  const std::string folder = folderOf(path);
  const std::string stem = temporaryStem(path, folder);
  const size_t slash = stem.find_last_of('/');
  const std::string base = slash == std::string::npos ? stem : stem.substr(slash + 1);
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
