/*
 * Bounds what a peer can set, a datagram's number and a record's expanded length. WUB_ExpandRecord
 * hands back either the caller's own bytes or a pointer into the buffer passed in, which holds
 * only until that buffer is reserved larger or expanded into again.
 */
#include "wub_datagram_checks.h"

#include <algorithm>
#include <new>

#include "wub_compression.h"

namespace {

// The highest datagram number a peer may use (the cancel marker is above).
constexpr uint32_t kMaxDatagramNumber = WUB_CANCELLED_DATAGRAMS - 1;

}  // namespace

WUB_Status WUB_CheckDatagramNumber(const WUB_DataDescriptor& dd, uint32_t knownTotal) {
  const uint32_t n = dd.sequence;
  const uint32_t announced = dd.totalDatagrams;
  if (n == 0 || n > kMaxDatagramNumber) return WUB_InvalidMsgFormat;
  // A count of 0 announces nothing and the cancel marker is no count, so neither bounds n; with 5
  // announced, 5 passes and 6 is refused.
  if (announced != 0 && announced != WUB_CANCELLED_DATAGRAMS && n > announced) {
    return WUB_InvalidMsgFormat;
  }
  if (knownTotal != 0 && n > knownTotal) return WUB_InvalidMsgFormat;
  return WUB_Success;
}

bool WUB_ExpansionBuffer::reserve(uint32_t length, uint32_t minimum) {
  if (size_ >= length && bytes_) return true;
  const uint32_t size = std::max(length, minimum);
  // Old bytes are not carried over, and a failed allocation leaves size 0, so the next call tries
  // again.
  bytes_.reset(new (std::nothrow) uint8_t[size > 0 ? size : 1]());
  size_ = bytes_ ? size : 0;
  return bytes_ != nullptr;
}

WUB_Status WUB_ExpandRecord(WUB_Compression& compression, const WUB_DataRecord& record,
                            const uint8_t* data, uint32_t maxDataMessageSize,
                            WUB_ExpansionBuffer& buffer, const uint8_t** out, uint32_t* length) {
  *out = data;
  *length = record.dataLength;
  if (record.originalLength == 0) return WUB_Success;
  // A peer's length is checked before anything is sized by it.
  if (record.originalLength > maxDataMessageSize) return WUB_CompressionError;
  // With a maximum of 4096, a first record of 100 already allocates 4096, so later ones under that
  // maximum reuse it.
  if (!buffer.reserve(record.originalLength, maxDataMessageSize)) return WUB_NoMemory;
  WUB_Status status = compression.decompressBuffer(data, buffer.data(), buffer.size(),
                                                   record.dataLength, record.originalLength);
  if (status != WUB_Success) return WUB_CompressionError;
  *out = buffer.data();
  *length = record.originalLength;
  return WUB_Success;
}
