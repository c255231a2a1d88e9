// A NULL-terminated array of malloc blocks being filled for a caller: a
// failure on the way frees what was filled through the array's own freeing
// function; release hands the finished array over.
#pragma once

#include <cstddef>
#include <cstring>
#include <utility>

#include "vobutil/allocation.h"

namespace zemspi {

template <typename T, void (*Free)(T**)>
class HandedArray {
 public:
  explicit HandedArray(size_t count)
      : slots_(static_cast<T**>(vobMalloc((count + 1) * sizeof(T*)))) {
    std::memset(slots_, 0, (count + 1) * sizeof(T*));
  }
  ~HandedArray() { Free(slots_); }
  HandedArray(const HandedArray&) = delete;
  HandedArray& operator=(const HandedArray&) = delete;

  // Slots are filled in order, so the array stays NULL-terminated.
  T*& operator[](size_t at) { return slots_[at]; }
  T** release() { return std::exchange(slots_, nullptr); }

 private:
  T** slots_;
};

}  // namespace zemspi
