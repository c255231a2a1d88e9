#include "oslayer/mapped_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "reserve_blocks.h"

namespace osl {
namespace {

// The mapping keeps the open file alive, not the lock: both go at the end
// of open, whatever happened.
struct LockedFile {
  int fd;
  ~LockedFile() {
    flock(fd, LOCK_UN);
    close(fd);
  }
};

MapFailure failed(MapStep step, int error) { return {step, error ? error : EINVAL}; }

void* mapWhole(int fd, size_t bytes) {
  void* data = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  return data == MAP_FAILED ? nullptr : data;
}

}  // namespace

const char* mapStepVerb(MapStep step) {
  switch (step) {
    case MapStep::kNone:
      return "";
    case MapStep::kOpen:
      return "open";
    case MapStep::kLock:
      return "lock";
    case MapStep::kRead:
      return "read";
    case MapStep::kUse:
      return "use";
    case MapStep::kSize:
      return "size";
    case MapStep::kMap:
      return "map";
  }
  return "";
}

MappedFile::~MappedFile() {
  if (data_) munmap(data_, bytes_);
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), bytes_(std::exchange(other.bytes_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    if (data_) munmap(data_, bytes_);
    data_ = std::exchange(other.data_, nullptr);
    bytes_ = std::exchange(other.bytes_, 0);
  }
  return *this;
}

MapFailure MappedFile::open(const std::string& path, const SetUp& how, MappedFile& out) {
  out = MappedFile();
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return failed(MapStep::kOpen, errno);
  const LockedFile locked{fd};
  struct stat info {};
  if (fstat(fd, &info) != 0) return failed(MapStep::kRead, errno);
  if (!S_ISREG(info.st_mode)) return failed(MapStep::kUse, EINVAL);
  // One user's processes share the file: one another user made (in a folder
  // others may write in) is neither waited on nor mapped.
  if (info.st_uid != geteuid()) return failed(MapStep::kUse, EPERM);
  if (flock(fd, LOCK_EX) != 0) return failed(MapStep::kLock, errno);
  // The size read before the lock may be that of a file another opener was
  // still setting up: taken as new, it would be cut to nothing under that
  // opener's mapping.
  if (fstat(fd, &info) != 0) return failed(MapStep::kRead, errno);
  const size_t existing = static_cast<size_t>(info.st_size);
  if (existing > 0 && existing >= how.leastBytes) {
    // A file set up by a build that left it sparse gets its blocks here.
    if (const int error = reserveBlocks(fd, existing)) return failed(MapStep::kSize, error);
    void* data = mapWhole(fd, existing);
    if (data == nullptr) return failed(MapStep::kMap, errno);
    MappedFile found(data, existing);
    if (how.usable(data, existing)) {
      out = std::move(found);
      return {};
    }
  }
  // New, too short, of another layout or out of date: set up afresh.
  if (ftruncate(fd, 0) != 0 || ftruncate(fd, static_cast<off_t>(how.freshBytes)) != 0)
    return failed(MapStep::kSize, errno);
  if (const int error = reserveBlocks(fd, how.freshBytes)) {
    // Left empty, so the next opener sets it up afresh, not from a hole.
    if (ftruncate(fd, 0) != 0) return failed(MapStep::kSize, errno);
    return failed(MapStep::kSize, error);
  }
  void* data = mapWhole(fd, how.freshBytes);
  if (data == nullptr) return failed(MapStep::kMap, errno);
  MappedFile fresh(data, how.freshBytes);
  how.fill(data, how.freshBytes);
  out = std::move(fresh);
  return {};
}

}  // namespace osl
