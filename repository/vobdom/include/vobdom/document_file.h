// A document file read again after its parse, to place a byte the decoder
// refused: only the same regular file, unchanged, and not too large.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

struct VobFileStamp {
  bool known = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  int64_t changedNanos = 0;
};

// A larger file is not read again; its error keeps the decoder's place.
inline constexpr size_t kVobMaxRereadBytes = size_t{16} << 20;

// The file as it is now; not known for anything but a regular file.
VobFileStamp vobStampFile(const std::string& path) noexcept;

// The file's bytes, if it is still the file `stamp` describes and holds no
// more than `bound` bytes; false (and `bytes` empty) otherwise. Never
// blocks on a pipe and never throws.
bool vobRereadFile(const std::string& path, const VobFileStamp& stamp, size_t bound,
                   std::string& bytes) noexcept;
