/*
 * Builds a bounded trace text in an array inside the stream object. Integers and addresses are
 * first formatted into a local buffer and then go through the text overload, so the limit is
 * enforced only there and in the single-character overload. A length above kTextMax means that the
 * overflow mark is stored and the text is closed until reset.
 */
#include <cstdio>
#include <cstring>

#include "pylo/vela_frame.h"

VelaTraceStream& VelaTraceStream::reset() {
  m_length = 0;
  return *this;
}

const char* VelaTraceStream::str() {
  // The length is at most 351, so the NUL always fits into the 352 bytes of the array.
  m_text[m_length] = '\0';
  return m_text;
}

void VelaTraceStream::write(char c) {
  if (m_length > kTextMax) return;
  // The last position of the text takes the overflow mark instead.
  const char stored = m_length == kTextMax ? '+' : c;
  m_text[m_length++] = stored;
}

void VelaTraceStream::write(const char* text) {
  if (m_length > kTextMax) return;
  if (!text) text = "(null)";
  const size_t length = std::strlen(text);
  // This cannot wrap, as the check above leaves a length of at most 350. With 349 characters held,
  // "b" fits without a mark, while "bc" stores 'b' and then '+'.
  const size_t room = kTextMax - m_length;
  const size_t k = length < room ? length : room;
  std::memcpy(m_text + m_length, text, k);
  m_length += static_cast<uint32_t>(k);
  if (k < length) m_text[m_length++] = '+';
}

void VelaTraceStream::write(int value) { write(static_cast<long>(value)); }

void VelaTraceStream::write(unsigned int value) { write(static_cast<unsigned long>(value)); }

void VelaTraceStream::write(long value) {
  char scratch[64];
  const int32_t word = static_cast<int32_t>(value);
  if (m_radix.base() == 10)
    std::snprintf(scratch, sizeof scratch, "%ld", static_cast<long>(word));
  else
    std::snprintf(scratch, sizeof scratch, "%lx",
                  static_cast<unsigned long>(static_cast<uint32_t>(word)));
  write(static_cast<const char*>(scratch));
}

void VelaTraceStream::write(unsigned long value) {
  char scratch[64];
  const uint32_t word = static_cast<uint32_t>(value);
  std::snprintf(scratch, sizeof scratch, m_radix.base() == 10 ? "%lu" : "%lx",
                static_cast<unsigned long>(word));
  write(static_cast<const char*>(scratch));
}

void VelaTraceStream::write(const void* address) {
  char scratch[64];
  std::snprintf(scratch, sizeof scratch, "%p", address);
  write(static_cast<const char*>(scratch));
}
