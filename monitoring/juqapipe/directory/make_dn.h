// Relative DNs of the agent's directory reads and writes: "cn=" and the
// escaped name (when there is one), then the suffixes as given. Bounded by
// the 255 characters of the DN buffer.
#pragma once

#include <string>

namespace juq {

inline constexpr size_t kDnBufferChars = 255;

// False (out untouched) when the DN would not fit.
bool MakeDn(std::string* out, const char* name, const char* suffix,
            const char* secondSuffix = nullptr);

}  // namespace juq
