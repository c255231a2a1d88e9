// The query result buffer of the theme and context queries: a 16-byte
// header (signature, version 1, item count, total size) and items of a
// 16-byte header (signature, version 1, type, data length) with their data.
#pragma once

#include <cstdint>

#include "pyl/pyl.h"

namespace pyl {

class QueryResult {
 public:
  // Counts an item of the data length (a multiple of 4) in the size.
  void plan(uint64_t dataLength) {
    size_ += 16 + dataLength;
    ++count_;
  }
  uint32_t count() const { return count_; }
  uint64_t size() const { return size_; }

  // Makes the descriptor hold room for the whole result: a buffer that is
  // large enough is used as it is; otherwise a library block the
  // descriptor held goes and a new application block of the thread takes
  // its place. Writes the header. 1 or 0 with the error recorded.
  int32_t provide(PYLBUFFER& descriptor);

  // Writes the next item's header; its data (zeroed) follows at the
  // address returned.
  uint8_t* item(uint32_t type, uint32_t dataLength);

 private:
  uint64_t size_ = 16;
  uint32_t count_ = 0;
  uint8_t* data_ = nullptr;
  uint64_t written_ = 16;
};

}  // namespace pyl
