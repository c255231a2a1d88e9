/*
 * Reverses a value's bytes in place when two byte orders differ, and maps an encoding's order to
 * the platform's.
 */
#include "zemfmt/byte_order.h"

#include <algorithm>

void zemSwapBytes(void* value, int32_t size, VobByteOrder::Type from, VobByteOrder::Type to) {
  if (from == to || size <= 1) return;
  auto* bytes = static_cast<unsigned char*>(value);
  std::reverse(bytes, bytes + size);
}

VobByteOrder::Type zemToVobByteOrder(ZemEncoding::ByteOrder order) {
  switch (order) {
    case ZemEncoding::BYTEORDER_LE:
      return VobByteOrder::LITTLE_ENDIAN_ORDER;
    case ZemEncoding::BYTEORDER_BE:
      return VobByteOrder::BIG_ENDIAN_ORDER;
    // Every other order, the default included, counts as the machine's own.
    default:
      return VobByteOrder::getNative();
  }
}
