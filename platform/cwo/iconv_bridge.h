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

}  // namespace cwo
