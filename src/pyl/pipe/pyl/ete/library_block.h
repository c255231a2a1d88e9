// A connection's library block for the length of one report.
#pragma once

#include <cstdint>

#include "core/buffer_blocks.h"

namespace pyl::ete {

class LibraryBlock {
 public:
  explicit LibraryBlock(HPYL handle) : handle_(handle) {}
  ~LibraryBlock() { release(); }
  LibraryBlock(const LibraryBlock&) = delete;
  LibraryBlock& operator=(const LibraryBlock&) = delete;

  // A zero-filled block of size bytes in place of the held one; false with
  // the allocator's error recorded.
  bool allocate(uint32_t size) {
    release();
    return pylBufferAlloc(handle_, 0, size, &data_) != 0;
  }
  // Takes over a block the core allocated for the connection.
  void adopt(void* data) {
    release();
    data_ = data;
  }
  void release() {
    if (data_) pylBufferRelease(handle_, data_);
    data_ = nullptr;
  }
  void* get() const { return data_; }
  template <class T>
  T* as() const {
    return static_cast<T*>(data_);
  }

 private:
  HPYL handle_;
  void* data_ = nullptr;
};

}  // namespace pyl::ete
