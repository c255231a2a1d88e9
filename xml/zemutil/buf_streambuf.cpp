/*
 * Lets standard output streams write into a ZemDataBuffer that grows as text arrives. Single
 * characters go through the put area, which covers the free space behind the data, and overflow()
 * enlarges the buffer when that space runs out; blocks go through xsputn(), which copies them in
 * one step. The buffer's data length lags behind pptr() until syncDataLen() records it, so each
 * path that grows or flushes calls it first. Errors met while growing are kept in m_error, and
 * endOfWrite() raises them once the writing is done.
 */
#include <algorithm>
#include <cstring>
#include <limits>
#include <sstream>

#include "vobutil/trace_stream.h"
#include "zemutil/buffer_growth.h"
#include "zemutil/buffer_streams.h"

RAS1_DEFINE_UNIT("ZEM");

namespace {

constexpr uint32_t kFirstGrowth = 4096;

std::string bufferTrace(const ZemDataBuffer& buffer) {
  std::ostringstream os;
  buffer.trace(os);
  return os.str();
}

}  // namespace

// Writing starts from scratch: the old data length is dropped, but storage the buffer already has
// is offered as the first put area.
ZemBufStreambuf::ZemBufStreambuf(ZemDataBuffer& buffer) : m_buffer(buffer) {
  VOB_TRACE_ENTRY(<< "(void*)this(" << static_cast<void*>(this) << ") buff(" << bufferTrace(buffer)
                  << ") ");
  m_buffer.setDataLen(0);
  setPutArea(0);
}

ZemBufStreambuf::~ZemBufStreambuf() = default;

uint32_t ZemBufStreambuf::syncDataLen() {
  // Measured from the start of the buffer, not from pbase(), because setPutArea() puts pbase()
  // behind the data already written.
  const auto len = pptr() ? static_cast<uint32_t>(pptr() - m_buffer.getBuffer()) : 0U;
  m_buffer.setDataLen(len);
  return len;
}

void ZemBufStreambuf::setPutArea(uint32_t dataLen) {
  char* start = m_buffer.getBuffer();
  if (!start) {
    setp(nullptr, nullptr);
    return;
  }
  setp(start + dataLen, start + m_buffer.getBufferLen());
}

void ZemBufStreambuf::keepError(const VobError& error) { m_error.reset(error.clone()); }

ZemBufStreambuf::int_type ZemBufStreambuf::overflow(int_type c) {
  VOB_TRACE_ENTRY(<< "(void*)this(" << static_cast<void*>(this) << ") ");
  if (trc.on(VOB_TRACE_DETAIL))
    trc.os(__LINE__) << "Detail - (void*)pbase()(" << static_cast<void*>(pbase())
                     << ") (void*)pptr()(" << static_cast<void*>(pptr()) << ") " << std::flush;
  // Must come before the buffer is extended, while pptr() and getBuffer() still refer to the same
  // storage.
  const uint32_t len = syncDataLen();
  if (traits_type::eq_int_type(c, traits_type::eof())) {
    if (trc.entryTraced()) trc.os(__LINE__) << "Return - 0" << std::flush;
    // Zero differs from eof, so a call without a character counts as success.
    return 0;
  }
  try {
    // The first growth gives 4096 bytes, later ones double: 5000 bytes of data ask for 10000. The
    // 64-bit product cannot wrap.
    const uint64_t wanted = len == 0 ? kFirstGrowth : 2 * uint64_t{len};
    if (wanted > std::numeric_limits<uint32_t>::max())
      zemGrowForBlock(m_buffer, len, wanted);  // raises: nothing larger can be held
    m_buffer.extendBuffer(static_cast<uint32_t>(wanted));
  } catch (const VobError& error) {
    keepError(error);
    return traits_type::eof();
  }
  // Extending may move the storage, so the put area is set again from the new start.
  setPutArea(len);
  if (pptr() == epptr()) return traits_type::eof();  // the buffer gave no more room
  sputc(traits_type::to_char_type(c));
  if (trc.on(VOB_TRACE_DETAIL))
    trc.os(__LINE__) << "Detail - (void*)pbase()(" << static_cast<void*>(pbase())
                     << ") (void*)pptr()(" << static_cast<void*>(pptr()) << ") " << std::flush;
  return 0;
}

ZemBufStreambuf::int_type ZemBufStreambuf::underflow() {
  VOB_TRACE_ENTRY(<< "(void*)this(" << static_cast<void*>(this) << ") ");
  return traits_type::eof();
}

std::streamsize ZemBufStreambuf::xsputn(const char* s, std::streamsize n) {
  VOB_TRACE_ENTRY(<< n << " ");
  std::streamsize result = -1;
  const uint32_t len = syncDataLen();
  try {
    // A negative count is treated as zero when asking for room.
    zemGrowForBlock(m_buffer, len, static_cast<uint64_t>(std::max<std::streamsize>(n, 0)));
    if (n > 0) std::memcpy(m_buffer.getBuffer() + len, s, static_cast<size_t>(n));
    m_buffer.setDataLen(len + static_cast<uint32_t>(n));
    setPutArea(m_buffer.getDataLen());
    result = n;
  } catch (const VobError& error) {
    keepError(error);
  }
  if (trc.entryTraced()) trc.os(__LINE__) << "Return - " << result << std::flush;
  return result;
}

int ZemBufStreambuf::sync() {
  VOB_TRACE_ENTRY(<< "(void*)this(" << static_cast<void*>(this) << ") ");
  syncDataLen();
  if (trc.on(VOB_TRACE_DETAIL))
    trc.os(__LINE__) << "Detail - " << bufferTrace(m_buffer) << std::flush;
  return 0;
}

void ZemBufStreambuf::checkError() {
  if (m_error) m_error->raise();
}

void ZemBufStreambuf::endOfWrite(std::ostream& os) {
  // Flushing comes first, since it reaches sync(), which records the final data length.
  os.flush();
  checkError();
}
