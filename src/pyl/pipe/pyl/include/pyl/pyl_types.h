// Handles and the buffer descriptor of the messaging function API.
#pragma once

#include <cstdint>

// Opaque 32-bit handles: entries of the library's handle table, never
// addresses. 0 stands for no object.
using HPYL = uint32_t;     // connection (a route handle is accepted too)
using HTHEME = uint32_t;   // theme
using HSTOREQ = uint32_t;  // storage queue (a route handle)
using HPYLILS = uint32_t;  // inline-service data

// Signatures of the library's own blocks, read from the most significant byte.
inline constexpr uint32_t PYL_CONNECTION_SIGNATURE = 0x594C4348;  // "YLCH"
inline constexpr uint32_t PYL_ROUTE_SIGNATURE = 0x594C5248;       // "YLRH"
inline constexpr uint32_t PYL_THEME_SIGNATURE = 0x594C5448;       // "YLTH"
inline constexpr uint32_t PYL_ILSDATA_SIGNATURE = 0x594C494C;     // "YLIL"
inline constexpr uint32_t PYL_MEMBLOCK_SIGNATURE = 0x594C4243;    // "YLBC"
inline constexpr uint32_t PYL_NODE_SIGNATURE = 0x594C4358;        // "YLCX"

// Status bit of a PYLBUFFER: the buffer is a library memory block, which the
// library may release or replace.
inline constexpr uint32_t PYLBUFFER_LIBRARY = 0x1;

// Describes data that the library hands out or the caller lends.
struct PYLBUFFER {
  uint32_t Status;   // PYLBUFFER_LIBRARY
  uint32_t BufLen;   // buffer size in bytes
  void* pBuffer;     // data
};
