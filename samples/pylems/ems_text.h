// Texts of the exception report: the hexadecimal dump, the time stamp and
// the names of element types, call types and environments.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace pylems {

// One line per 16 bytes; written as it stands, never as a format.
void writeDump(std::FILE* out, const void* data, size_t length);

// "YYYY/MM/DD hh:mm:ss.mmm" of seconds since 1970 (UTC) and milliseconds.
std::string stampText(int32_t seconds, int32_t millis);

const char* elementTypeName(int32_t type);
const char* callTypeName(int32_t callType);
const char* environmentTypeName(uint32_t environment);
const char* environmentSystemName(uint32_t environment);

}  // namespace pylems
