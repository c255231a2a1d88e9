// The directory item as the directory exit pylldap reads it from its
// callers (updates and deletes): whatever it accepts it writes back the
// same, and what it writes reads back equal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "item_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  const PYLBUFFER buffer{0, static_cast<uint32_t>(bytes.size()), bytes.data()};
  pylldap::Item item;
  if (!pylldap::decodeItem(buffer, item)) return 0;
  std::string encoded = pylldap::encodeItem(item);
  const PYLBUFFER again{0, static_cast<uint32_t>(encoded.size()), encoded.data()};
  pylldap::Item back;
  if (!pylldap::decodeItem(again, back) || back.dn != item.dn || back.attributes != item.attributes)
    std::abort();
  return 0;
}
