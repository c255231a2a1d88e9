// VobDomStr: a non-owning handle on a parser text (an XMLCh array owned by a
// node, an attribute or the parser) with its length cached on first need.
// A null and an empty text are different states but compare equal.
#pragma once

#include <xercesc/framework/XMLBuffer.hpp>

#include <cstdint>
#include <ostream>
#include <string>

#include "vobdom_export.h"

class VOBDOM_EXPORT VobDomStr {
 public:
  static constexpr uint32_t kUnknownLength = 0xFFFFFFFFu;

  VobDomStr(const XMLCh* text = nullptr) : m_text(text) {}  // NOLINT: wraps parser texts
  // `length` is taken as known unless it is kUnknownLength.
  VobDomStr(const XMLCh* text, uint32_t length) : m_text(text), m_length(length) {}
  VobDomStr(const VobDomStr& other) = default;
  VobDomStr& operator=(const VobDomStr& other) = default;
  virtual ~VobDomStr();

  operator const XMLCh*() const { return m_text; }  // NOLINT
  const XMLCh* getBuffer() const { return m_text; }
  const XMLCh* rawBuffer() const { return m_text; }

  bool isNull() const { return m_text == nullptr; }
  bool empty() const { return empty(m_text); }
  static bool empty(const XMLCh* text) { return !text || text[0] == 0; }

  uint32_t length() const;
  uint32_t getSize() const { return length(); }

  // The C string is taken in the process code page.
  bool equals(const char* text) const;
  bool equals(const XMLCh* text) const { return equals(m_text, text); }
  static bool equals(const XMLCh* a, const XMLCh* b);

  // A copy of the text (of the known length); empty for null.
  operator std::u16string() const;  // NOLINT

 private:
  const XMLCh* m_text;
  mutable uint32_t m_length = kUnknownLength;
};

// "NULL" for a null text, else the text in the process code page.
VOBDOM_EXPORT std::ostream& operator<<(std::ostream& os, const VobDomStr& text);

// Assign the buffer's (the text's) contents to the string unless it is
// empty; returns the string.
VOBDOM_EXPORT std::u16string& vobStrCopy(std::u16string& out, xercesc::XMLBuffer& buffer);
VOBDOM_EXPORT std::u16string& vobStrCopy(std::u16string& out, const XMLCh* text);
