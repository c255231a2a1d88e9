#include "file_store/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
    return;
  }
  if (errno == EEXIST) return;
  throw QmgrError(PYLRC_TRANSPORT_FAILURE,
                  "Cannot create queue manager file " + path + ": " + osl::cStrerror(errno));
}

}  // namespace mqs
