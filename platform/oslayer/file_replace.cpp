// Whole-file replacement through a temporary file and rename.
#include "oslayer/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace osl {

ReplaceFailure replaceFile(const std::string& path, const std::function<bool(std::FILE*)>& write,
                           const std::function<bool()>& beforeCommit, unsigned newFileMode) {
  std::string temporary = path + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return ReplaceFailure::kCreate;
  struct stat info {};
  const mode_t mode =
      stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : (newFileMode & 07777);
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
