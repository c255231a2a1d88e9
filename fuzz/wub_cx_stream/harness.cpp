// Arbitrary bytes through the cx block coder: as a stream to expand (the
// first two bytes give the length asked for), and as data that must come
// back unchanged from a compression and expansion.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "wub_cx_coder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static WUB_CxCoder coder;
  static const bool ready = coder.buf2BufInit() == WUB_CX_OK;
  if (!ready || size < 2) return 0;
  const int32_t asked = static_cast<int32_t>(data[0] | (data[1] << 8));
  std::vector<uint8_t> expanded(static_cast<size_t>(asked));
  const int rc =
      coder.buf2BufExpand(data + 2, expanded.data(), asked, static_cast<int32_t>(size - 2));
  if (rc != WUB_CX_OK && rc != WUB_CX_LENGTH_MISMATCH) std::abort();

  const int32_t length = static_cast<int32_t>(size);
  std::vector<uint8_t> coded(size);
  int32_t codedLength = 0;
  const int packed = coder.buf2BufCompress(data, coded.data(), length, &codedLength);
  if (packed == WUB_CX_STORED) {
    if (std::memcmp(coded.data(), data, size) != 0) std::abort();
    return 0;
  }
  if (packed != WUB_CX_OK || codedLength > length) std::abort();
  std::vector<uint8_t> back(size);
  if (coder.buf2BufExpand(coded.data(), back.data(), length, codedLength) != WUB_CX_OK ||
      std::memcmp(back.data(), data, size) != 0)
    std::abort();
  return 0;
}
