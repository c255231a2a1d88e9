/*
 * Appends raw bytes to a data buffer that belongs to the caller and must outlive the stream.
 * Opening a stream sets the used length to 0 but keeps the storage; each write then makes room,
 * copies to the current end and moves that end on.
 */
#include <cstring>
#include <ostream>

#include "vobutil/trace_stream.h"
#include "zemutil/buffer_growth.h"
#include "zemutil/buffer_streams.h"

RAS1_DEFINE_UNIT("ZEM");

namespace {
// Shows the buffer only when the entry is traced: every conversion makes
// one of these streams.
struct ShownBuffer {
  const ZemDataBuffer& buffer;
};
std::ostream& operator<<(std::ostream& os, const ShownBuffer& shown) {
  shown.buffer.trace(os);
  return os;
}
}  // namespace

ZemDataBufferOutputStream::ZemDataBufferOutputStream(ZemDataBuffer& buffer) : m_buffer(&buffer) {
  VOB_TRACE_ENTRY(<< "(void*)this(" << static_cast<void*>(this) << ") buff(" << ShownBuffer{buffer}
                  << ") ");
  m_buffer->setDataLen(0);
}

void ZemDataBufferOutputStream::write(const void* data, uint32_t count) {
  VOB_TRACE_ENTRY(<< "count(" << count << ") ");
  const uint32_t len = m_buffer->getDataLen();
  zemGrowForBlock(*m_buffer, len, count);
  if (count == 0) return;
  // The pointer is fetched after the growth, which can replace the storage.
  std::memcpy(m_buffer->getBuffer() + len, data, count);
  m_buffer->setDataLen(len + count);
}
