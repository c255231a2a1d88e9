// Whole-file replacement through a temporary file and rename.
#include "oslayer/file_replace.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "replace_leftovers.h"

namespace osl {
namespace {

// Whether path is a file whose owner, group and bits the new contents
// take. A link is not, nor another user's file in a folder everyone may
// write in (left there for this writer to find): the new file is then the
// writer's own, with the bits asked for a new one.
bool replacedFile(const std::string& path, struct stat& info) {
  if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (info.st_uid == geteuid()) return true;
  struct stat folderInfo {};
  return stat(folderOf(path).c_str(), &folderInfo) == 0 && (folderInfo.st_mode & S_IWOTH) == 0;
}

// The stop signals wait while the temporary file exists: a stop ends the
// process once the file is renamed or removed, never leaving it behind
// (its contents are not lost work: path is as it was, or as it is now).
class StopSignalsHeld {
 public:
  StopSignalsHeld() {
    sigset_t stops;
    sigemptyset(&stops);
    for (const int stop : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&stops, stop);
    pthread_sigmask(SIG_BLOCK, &stops, &before_);
  }
  ~StopSignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  StopSignalsHeld(const StopSignalsHeld&) = delete;
  StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

 private:
  sigset_t before_;
};

}  // namespace

ReplaceFailure replaceFile(const std::string& path, const std::function<bool(std::FILE*)>& write,
                           const std::function<bool()>& beforeCommit, unsigned newFileMode) {
  const StopSignalsHeld held;
  removeLeftoverTemporaries(path);
  std::string temporary = temporaryPattern(path);
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return ReplaceFailure::kCreate;
  struct stat info {};
  const bool replacing = replacedFile(path, info);
  const mode_t mode = replacing ? (info.st_mode & 07777) : (newFileMode & 07777);
  // A group member's rewrite of a shared file would otherwise hand it to
  // the writer's own group, and root's to root, shutting its owner out.
  // What cannot be kept (another owner, a group the writer is not in) is
  // left as it is made; the bits are set after, as a change of owner clears
  // some of them.
  if (replacing && (info.st_uid != geteuid() || info.st_gid != getegid()) &&
      fchown(fd, info.st_uid, info.st_gid) != 0) {
    if (fchown(fd, static_cast<uid_t>(-1), info.st_gid) != 0) {
      // The writer's own group stays.
    }
  }
  std::FILE* out = fchmod(fd, mode) == 0 ? fdopen(fd, "wb") : nullptr;
  if (out == nullptr) {
    const int cause = errno;
    close(fd);
    unlink(temporary.c_str());
    errno = cause;
    return ReplaceFailure::kCreate;
  }
  bool written = write(out);
  written = std::fflush(out) == 0 && written;
  written = fsync(fileno(out)) == 0 && written;
  written = std::fclose(out) == 0 && written;
  if (!written) {
    const int cause = errno;
    unlink(temporary.c_str());
    errno = cause;
    return ReplaceFailure::kWrite;
  }
  if ((beforeCommit && !beforeCommit()) || rename(temporary.c_str(), path.c_str()) != 0) {
    const int cause = errno;
    unlink(temporary.c_str());
    errno = cause;
    return ReplaceFailure::kCommit;
  }
  return ReplaceFailure::kNone;
}

unsigned narrowedByUmask(unsigned mode) {
  unsigned mask = 022;
  if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[128];
    while (std::fgets(line, sizeof line, status) != nullptr) {
      unsigned read = 0;
      if (std::sscanf(line, "Umask: %o", &read) == 1) {
        mask = read;
        break;
      }
    }
    std::fclose(status);
  }
  return mode & ~mask & 07777;
}

bool keepCopy(const std::string& path, const std::string& backup) {
  if (unlink(backup.c_str()) != 0 && errno != ENOENT) return false;
  if (link(path.c_str(), backup.c_str()) == 0) return true;
  if (errno == ENOENT) return true;
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) return errno == ENOENT;
  const ReplaceFailure failure = replaceFile(backup, [in](std::FILE* out) {
    char buffer[8192];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
      if (std::fwrite(buffer, 1, n, out) != n) return false;
    return std::ferror(in) == 0;
  });
  std::fclose(in);
  return failure == ReplaceFailure::kNone;
}

}  // namespace osl
