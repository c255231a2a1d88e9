// The exception trailer: the last part of an exception message, carrying
// its PYLEXCEPTION as text (upper-case hexadecimal numbers, texts without
// terminators) in the network code: a 172-character header, the texts, and
// a 24-character end block that ends in the signature "594C454E".
#pragma once

#include <cstdint>

#include "pyl/pyl_exception.h"
#include "pyl/pyl_types.h"

inline constexpr uint32_t PYLEMS_HEADER_LENGTH = 172;
inline constexpr uint32_t PYLEMS_END_LENGTH = 24;
inline constexpr uint32_t PYLEMS_FIXED_LENGTH = PYLEMS_HEADER_LENGTH + PYLEMS_END_LENGTH;
inline constexpr uint32_t PYLEMS_TRAILER_VERSION = 1;
// The four-digit length fields hold no longer trailer.
inline constexpr uint32_t PYLEMS_TRAILER_MAX = 0xFFFF;

// The length of the exception's trailer: 196 plus its texts and user data.
void pylCoreEMSTrailerSize(HPYL handle, const PYLEXCEPTION* exception, uint32_t* size);

// Writes the trailer at destination, which has room for the size above;
// totalLength is the length of the whole message with this trailer. The
// caller keeps the trailer within PYLEMS_TRAILER_MAX.
void pylCoreBuildEMSInfo(HPYL handle, const PYLEXCEPTION* exception, uint32_t totalLength,
                         char* destination);

// Reads the trailer at the end of the *dataLength bytes of data into the
// exception and takes it off (*dataLength shrinks by its length). Every
// length in the trailer is checked against the bytes there; a bad trailer
// is PYLRC_INVALID_TRAILER. User data that does not fit the exception's
// buffer gets a new application block of the calling thread. 1 or 0.
int32_t pylCoreGetEMSInfo(HPYL handle, const void* data, uint32_t* dataLength,
                          PYLEXCEPTION* exception);
