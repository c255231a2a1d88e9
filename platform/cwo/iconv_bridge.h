// One place that drives iconv: per-thread cached descriptors and the
// mapping of iconv's failures to the service's error codes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace cwo {

// Converts inBytes at in (character set `from`) into at most outBytes at out
// (character set `to`, both iconv names). Returns the bytes written and sets
// error to NLS1_NO_ERROR; when the output is too small, what fitted with
// NLS1_BUFFER_TOO_SMALL; -1 with NLS1_INVALID_CODEPAGE or
// NLS1_CONVERSION_FAILED otherwise.
int32_t iconvConvert(const char* from, const char* to, const void* in, size_t inBytes, void* out,
                     size_t outBytes, int32_t& error);

// Which side of a lenient conversion is UTF-16LE.
enum class Utf16Side { Source, Target };

// Like iconvConvert between UTF-16LE and the character set `codepage`, but
// never fails on the text: an invalid or cut input sequence becomes U+FFFD
// (or, where the target lacks it, the target's substitution character), a
// character the target cannot hold becomes the target's substitution
// character (what U+001A maps to). substitutions counts the replaced input
// sequences; error is NLS1_SUBSTITUTED when there were any and nothing
// worse happened.
int32_t iconvConvertLenient(const char* codepage, Utf16Side utf16, const void* in, size_t inBytes,
                            void* out, size_t outBytes, int32_t& error, uint32_t& substitutions);

}  // namespace cwo
