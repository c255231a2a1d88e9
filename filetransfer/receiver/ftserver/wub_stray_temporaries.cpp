#include "wub_stray_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <charconv>
#include <map>
#include <mutex>
#include <set>
#include <string_view>
#include <vector>

#include "oslayer/process_identity.h"
#include "wub_path.h"
#include "wub_placed_mark.h"

namespace {

constexpr const char* kAttribute = "user.velafiletransfer.receiving";
constexpr const char* kRecordsAttribute = "user.velafiletransfer.records";
// A service name is at most 127 bytes; anything longer is not a mark.
constexpr size_t kLongestMark = 256;

struct Temporaries {
  std::mutex mutex;
  std::map<const void*, std::string> held;  // receiver: its temporary name
  std::multiset<std::string> names;         // the names held
  std::set<std::string> swept;              // folders looked at
};

Temporaries& temporaries() {
  static Temporaries* process = new Temporaries;  // used until the process ends
  return *process;
}

void releaseLocked(Temporaries& t, const void* owner) {
  const auto at = t.held.find(owner);
  if (at == t.held.end()) return;
  const auto name = t.names.find(at->second);
  if (name != t.names.end()) t.names.erase(name);
  t.held.erase(at);
}

// The mark: the service's name, a newline, and the writing process's id
// and start time, so a temporary of another process still at work on it
// is never taken for a stray.
std::string markOf(const std::string& service) {
  const osl::ProcessIdentity self = osl::thisProcess();
  return service + '\n' + std::to_string(self.pid) + ' ' + std::to_string(self.start);
}

// A mark of service written by this process or by one that is gone.
bool strayMark(const char* stored, size_t length, const std::string& service) {
  const std::string_view mark(stored, length);
  if (mark.size() <= service.size() || mark.compare(0, service.size(), service) != 0 ||
      mark[service.size()] != '\n')
    return false;
  osl::ProcessIdentity writer;
  const char* at = stored + service.size() + 1;
  const char* end = stored + length;
  auto [afterPid, pidError] = std::from_chars(at, end, writer.pid);
  if (pidError != std::errc() || afterPid == end || *afterPid != ' ') return false;
  auto [afterStart, startError] = std::from_chars(afterPid + 1, end, writer.start);
  if (startError != std::errc() || afterStart != end) return false;
  const osl::ProcessIdentity self = osl::thisProcess();
  if (writer.pid == self.pid && writer.start == self.start) return true;
  return !osl::processAlive(writer);
}

// Where the writing connector keeps the records that name its temporaries:
// this host (a process id means nothing on another) and the work queue.
std::string recordsHomeOf(const std::string& workQueue) {
  // Asked once a process: every temporary file asked for it.
  static const std::string host = [] {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) name[0] = '\0';
    return std::string(name);
  }();
  return host + '\n' + workQueue;
}

bool homeIs(int fd, const std::string& home) {
  char stored[kLongestMark];
  const ssize_t length = fgetxattr(fd, kRecordsAttribute, stored, sizeof stored);
  return length >= 0 && std::string_view(stored, static_cast<size_t>(length)) == home;
}

bool carriesStrayMark(int dirFd, const std::string& name, const std::string& service,
                      const std::string& home) {
  const int fd = openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  char stored[kLongestMark];
  ssize_t length = -1;
  // A file marked placed is a target (a user's may have such a name too),
  // or one whose rename a restart finishes.
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && !WUB_CarriesAnyPlacedMark(fd) &&
      homeIs(fd, home))
    length = fgetxattr(fd, kAttribute, stored, sizeof stored);
  close(fd);
  return length >= 0 && strayMark(stored, static_cast<size_t>(length), service);
}

std::vector<std::string> temporaryNamesIn(int dirFd) {
  std::vector<std::string> found;
  const int listing = fcntl(dirFd, F_DUPFD_CLOEXEC, 0);
  if (listing < 0) return found;
  DIR* folder = fdopendir(listing);
  if (folder == nullptr) {
    close(listing);
    return found;
  }
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (WUB_Path::isReceivingTemporaryName(name)) found.push_back(name);
  }
  closedir(folder);
  return found;
}

}  // namespace

void WUB_HoldTemporary(const void* owner, const std::string& name) {
  Temporaries& t = temporaries();
  std::lock_guard<std::mutex> lock(t.mutex);
  releaseLocked(t, owner);
  t.held.emplace(owner, name);
  t.names.insert(name);
}

void WUB_ReleaseTemporary(const void* owner) {
  Temporaries& t = temporaries();
  std::lock_guard<std::mutex> lock(t.mutex);
  releaseLocked(t, owner);
}

bool WUB_MarkTemporary(int fd, const std::string& service, const std::string& workQueue) {
  if (fd < 0 || service.empty()) return false;
  const std::string mark = markOf(service);
  const std::string home = recordsHomeOf(workQueue);
  if (mark.size() > kLongestMark || home.size() > kLongestMark) return false;
  // The home first: a file with the service's mark alone is never swept.
  if (!workQueue.empty() && fsetxattr(fd, kRecordsAttribute, home.data(), home.size(), 0) != 0)
    return false;
  return fsetxattr(fd, kAttribute, mark.data(), mark.size(), 0) == 0;
}

void WUB_UnmarkTemporary(int fd) {
  fremovexattr(fd, kAttribute);
  fremovexattr(fd, kRecordsAttribute);
}

int WUB_RemoveStrayTemporaries(const std::string& root, const std::string& temporaryPath,
                               const std::string& service, const std::string& workQueue) {
  if (service.empty() || workQueue.empty()) return 0;
  const size_t slash = temporaryPath.rfind('/');
  const std::string folder =
      slash == std::string::npos ? std::string() : temporaryPath.substr(0, slash);
  Temporaries& t = temporaries();
  {
    std::lock_guard<std::mutex> lock(t.mutex);
    if (t.swept.count(folder) != 0) return 0;
  }
  const std::string home = recordsHomeOf(workQueue);
  int dirFd = -1;
  std::string leaf;
  if (WUB_Path::openConfinedPathFolder(root.c_str(), temporaryPath.c_str(), &dirFd, &leaf) !=
      WUB_Success)
    return 0;
  {
    std::lock_guard<std::mutex> lock(t.mutex);
    t.swept.insert(folder);
  }
  int removed = 0;
  for (const std::string& name : temporaryNamesIn(dirFd)) {
    if (!carriesStrayMark(dirFd, name, service, home)) continue;
    // Looked at again under the lock: a receiver that takes the name holds
    // it before it opens the file.
    std::lock_guard<std::mutex> lock(t.mutex);
    if (t.names.count(name) != 0) continue;
    if (unlinkat(dirFd, name.c_str(), 0) == 0) ++removed;
  }
  close(dirFd);
  return removed;
}
