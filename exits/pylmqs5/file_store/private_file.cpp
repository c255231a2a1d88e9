#include "file_store/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "file_store/sql.h"
#include "oslayer/c_locale.h"
#include "pylxtra/pyl_error_codes.h"

namespace mqs {

// SQLite gives its -wal and -shm files the mode of the database file, so
// the one file created here decides all three.
void createPrivateFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd >= 0) {
    // The umask may only have taken bits away; fchmod makes it exact.
    ::fchmod(fd, 0600);
    ::close(fd);
  } else if (errno != EEXIST) {
    throw QmgrError(PYLRC_TRANSPORT_FAILURE,
                    "Cannot create queue manager file " + path + ": " + osl::cStrerror(errno));
  }
  // The folder may be one other users can write in: a file one of them left
  // at the name (or at SQLite's side files' names) would hold this user's
  // messages where they can read or change them.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const std::string name = path + suffix;
    struct stat info {};
    if (::lstat(name.c_str(), &info) != 0) continue;
    if (!S_ISREG(info.st_mode))
      throw QmgrError(PYLRC_TRANSPORT_FAILURE,
                      "Cannot use queue manager file " + name + ": it is not a plain file");
    if (info.st_uid != ::geteuid())
      throw QmgrError(PYLRC_TRANSPORT_FAILURE, "Cannot use queue manager file " + name +
                                                   ": it belongs to user " +
                                                   std::to_string(info.st_uid));
  }
}

}  // namespace mqs
