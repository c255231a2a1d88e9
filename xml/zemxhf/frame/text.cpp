/*
 * Converts between BSTRs, ZemStr and UTF-8 bytes, with ZemStr doing the transcoding. A BSTR's
 * length comes from SysStringLen, so a NUL inside it stays part of the text, while a char
 * pointer's text ends at its first NUL.
 */
#include "frame/text.h"

#include <cstring>

namespace zemxhf {

BSTR newBstr(const ZemStr& text) {
  return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.getUtf16()), text.getUtf16Len());
}

BSTR newBstrFromAnsi(const char* text) {
  const char* bytes = text ? text : "";
  return newBstr(ZemStr(bytes, static_cast<unsigned int>(std::strlen(bytes)), ZemStr::UTF8));
}

ZemStr zemStrOf(BSTR text) {
  if (!text) return ZemStr();
  return ZemStr(reinterpret_cast<const char16_t*>(text), SysStringLen(text));
}

std::string nativeOf(BSTR text) {
  const ZemStr copy = zemStrOf(text);
  return std::string(copy.getUtf8(), copy.getUtf8Len());
}

HRESULT giveText(const ZemStr& text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = newBstr(text);
  // An empty text still gets a BSTR of length 0, so null here means that none could be made.
  return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT giveAnsiText(const char* text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = newBstrFromAnsi(text);
  return *out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace zemxhf
