// The argument checks the exported functions share.
#pragma once

#include <cstdint>

namespace zemhf {

// 20312 "Reserved argument must be set to 0." unless reserved is null.
void checkReserved(const void* reserved, const char* function);
// code with the text when pointer is null.
void checkPointer(const void* pointer, uint32_t code, const char* text, const char* function);
// code with "Invalid string length of <length>" below -1.
void checkLength(int32_t length, uint32_t code, const char* function);

}  // namespace zemhf
