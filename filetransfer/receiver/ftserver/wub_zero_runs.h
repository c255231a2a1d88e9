// Bytes that are mostly zeros, kept short: each run of zeros as its length,
// each run of other bytes as its length and the bytes themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

std::vector<uint8_t> WUB_PackZeroRuns(const uint8_t* data, size_t size);
// Fills out with exactly size bytes; false when packed does not hold
// exactly that many.
bool WUB_UnpackZeroRuns(const uint8_t* packed, size_t packedSize, uint8_t* out, size_t size);
bool WUB_UnpackZeroRuns(const std::vector<uint8_t>& packed, uint8_t* out, size_t size);
// Whether packed unpacks to exactly the size bytes of data, without
// unpacking it: a state that did not change keeps the packed form it has.
bool WUB_ZeroRunsHold(const uint8_t* packed, size_t packedSize, const uint8_t* data, size_t size);
