// Data representation of a peer (byte order, character set, floating-point
// form) and the single-byte character conversion between ASCII and EBCDIC.
#pragma once

#include <cstddef>
#include <cstdint>

// Bits 0-3 intRep (0 big-, 1 little-endian), 4-7 charRep (0 ASCII, 1 EBCDIC),
// 8-15 floatRep (0 IEEE), 16-31 marker (nonzero: the sender filled it in).
using WUB_Drep = uint32_t;

inline constexpr uint32_t WUB_DrepInt(WUB_Drep d) { return d & 0xF; }
inline constexpr uint32_t WUB_DrepChar(WUB_Drep d) { return (d >> 4) & 0xF; }
inline constexpr uint32_t WUB_DrepFloat(WUB_Drep d) { return (d >> 8) & 0xFF; }
inline constexpr uint32_t WUB_DrepMarker(WUB_Drep d) { return d >> 16; }

// This system: little-endian, ASCII, IEEE.
inline constexpr WUB_Drep WUB_LocalDrep = 0x00000001u;
// Its wire form, written into every header.
inline constexpr uint8_t WUB_LocalPackedDrep[4] = {0x10, 0x00, 0x00, 0x01};

// The drep word from the four wire bytes of a header.
WUB_Drep WUB_UnpackDrep(const uint8_t packed[4]);

// True when bytes from a peer with this representation must be converted.
bool WUB_NeedsConversion(WUB_Drep remote);

// Direction 2 (to the local representation) converts length bytes from
// source to target (which may be the same area); other directions leave the
// target untouched.
inline constexpr int WUB_TO_LOCAL = 2;
void WUB_ConvertArray(WUB_Drep remote, int direction, const uint8_t* source, uint8_t* target,
                      size_t length);

// Converts a record's bytes in place when the peer's representation asks for it.
void WUB_ConvertIfNeeded(WUB_Drep remote, uint8_t* bytes, size_t length);

uint8_t WUB_EbcdicToAscii(uint8_t byte);
uint8_t WUB_AsciiToEbcdic(uint8_t byte);
