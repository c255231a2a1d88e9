// A file that several processes map shared (MAP_SHARED), read and written
// in place. The first process to open it sets it up; the others wait on an
// exclusive lock of the file while it does, and find it ready.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "oslayer_export.h"

namespace osl {

// The step of MappedFile::open that failed.
enum class MapStep { kNone, kOpen, kLock, kRead, kUse, kSize, kMap };

struct MapFailure {
  MapStep step = MapStep::kNone;
  int error = 0;  // errno of the failed call
  explicit operator bool() const { return step != MapStep::kNone; }
};

// The verb of a step for a message ("Cannot <verb> <path>"): "open",
// "lock", "read", "use", "size", "map".
OSLAYER_EXPORT const char* mapStepVerb(MapStep step);

class OSLAYER_EXPORT MappedFile {
 public:
  // How open decides, under the file's lock.
  struct SetUp {
    // An existing file of at least this many bytes is mapped whole and
    // offered to `usable`; a shorter one is set up afresh.
    size_t leastBytes = 0;
    // True when the existing contents may be used as they are.
    std::function<bool(void* data, size_t bytes)> usable;
    // The size of a file set up afresh: cut to nothing and grown to this,
    // so it starts zeroed, then handed to `fill`.
    size_t freshBytes = 0;
    std::function<void(void* data, size_t bytes)> fill;
  };

  MappedFile() = default;
  ~MappedFile();
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // Opens path (created with mode 0600, never through a symbolic link; it
  // must be a regular file of this process's user: another's fails with
  // kUse, EPERM) and maps it as `how` decides. Every block of
  // the file is taken on the disk before it is mapped, so a store into the
  // mapping never meets a full disk: one without room fails here (kSize,
  // ENOSPC). On failure `out` is left empty and nothing stays open.
  static MapFailure open(const std::string& path, const SetUp& how, MappedFile& out);

  void* data() const { return data_; }
  size_t size() const { return bytes_; }
  bool mapped() const { return data_ != nullptr; }

 private:
  MappedFile(void* data, size_t bytes) : data_(data), bytes_(bytes) {}
  void* data_ = nullptr;
  size_t bytes_ = 0;
};

}  // namespace osl
