// String memory: texts of the front end (literals, pictures, comment
// lines), kept until the run ends and referred to by number.
#pragma once

#include <cstdint>
#include <string_view>

namespace vobcbl {

using tStringRef = uint32_t;

// Empties the memory; reference 0 is then the empty text.
void begin_strings();
// Stores a text; texts longer than kMaxStringLength keep their first
// kMaxStringLength bytes.
tStringRef put_string(std::string_view text);
// The text of a reference; an unknown reference gives the empty text.
std::string_view string_text(tStringRef ref);

constexpr std::size_t kMaxStringLength = 65535;

}  // namespace vobcbl
