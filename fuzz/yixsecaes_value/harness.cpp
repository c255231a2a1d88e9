// The security library's deciphering of directory values on arbitrary
// text, and the round trip of the text as a value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "value_cipher.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const yixsec::Key key = yixsec::deriveKey("fuzz key");
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)yixsec::decipher(key, text);
  if (std::optional<std::string> sealed = yixsec::encipher(key, text)) {
    if (yixsec::decipher(key, *sealed) != std::string(text)) std::abort();
  }
  return 0;
}
