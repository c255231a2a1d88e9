#include "wub_compression.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "wub_trace.h"
#include "zlib_wrapper.h"

RAS1_DEFINE_UNIT("wub");

namespace {

struct FreeDeleter {
  void operator()(uint8_t* p) const { std::free(p); }
};

}  // namespace

WUB_Compression::WUB_Compression(uint32_t maxDataMessageSize)
    : WUB_Base("WUBCOMP"), maxDataMessageSize_(maxDataMessageSize) {}

WUB_Status WUB_Compression::compressBuffer(uint8_t* buffer, uint32_t length,
                                           uint32_t* compressedLength) {
  RAS1_DEFINE_FUNCTION(trace);
  *compressedLength = length;
  if (buffer == nullptr) return WUB_TraceExit(&trace, __LINE__, WUB_CompressionError);
  if (length == 0) return WUB_TraceExit(&trace, __LINE__, WUB_Success);
  unsigned long capacity = compressBound(length);
  std::unique_ptr<uint8_t, FreeDeleter> scratch(
      static_cast<uint8_t*>(WUBMalloc(capacity, this, __FILE__, __LINE__, "compressBuffer")));
  if (!scratch) {
    setError(WUB_CompressionError, __FILE__, "compressBuffer", __LINE__, 0, 0, nullptr, nullptr,
             "WUBMalloc");
    return WUB_TraceExit(&trace, __LINE__, WUB_CompressionError);
  }
  unsigned long produced = capacity;
  int rc = ZLIB_Compress2(scratch.get(), &produced, buffer, length, 1);
  if (rc != Z_OK) {
    setError(WUB_CompressionError, __FILE__, "compressBuffer", __LINE__, rc, 0, nullptr, nullptr,
             "ZLIB_Compress2");
    return WUB_TraceExit(&trace, __LINE__, WUB_CompressionError);
  }
  if (produced >= length) return WUB_TraceExit(&trace, __LINE__, WUB_Success);
  std::memcpy(buffer, scratch.get(), produced);
  std::memset(buffer + produced, 0, length - produced);
  *compressedLength = static_cast<uint32_t>(produced);
  return WUB_TraceExit(&trace, __LINE__, WUB_Success);
}

WUB_Status WUB_Compression::decompressBuffer(const uint8_t* source, uint8_t* destination,
                                             uint32_t capacity, uint32_t compressedLength,
                                             uint32_t originalLength) {
  RAS1_DEFINE_FUNCTION(trace);
  if (source == nullptr || destination == nullptr || originalLength > capacity ||
      originalLength > maxDataMessageSize_) {
    setError(WUB_CompressionError, __FILE__, "decompressBuffer", __LINE__, 0,
             static_cast<int32_t>(originalLength));
    return WUB_TraceExit(&trace, __LINE__, WUB_CompressionError);
  }
  unsigned long produced = originalLength;
  int rc = ZLIB_Uncompress(destination, &produced, source, compressedLength);
  if (rc != Z_OK || produced != originalLength) {
    setError(WUB_CompressionError, __FILE__, "decompressBuffer", __LINE__, rc, 0, nullptr, nullptr,
             "ZLIB_Uncompress");
    return WUB_TraceExit(&trace, __LINE__, WUB_CompressionError);
  }
  return WUB_TraceExit(&trace, __LINE__, WUB_Success);
}
