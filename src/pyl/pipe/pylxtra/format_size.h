// The size pylFormatArgs reserves for a format before it formats.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace pyl {

// 400 bytes, plus the length of every "%s" text and 4 for every "%c" and
// every precision given as "*". Reads the arguments with their real widths.
size_t estimateFormatSize(const char* format, va_list args);

}  // namespace pyl
