// Bytes as script clients take them: a one-dimensional array of VARIANTs,
// lower bound 0, each byte a VT_I2.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>

#include "com/safearray.h"

namespace com {

// Empties *out and makes it VT_ARRAY | VT_VARIANT holding the count bytes;
// E_OUTOFMEMORY or the access failure, *out left empty.
COM_EXPORT HRESULT bytesToI2Variants(const uint8_t* bytes, size_t count, VARIANT* out);

}  // namespace com
