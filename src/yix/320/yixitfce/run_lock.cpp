#include "run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace yixitfce {
namespace {

constexpr size_t kIdChars = 40;

const char* environment(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

// Which directory the configuration comes from: the same id in two
// directories is two configurations.
std::string directoryKey() {
  if (const char* dir = environment("PYLDIR")) return std::string("PYLDIR=") + dir;
  if (const char* file = environment("ORVANE_QUVO_SETTINGS"))
    return std::string("SETTINGS=") + file;
  if (const char* home = environment("ORVANE_QUVO_HOME")) return std::string("HOME=") + home;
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

}  // namespace

std::string runLockPath(const std::string& folder, const std::string& configId) {
  // The id in the name is for people; the hash keeps names apart.
  std::string shown;
  for (char c : configId.substr(0, kIdChars)) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '_' || c == '-';
    shown += plain ? c : '_';
  }
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx",
                static_cast<unsigned long long>(fnv1a(directoryKey() + '\n' + configId)));
  return folder + "/yix-run-" + shown + "-" + hash + ".lock";
}

namespace {

// One attempt; *again when the file was removed under the lock (by a run
// that ended) and the lock must be taken on the one the name now has.
RunLockResult takeOnce(const std::string& path, bool* again) {
  *again = false;
  RunLockResult result;
  // Never through a link another user left in a shared folder; the lock
  // works on a descriptor open for reading alone too.
  const int flags = O_CREAT | O_NOFOLLOW | O_CLOEXEC;
  int fd = open(path.c_str(), O_RDWR | flags, 0664);
  const bool writable = fd >= 0;
  if (fd < 0 && errno == EACCES) fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    result.problem = path + ": " + std::strerror(errno);
    return result;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    result.problem = path + ": not a regular file";
    return result;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error == EWOULDBLOCK) {
      result.holder = readHolder(fd);
    } else {
      result.problem = path + ": " + std::strerror(error);
    }
    close(fd);
    return result;
  }
  struct stat named {};
  if (stat(path.c_str(), &named) != 0 || named.st_ino != info.st_ino ||
      named.st_dev != info.st_dev) {
    close(fd);
    *again = true;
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
  // that ends normally removes the file while it still holds the lock.
  static std::string heldPath;
  heldPath = path;
  std::atexit([] { unlink(heldPath.c_str()); });
  result.taken = true;
  return result;
}

}  // namespace

RunLockResult takeRunLock(const std::string& path) {
  constexpr int kAttempts = 16;
  for (int i = 0; i < kAttempts; ++i) {
    bool again = false;
    RunLockResult result = takeOnce(path, &again);
    if (!again) return result;
  }
  RunLockResult result;
  result.problem = path + ": removed again and again while it was taken";
  return result;
}

}  // namespace yixitfce
