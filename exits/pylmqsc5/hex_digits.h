// Identifier bytes as upper-case hex digits and back, sixteen digits at a
// time where the machine has SSE2; both ways sit on every put and get.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mqsc {

// `count` bytes (a multiple of 8) as 2 * count digits.
void hexFromBytes(const uint8_t* from, size_t count, char* to);

// 2 * count digits (count a multiple of 8) of either case into `count`
// bytes; false, with `to` in any state, when one is not a hex digit.
bool bytesFromHex(const char* from, size_t count, uint8_t* to);

namespace portable {
// The same without vector instructions, for other machines and as the
// measure the vector forms are tested against.
void hexFromBytes(const uint8_t* from, size_t count, char* to);
bool bytesFromHex(const char* from, size_t count, uint8_t* to);
}  // namespace portable

}  // namespace mqsc
