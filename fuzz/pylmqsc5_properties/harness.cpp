// The broker exit's reading of a delivery's properties, from any program:
// the input is a content header's property list as the broker sends it.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "message_properties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<mqsc::DeliveredProperties> decoded =
      mqsc::decodeProperties(amqp_bytes_t{size, const_cast<uint8_t*>(data)});
  if (decoded) (void)mqsc::remainingExpiry(decoded->header, 0);
  return 0;
}
