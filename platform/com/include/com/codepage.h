// Text conversions between the process code page and UTF-16. CP_ACP,
// CP_THREAD_ACP and CP_UTF8 are the process code page, UTF-8; conversions
// are strict: a byte sequence that is not UTF-8 or a lone surrogate fails
// with 0 (no replacement character is made), which LastConversionError()
// then names.
#pragma once

#include "com/types.h"

inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_THREAD_ACP = 3;
inline constexpr UINT CP_UTF8 = 65001;

// Why the calling thread's last conversion failed.
inline constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr DWORD ERROR_INVALID_PARAMETER = 87;
inline constexpr DWORD ERROR_NO_UNICODE_TRANSLATION = 1113;

extern "C" {

// Converts bytes (length -1: up to and including the NUL) into out. With
// outUnits 0 only the needed count is returned. Returns the units written,
// 0 on failure (bad text, small buffer, unknown code page).
COM_EXPORT int MultiByteToWideChar(UINT codePage, DWORD flags, const char* bytes, int length,
                                   OLECHAR* out, int outUnits);
// The other way round; defaultChar and usedDefault must be null (UTF-8 has
// no default character). Returns bytes written, 0 on failure.
COM_EXPORT int WideCharToMultiByte(UINT codePage, DWORD flags, const OLECHAR* text, int length,
                                   char* out, int outBytes, const char* defaultChar,
                                   int* usedDefault);
COM_EXPORT DWORD LastConversionError(void);

}  // extern "C"
