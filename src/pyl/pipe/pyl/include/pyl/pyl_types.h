// Handles and the buffer descriptor of the messaging function API (declared
// in the public header), and the signatures of the library's own blocks.
#pragma once

#include <cstdint>

#include "pyl/pyl_records.h"

// Signatures of the library's own blocks, read from the most significant byte.
inline constexpr uint32_t PYL_CONNECTION_SIGNATURE = 0x594C4348;  // "YLCH"
inline constexpr uint32_t PYL_ROUTE_SIGNATURE = 0x594C5248;       // "YLRH"
inline constexpr uint32_t PYL_THEME_SIGNATURE = 0x594C5448;       // "YLTH"
inline constexpr uint32_t PYL_ILSDATA_SIGNATURE = 0x594C494C;     // "YLIL"
inline constexpr uint32_t PYL_MEMBLOCK_SIGNATURE = 0x594C4243;    // "YLBC"
inline constexpr uint32_t PYL_NODE_SIGNATURE = 0x594C4358;        // "YLCX"
