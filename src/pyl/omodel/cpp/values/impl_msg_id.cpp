#include "values/impl_msg_id.h"

#include <cctype>
#include <new>
#include "oslayer/ascii_text.h"

VelaImplMsgId* VelaImplMsgId::bound(uint8_t* field) {
  auto* id = new (std::nothrow) VelaImplMsgId;
  if (id) id->m_bytes = field;
  return id;
}

void VelaImplMsgId::set(const void* id, int length) {
  const int n = !id || length < 0 ? 0 : (length < kSize ? length : kSize);
  if (n) std::memmove(m_bytes, id, static_cast<size_t>(n));
  std::memset(m_bytes + n, 0, static_cast<size_t>(kSize - n));
}

void VelaImplMsgId::copy(void* target, int length) const {
  const int n = length < 0 ? 0 : (length < kSize ? length : kSize);
  if (target && n) std::memcpy(target, m_bytes, static_cast<size_t>(n));
}

void VelaImplMsgId::detach() {
  if (m_bytes == m_own) return;
  std::memcpy(m_own, m_bytes, kSize);
  m_bytes = m_own;
}

void VelaImplMsgId::trace(VelaTraceStream& stream) const {
  for (int i = 0; i < kSize && m_bytes[i] != 0; ++i) stream.write(static_cast<char>(m_bytes[i]));
  stream.write('-');
  for (int i = 0; i < kSize; ++i)
    stream.write(osl::isAsciiPrint(m_bytes[i]) ? static_cast<char>(m_bytes[i]) : '.');
  stream.write("; ");
}
