// Byte orders of record values: reversing a value read or written in the
// other order, and the record byte order an encoding asks for.
#pragma once
#include <cstdint>

#include "vobmf/raw_def.h"
#include "zemmdr_export.h"
#include "zemutil/encoding.h"

// Reverses the first `size` bytes of the value when the two orders differ.
ZEMMDR_EXPORT void zemSwapBytes(void* value, int32_t size, VobByteOrder::Type from,
                                VobByteOrder::Type to);
// Little or big endian as the encoding says; the machine's otherwise.
ZEMMDR_EXPORT VobByteOrder::Type zemToVobByteOrder(ZemEncoding::ByteOrder order);
