#include "wake_word.h"

#include <fcntl.h>
#include <linux/futex.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>

#include "pylxtra/pyl_error_codes.h"
#include "sql.h"

namespace mqs {
namespace {

constexpr off_t kFileSize = 4096;

long futex(uint32_t* word, int op, uint32_t value, const timespec* timeout) {
  return syscall(SYS_futex, word, op, value, timeout, nullptr, 0);
}

}  // namespace

WakeWord::WakeWord(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0)
    throw QmgrError(PYLRC_TRANSPORT_FAILURE,
                    "Cannot open wake file " + path + ": " + std::strerror(errno));
  struct stat info {};
  if (fstat(fd, &info) != 0 || (info.st_size < kFileSize && ftruncate(fd, kFileSize) != 0)) {
    const int error = errno;
    close(fd);
    throw QmgrError(PYLRC_TRANSPORT_FAILURE,
                    "Cannot size wake file " + path + ": " + std::strerror(error));
  }
  void* map = mmap(nullptr, kFileSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  if (map == MAP_FAILED) throw QmgrError(PYLRC_TRANSPORT_FAILURE, "Cannot map wake file " + path);
  word_ = static_cast<uint32_t*>(map);
}

WakeWord::~WakeWord() { munmap(word_, kFileSize); }

uint32_t WakeWord::current() const { return __atomic_load_n(word_, __ATOMIC_ACQUIRE); }

void WakeWord::signal() {
  __atomic_fetch_add(word_, 1, __ATOMIC_RELEASE);
  futex(word_, FUTEX_WAKE, INT_MAX, nullptr);
}

void WakeWord::wait(uint32_t seen, int64_t millis) const {
  if (millis <= 0) return;
  const timespec timeout{static_cast<time_t>(millis / 1000),
                         static_cast<long>((millis % 1000) * 1000000)};
  futex(word_, FUTEX_WAIT, seen, &timeout);
}

}  // namespace mqs
