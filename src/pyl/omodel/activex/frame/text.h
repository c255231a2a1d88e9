// Text across the COM boundary: BSTRs are UTF-16, the object API's texts
// UTF-8 (the process code page).
#pragma once

#include <cstddef>
#include <new>
#include <string>

#include "com/variant.h"

namespace pylx {

// A BSTR as UTF-8, cut to at most maxBytes bytes on a character boundary;
// a null BSTR is the empty text. False when it holds a lone surrogate or a
// NUL before other characters.
bool textOf(BSTR text, size_t maxBytes, std::string& out);

// Whether value holds a text (VT_BSTR or VT_BYREF|VT_BSTR, also inside a
// script's variable, VT_BYREF|VT_VARIANT), which goes to *text.
bool heldText(const VARIANT& value, BSTR* text);

// A new BSTR of the text (null is the empty text) into *out; E_POINTER for a
// null out. Text that is not UTF-8 gives a null BSTR and still succeeds.
HRESULT giveText(const char* text, BSTR* out);

}  // namespace pylx

namespace pylx {

// The widest text field of the object API's theme records, in bytes.
inline constexpr size_t kNameBytes = 132;

// Converts text and hands it to set (null for a null BSTR); E_INVALIDARG
// for a BSTR that is not valid UTF-16 or that a NUL would cut short.
template <class Set>
HRESULT putText(BSTR text, size_t maxBytes, Set&& set) {
  try {
    std::string converted;
    if (!textOf(text, maxBytes, converted)) return E_INVALIDARG;
    set(text ? converted.c_str() : nullptr);
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace pylx
