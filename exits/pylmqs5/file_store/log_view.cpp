#include "file_store/log_view.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace mqs {

namespace {

// Address space only: the log stays far below it (a checkpoint restarts it
// at a few thousand pages); reads past it go to the file.
constexpr int64_t kViewBytes = int64_t{256} << 20;

}  // namespace

void openLogView(LogView& view, const char* path) {
  view.fd = -1;
  view.bytes = nullptr;
  view.known = 0;
  view.readSinceDrop = 0;
  if (path == nullptr) return;
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  void* bytes = mmap(nullptr, kViewBytes, PROT_READ, MAP_SHARED, fd, 0);
  if (bytes == MAP_FAILED) {
    ::close(fd);
    return;
  }
  view.fd = fd;
  view.bytes = static_cast<unsigned char*>(bytes);
}

bool readLogView(LogView& view, void* out, int amount, int64_t offset) {
  if (view.bytes == nullptr || amount <= 0 || offset < 0 || offset > kViewBytes - amount)
    return false;
  if (offset + amount > view.known) {
    struct stat info {};
    if (fstat(view.fd, &info) != 0) return false;
    view.known = std::min<int64_t>(info.st_size, kViewBytes);
    if (offset + amount > view.known) return false;  // a short read: the file tells
  }
  std::memcpy(out, view.bytes + offset, static_cast<size_t>(amount));
  // A fault maps the pages around the one read as well, so a small read
  // counts as that much.
  view.readSinceDrop += std::max<int64_t>(amount, kLogViewFaultAroundBytes);
  if (view.readSinceDrop >= kLogViewResidentBytes) {
    // The pages stay in the page cache; only this mapping's hold on them
    // goes, and the next read maps them again.
    madvise(view.bytes, static_cast<size_t>(view.known), MADV_DONTNEED);
    view.readSinceDrop = 0;
  }
  return true;
}

void shortenLogView(LogView& view, int64_t size) { view.known = std::min(view.known, size); }

void closeLogView(LogView& view) {
  if (view.bytes != nullptr) munmap(view.bytes, kViewBytes);
  if (view.fd >= 0) ::close(view.fd);
  view.bytes = nullptr;
  view.fd = -1;
}

}  // namespace mqs
