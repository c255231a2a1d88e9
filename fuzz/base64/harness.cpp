// The LDIF store's Base64 decoder on arbitrary text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "file_store/ldif_values.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes;
  LdifValues::decodeBase64(std::string_view(reinterpret_cast<const char*>(data), size), bytes);
  return 0;
}
