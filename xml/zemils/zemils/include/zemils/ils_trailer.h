// The routing trailer "EMTR": the conversion map and target format that a
// sender's routing exit names for the receiver's conversion exit. Six
// big-endian 32-bit words (signature, version, map name length and offset,
// format name length and offset), then both names in UTF-8, each with a
// NUL. A received trailer comes from a peer and is read only when every
// length and offset lies inside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "zemils_export.h"

inline constexpr uint32_t ZEMILS_TRAILER_SIGNATURE = 0x454D5452;  // "EMTR"
inline constexpr uint32_t ZEMILS_TRAILER_VERSION = 1;
inline constexpr uint32_t ZEMILS_TRAILER_HEADER = 24;
// The longest name either field may carry.
inline constexpr uint32_t ZEMILS_TRAILER_NAME_MAX = 32768;

// Bytes of the trailer for names of these lengths (M + F + 26); 0 when a
// name is longer than ZEMILS_TRAILER_NAME_MAX.
ZEMILS_EXPORT uint32_t zemIlsTrailerLength(std::string_view mapName, std::string_view formatName);
// Writes the trailer into out, which holds zemIlsTrailerLength bytes.
ZEMILS_EXPORT void zemIlsWriteTrailer(char* out, std::string_view mapName,
                                      std::string_view formatName);

enum class ZemIlsTrailerState { GOOD, CORRUPTED };

struct ZemIlsTrailerContent {
  uint32_t version = 0;
  std::string mapName;     // UTF-8, up to its first NUL
  std::string formatName;  // UTF-8, up to its first NUL
};

// The same names as views into the trailer's bytes.
struct ZemIlsTrailerView {
  uint32_t version = 0;
  std::string_view mapName;
  std::string_view formatName;
};

// Reads a received trailer. CORRUPTED (content untouched) for null data, a
// block shorter than the header, a wrong signature, a name whose bytes or
// NUL lie outside the block, or a block that does not end in NUL.
ZEMILS_EXPORT ZemIlsTrailerState zemIlsReadTrailer(const void* data, uint32_t length,
                                                   ZemIlsTrailerContent& content);
// The same without copying the names out.
ZEMILS_EXPORT ZemIlsTrailerState zemIlsReadTrailer(const void* data, uint32_t length,
                                                   ZemIlsTrailerView& view);
