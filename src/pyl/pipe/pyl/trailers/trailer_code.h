// Trailer text on the wire: the local code (code page 850) or EBCDIC (code
// page 500), translated in place through fixed tables.
#pragma once

#include <cstdint>

#include "core/hex_fields.h"

// Trailer code modes.
inline constexpr uint32_t PYLCODE_LOCAL = 0;
inline constexpr uint32_t PYLCODE_EBCDIC = 1;
static_assert(PYLCODE_LOCAL == pyl::kHexLocal && PYLCODE_EBCDIC == pyl::kHexEbcdic,
              "hexadecimal fields are read and written in the trailer's code mode");

// Code pages of trailer text and of translated messages.
inline constexpr int32_t PYLCP_LOCAL = 850;
inline constexpr int32_t PYLCP_EBCDIC = 500;
inline constexpr int32_t PYLCP_INTERCHANGE = 57352;

// Translates size bytes in place into the wire form (mode 1: EBCDIC) or back
// (localise); mode 0 leaves them. A mode above 1 is refused. 1 or 0.
int32_t pylDoNormaliseData(const void* unused, void* data, uint32_t size, uint32_t mode);
int32_t pylDoLocaliseData(const void* unused, void* data, uint32_t size, uint32_t mode);

namespace pyl {
struct PylEteCodeMemo;

// One byte through the tables.
uint8_t localToEbcdic(uint8_t byte);
uint8_t ebcdicToLocal(uint8_t byte);
// Back from EBCDIC through the exact inverse of the normalising table, for
// bytes that must come back as they were sent (user data): the fixed table
// reads both EBCDIC line feeds as 0x0A.
void localiseExactly(void* data, uint32_t size);
// Copies size bytes of local text into the wire form of mode (0 or 1): a
// trailer is written in its code in one pass.
void copyNormalised(char* to, const char* from, uint32_t size, uint32_t mode);
// Copies size bytes of wire text of mode back into the local code: a
// received trailer is read in its code and only its texts are translated.
void copyLocalised(char* to, const char* from, uint32_t size, uint32_t mode);
// copyNormalised and copyLocalised of a connection's end-to-end trailer in
// EBCDIC (to may be from): the sixteen-byte pieces that are those the memo
// last translated are taken from its result, the others translated and
// kept in it. The memo is made at the first call; without memory the bytes
// are translated as ever.
void normaliseRemembered(PylEteCodeMemo*& memo, char* to, const char* from, uint32_t size);
void localiseRemembered(PylEteCodeMemo*& memo, char* to, const char* from, uint32_t size);
// Localises size bytes of header text in place, as pylDoLocaliseData does,
// without its trace: every header of every received trailer comes here.
void localiseHexText(char* text, uint32_t size, uint32_t mode);
}  // namespace pyl
