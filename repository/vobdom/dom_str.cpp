/*
 * Compares, measures, copies and prints NUL-terminated UTF-16 text that may be null, mostly
 * treating null as empty.
 */
#include "vobdom/dom_str.h"

#include "vobutil/text_conversion.h"

VobDomStr::~VobDomStr() {
  // The text is not freed, so whoever supplied it has to keep it alive and release it.
  m_text = nullptr;
  m_length = kUnknownLength;
}

uint32_t VobDomStr::length() const {
  // Counted on first use and then kept, so the text must not change its length afterwards.
  if (m_length == kUnknownLength) m_length = m_text ? vobStrlen(m_text) : 0;
  return m_length;
}

bool VobDomStr::equals(const char* text) const {
  const std::u16string converted = vobToUnicode(text, VOB_NUL_TERMINATED, false);
  return equals(m_text, converted.c_str());
}

// Null and empty text are equal.
bool VobDomStr::equals(const XMLCh* a, const XMLCh* b) {
  if (!a) return empty(b);
  if (!b) return empty(a);
  for (;; ++a, ++b) {
    if (*a != *b) return false;
    if (*a == 0) return true;
  }
}

VobDomStr::operator std::u16string() const {
  if (empty()) return {};
  return std::u16string(m_text, length());
}

std::ostream& operator<<(std::ostream& os, const VobDomStr& text) {
  if (text.isNull()) return os << "NULL";
  return os << vobToMbcs(text.getBuffer(), text.length(), true);
}

std::u16string& vobStrCopy(std::u16string& out, xercesc::XMLBuffer& buffer) {
  const XMLCh* text = buffer.getRawBuffer();  // terminates at the current length
  // For null or empty text, out keeps its old value.
  if (!VobDomStr::empty(text)) out.assign(text, buffer.getLen());
  return out;
}

std::u16string& vobStrCopy(std::u16string& out, const XMLCh* text) {
  if (!VobDomStr::empty(text)) out.assign(text);
  return out;
}
