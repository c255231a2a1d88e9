// SHA-1 (FIPS 180-1).
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace pwhash {

using Sha1Digest = std::array<uint8_t, 20>;

Sha1Digest sha1(std::span<const uint8_t> data);

}  // namespace pwhash
