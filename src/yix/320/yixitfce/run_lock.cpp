#include "run_lock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "ldapcore/ldif_location.h"
#include "oslayer/ascii_text.h"
#include "oslayer/c_locale.h"

namespace yixitfce {
namespace {

constexpr size_t kIdChars = 40;

const char* environment(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

// A file or folder named two ways (relative, a doubled slash, a link) is
// one: keyed by its own path when it exists.
std::string canonical(const std::string& path) {
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string own = real;
  std::free(real);
  return own;
}

// A store file's URL is keyed by the file's own path and the context
// within it.
std::string storeKey(const std::string& url) {
  constexpr char kScheme[] = "file:///";
  constexpr size_t kSchemeChars = sizeof kScheme - 1;
  if (url.size() <= kSchemeChars || osl::asciiCaseCompareN(url.c_str(), kScheme, kSchemeChars) != 0)
    return url;
  const ldapcore::LdifLocation store = ldapcore::splitLdifLocation("/" + url.substr(kSchemeChars));
  return "file://" + canonical(store.path) + "\n" + store.contextDn.value_or("");
}

// Which directory the configuration comes from: the same id in two
// directories is two configurations. A PYLDIR that is set, even empty, is
// what the directory layer reads, whatever the settings file says.
std::string directoryKey() {
  if (const char* dir = std::getenv("PYLDIR")) return "PYLDIR=" + storeKey(dir);
  if (const char* file = environment("ORVANE_QUVO_SETTINGS")) return "SETTINGS=" + canonical(file);
  if (const char* home = environment("ORVANE_QUVO_HOME")) return "HOME=" + canonical(home);
  return "DEFAULT";
}

uint64_t fnv1a(const std::string& text) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

long readHolder(int fd) {
  char text[32] = {};
  const ssize_t got = pread(fd, text, sizeof text - 1, 0);
  if (got <= 0) return 0;
  char* end = nullptr;
  const long pid = std::strtol(text, &end, 10);
  return pid > 0 && end != text ? pid : 0;
}

// Whether pid has the file of info open: a named holder that does not is
// one that ended (its lock kept by a process it made) or an unrelated
// process that got its id. Unknown (another user's process) counts as yes.
bool holdsFile(long pid, const struct stat& info) {
  const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return errno != ENOENT;
  bool holds = false;
  while (const dirent* entry = readdir(dir)) {
    struct stat opened {};
    if (entry->d_name[0] != '.' && stat((folder + "/" + entry->d_name).c_str(), &opened) == 0 &&
        opened.st_dev == info.st_dev && opened.st_ino == info.st_ino) {
      holds = true;
      break;
    }
  }
  closedir(dir);
  return holds;
}

}  // namespace

std::string runLockPath(const std::string& folder, const std::string& configId) {
  // The id in the name is for people; the hash keeps names apart.
  std::string shown;
  for (char c : configId.substr(0, kIdChars)) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '_' || c == '-';
    shown += plain ? c : '_';
  }
  // Users run apart (each on a queue manager of its own), so the user is in
  // the key: another user's run neither refuses this one nor is refused.
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx",
                static_cast<unsigned long long>(
                    fnv1a(directoryKey() + '\n' + configId + '\n' + std::to_string(geteuid()))));
  return folder + "/yix-run-" + shown + "-" + hash + ".lock";
}

namespace {

// Why an attempt is to be made again.
enum class Again { No, Removed, Busy };

// One attempt; Removed when the file was removed under the lock (by a run
// that ended) and the lock must be taken on the one the name now has, Busy
// when it is held by no live run that could be named.
RunLockResult takeOnce(const std::string& path, Again* again) {
  *again = Again::No;
  RunLockResult result;
  // Never through a link another user left in a shared folder; the lock
  // works on a descriptor open for reading alone too.
  const int flags = O_CREAT | O_NOFOLLOW | O_CLOEXEC;
  int fd = open(path.c_str(), O_RDWR | flags, 0664);
  const bool writable = fd >= 0;
  if (fd < 0 && errno == EACCES) fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    result.problem = path + ": " + osl::cStrerror(errno);
    return result;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    result.problem = path + ": not a regular file";
    return result;
  }
  // The name is this user's: a file of another user there was put there to
  // be found, and its lock says nothing of this user's runs.
  if (info.st_uid != geteuid()) {
    close(fd);
    result.problem = path + ": made by user " + std::to_string(info.st_uid) + ", not by this user";
    return result;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error == EWOULDBLOCK) {
      const long named = readHolder(fd);
      result.holder = named > 0 && holdsFile(named, info) ? named : 0;
      // No holder that can be named: another run's sweep holds it for a
      // moment, a run that has just taken it has not written its id yet, or
      // the run named ended and left the lock to a process it made.
      if (result.holder == 0) *again = Again::Busy;
    } else {
      result.problem = path + ": " + osl::cStrerror(error);
    }
    close(fd);
    return result;
  }
  struct stat named {};
  if (stat(path.c_str(), &named) != 0 || named.st_ino != info.st_ino ||
      named.st_dev != info.st_dev) {
    close(fd);
    *again = Again::Removed;
    return result;
  }
  if (writable) {
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%ld\n", static_cast<long>(getpid()));
    if (ftruncate(fd, 0) != 0 || pwrite(fd, text, static_cast<size_t>(length), 0) != length) {
      // The lock holds all the same; only the holder's id cannot be shown.
    }
  }
  // Held until the process ends: the descriptor is never closed. A run
  // that ends normally, or quickly around threads it cannot join, removes
  // the file while it still holds the lock.
  static std::string heldPath;
  heldPath = path;
  std::atexit([] { unlink(heldPath.c_str()); });
  std::at_quick_exit([] { unlink(heldPath.c_str()); });
  result.taken = true;
  return result;
}

}  // namespace

void removeStaleRunLocks(const std::string& folder, const std::string& keep) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  constexpr char kPrefix[] = "yix-run-";
  constexpr char kSuffix[] = ".lock";
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() <= sizeof kPrefix + sizeof kSuffix - 2 || name.rfind(kPrefix, 0) != 0 ||
        name.compare(name.size() - (sizeof kSuffix - 1), std::string::npos, kSuffix) != 0)
      continue;
    const std::string path = folder + "/" + name;
    if (path == keep) continue;
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat info {};
    struct stat named {};
    // Taken here, the lock has no holder. A run that opened the file just
    // now finds it gone once it has the lock and takes the name anew.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        lstat(path.c_str(), &named) == 0 && named.st_ino == info.st_ino &&
        named.st_dev == info.st_dev) {
      unlink(path.c_str());
    }
    close(fd);
  }
  closedir(dir);
}

RunLockResult takeRunLock(const std::string& path) {
  constexpr int kAttempts = 16;
  RunLockResult result;
  for (int i = 0; i < kAttempts; ++i) {
    Again again = Again::No;
    result = takeOnce(path, &again);
    if (again == Again::Busy && i + 1 < kAttempts) {
      const timespec pause{0, 2000000};
      nanosleep(&pause, nullptr);
      continue;
    }
    if (again == Again::Removed) continue;
    if (result.taken) {
      // Killed runs leave their files behind; they would pile up.
      const size_t slash = path.rfind('/');
      removeStaleRunLocks(slash == std::string::npos ? "." : path.substr(0, slash), path);
    }
    return result;
  }
  result.problem = path + ": removed again and again while it was taken";
  return result;
}

}  // namespace yixitfce
