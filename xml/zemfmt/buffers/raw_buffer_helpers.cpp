/*
 * Reads and writes bytes one after another in a ZemDataBuffer, each helper keeping its own
 * position. Writes first pass through ensureBufferSpace(), which may replace the storage, while
 * reads are checked against the data length and not against the storage size. A failed check or
 * extension raises before the position moves.
 */
#include "zemfmt/raw_buffer_helpers.h"

#include <cstring>
#include <limits>

#include "vobutil/trace_stream.h"
#include "zemutil/data_buffer.h"
#include "zemutil/error_raise.h"

RAS1_DEFINE_UNIT("ZEMMDR");

namespace {
constexpr const char* kFile = "zemfmt/zemrbh";
constexpr uint64_t kSpare = 4096;
}  // namespace

ZemRawBufferWriteHelper::ZemRawBufferWriteHelper(ZemDataBuffer& buffer)
    : buffer_(buffer), data_(buffer.getBuffer()) {
  VOB_TRACE_ENTRY(<< "buffer(" << &buffer << ") ");
}

void ZemRawBufferWriteHelper::ensureBufferSpace(uint32_t length) {
  VOB_TRACE_ENTRY(<< "length(" << length << ") ");
  const uint64_t size = buffer_.getBufferLen();
  // The sum is formed in 64 bits, because a position and length near the 32-bit limit would wrap
  // and seem to fit.
  if (size >= uint64_t{position_} + length) return;
  // From the current size: the buffer gains the whole length and the spare.
  const uint64_t grown = size + length + kSpare;
  if (grown > std::numeric_limits<uint32_t>::max())
    zemThrowCheck("newLength<=UINT32_MAX", __LINE__, kFile);
  if (trc.on(VOB_TRACE_DETAIL))
    trc.os(__LINE__) << "Buffer must be extended. Old length: " << size << " New length: " << grown
                     << std::flush;
  buffer_.extendBuffer(static_cast<uint32_t>(grown));
  // Extending may move the storage, and the old pointer would then be stale.
  data_ = buffer_.getBuffer();
}

void ZemRawBufferWriteHelper::write(const void* bytes, uint32_t length) {
  ensureBufferSpace(length);
  // With length 0 the source may be null, which memcpy does not allow.
  if (length != 0) std::memcpy(data_ + position_, bytes, length);
  position_ += length;
  // The data length becomes the write position, not the larger of the two.
  buffer_.setDataLen(position_);
}

ZemRawBufferReadHelper::ZemRawBufferReadHelper(const ZemDataBuffer& buffer)
    : buffer_(buffer), data_(buffer.getBuffer()) {
  VOB_TRACE_ENTRY(<< "buffer(" << &buffer << ") ");
}

uint32_t ZemRawBufferReadHelper::available() const {
  const uint32_t length = buffer_.getDataLen();
  // The position may lie past the data, where a plain subtraction would wrap: 3 bytes of data at
  // position 7 must give 0.
  return length > position_ ? length - position_ : 0;
}

void ZemRawBufferReadHelper::read(void* destination, uint32_t length) {
  VOB_TRACE_ENTRY(<< "length(" << length << ") ");
  if (available() < length) zemThrowCheck("available()>=length", __LINE__, kFile);
  if (length != 0) std::memcpy(destination, data_ + position_, length);
  position_ += length;
}
