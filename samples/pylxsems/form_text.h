// Texts of the exception report: the name tables, the byte text of an
// identifier or a buffer, hexadecimal words and the time text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pylxsems {

// Each gives "Unknown" for a value its table lacks.
const char* ElementTypeName(int32_t type);
const char* EnvironmentTypeName(int32_t environment);
const char* OperatingSystemName(int32_t system);
const char* CallTypeName(int32_t callType);
const char* TrailerTypeName(int32_t type);

// Two upper-case hexadecimal digits a byte, no separators.
std::string bin2String(const std::vector<uint8_t>& bin);
// Upper-case hexadecimal without leading zeros; a negative value gives all
// eight digits.
std::string HexText(int32_t value);
// The UTC date and time the seconds after 1970 name, "YYYY-MM-DD hh:mm:ss";
// the time is left out when it is exactly midnight.
std::string TimeText(int32_t seconds);

}  // namespace pylxsems
