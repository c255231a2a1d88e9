// BSTR: counted UTF-16 text. The 32-bit byte length sits in the four bytes
// before the first character, and a terminating NUL follows the text, so a
// BSTR reads as a C string of char16_t too; embedded NULs are kept by the
// length. A null BSTR reads as empty text everywhere.
#pragma once

#include <string>
#include <string_view>

#include "com/types.h"

extern "C" {

// A copy of the NUL-terminated text; null for a null text or no memory.
COM_EXPORT BSTR SysAllocString(const OLECHAR* text);
// A BSTR of length characters, copied from text when it is not null (the
// characters are zero otherwise); null when there is no memory or the
// length does not fit the 32-bit byte count.
COM_EXPORT BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
// Length in bytes of a BSTR allocated over a byte string.
COM_EXPORT BSTR SysAllocStringByteLen(const char* bytes, UINT length);
// Replaces *target with a copy of text; false when there is no memory.
COM_EXPORT int SysReAllocString(BSTR* target, const OLECHAR* text);
COM_EXPORT int SysReAllocStringLen(BSTR* target, const OLECHAR* text, UINT length);
COM_EXPORT void SysFreeString(BSTR text);
// Characters (byte length / 2); 0 for a null BSTR.
COM_EXPORT UINT SysStringLen(BSTR text);
COM_EXPORT UINT SysStringByteLen(BSTR text);

}  // extern "C"

namespace com {

// The characters of a BSTR, embedded NULs included.
inline std::u16string_view bstrView(BSTR text) { return {text ? text : u"", SysStringLen(text)}; }

// A new BSTR of the text; null when there is no memory.
COM_EXPORT BSTR makeBstr(std::u16string_view text);
// A copy of every byte of a BSTR, an odd byte length included (byte
// strings travel in BSTRs); null for a null BSTR or when there is no memory.
COM_EXPORT BSTR copyBstr(BSTR text);
// Text in the process code page (UTF-8) to a new BSTR; null when the text
// is not UTF-8 or there is no memory.
COM_EXPORT BSTR makeBstrFromUtf8(std::string_view text);
// A BSTR's text as UTF-8; false when it holds a lone surrogate.
COM_EXPORT bool bstrToUtf8(BSTR text, std::string* out);

// 0 when equal, else the sign of the first differing unit or of the length
// difference; compares every character, embedded NULs included.
COM_EXPORT int compareBstr(BSTR a, BSTR b);

}  // namespace com
