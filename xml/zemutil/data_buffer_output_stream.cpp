#include <cstring>
#include <sstream>

#include "buffer_growth.h"
#include "vobutil/trace_stream.h"
#include "zemutil/buffer_streams.h"

RAS1_DEFINE_UNIT("ZEM");

ZemDataBufferOutputStream::ZemDataBufferOutputStream(ZemDataBuffer& buffer) : m_buffer(&buffer) {
  std::ostringstream shown;
  buffer.trace(shown);
  VOB_TRACE_ENTRY(<< "(void*)this(" << static_cast<void*>(this) << ") buff(" << shown.str()
                  << ") ");
  m_buffer->setDataLen(0);
}

void ZemDataBufferOutputStream::write(const void* data, uint32_t count) {
  VOB_TRACE_ENTRY(<< "count(" << count << ") ");
  const uint32_t len = m_buffer->getDataLen();
  zemGrowForBlock(*m_buffer, len, count);
  if (count == 0) return;
  std::memcpy(m_buffer->getBuffer() + len, data, count);
  m_buffer->setDataLen(len + count);
}
