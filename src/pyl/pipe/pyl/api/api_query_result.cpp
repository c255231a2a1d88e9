#include "api/api_query_result.h"

#include <cstring>

#include "api/api_checks.h"
#include "core/buffer_blocks.h"
#include "core/byte_words.h"
#include "pylxtra/pyl_error_codes.h"

namespace pyl {

int32_t QueryResult::provide(PYLBUFFER& descriptor) {
  if (size_ > UINT32_MAX) return refuseArgument(PYLRC_BUFFER_ERROR, 1001, "Query result too large");
  const auto size = static_cast<uint32_t>(size_);
  if (descriptor.BufLen < size) {
    if ((descriptor.Status & PYLBUFFER_LIBRARY) && descriptor.pBuffer) {
      releaseDescriptorBlock(descriptor);
      descriptor = PYLBUFFER{0, 0, nullptr};
    }
    void* block = nullptr;
    if (!pylBufferAlloc(0, PYL_BLOCK_CONTEXT | PYL_BLOCK_APPLICATION, size, &block)) return 0;
    descriptor = PYLBUFFER{PYLBUFFER_LIBRARY, size, block};
  }
  data_ = static_cast<uint8_t*>(descriptor.pBuffer);
  storeWord(data_, PYLQUERYRESULT_SIGNATURE);
  storeWord(data_ + 4, 1);
  storeWord(data_ + 8, count_);
  storeWord(data_ + 12, size);
  return 1;
}

uint8_t* QueryResult::item(uint32_t type, uint32_t dataLength) {
  uint8_t* at = data_ + written_;
  storeWord(at, PYLQUERYITEM_SIGNATURE);
  storeWord(at + 4, 1);
  storeWord(at + 8, type);
  storeWord(at + 12, dataLength);
  std::memset(at + 16, 0, dataLength);
  written_ += 16 + uint64_t{dataLength};
  return at + 16;
}

}  // namespace pyl
