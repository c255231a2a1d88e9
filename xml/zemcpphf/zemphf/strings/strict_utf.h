// Strict conversions between UTF-8 and UTF-16: a malformed, overlong,
// surrogate or out-of-range UTF-8 sequence, and an unpaired UTF-16
// surrogate, are refused. Both read exactly count input units.
#pragma once

#include <cstdint>
#include <string>

namespace zemphf {

bool utf8ToUtf16Strict(const char* text, uint32_t count, std::u16string& out);
bool utf16ToUtf8Strict(const char16_t* text, uint32_t count, std::string& out);

}  // namespace zemphf
