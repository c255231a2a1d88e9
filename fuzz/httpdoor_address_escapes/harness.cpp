// The door guard's check of a request address's percent-escapes on
// arbitrary bytes: what it names stands in the address and is bad, and an
// address it passes has only good escapes.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "httpdoor/address_escapes.h"

namespace {

bool hex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

bool goodAt(std::string_view target, size_t at) {
  return at + 2 < target.size() && hex(target[at + 1]) && hex(target[at + 2]) &&
         !(target[at + 1] == '0' && target[at + 2] == '0');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view target(reinterpret_cast<const char*>(data), size);
  const std::string named = httpdoor::badEscape(target);
  size_t firstBad = std::string_view::npos;
  for (size_t at = target.find('%'); at != std::string_view::npos; at = target.find('%', at + 1))
    if (!goodAt(target, at)) {
      firstBad = at;
      break;
    }
  if (firstBad == std::string_view::npos) {
    if (!named.empty()) abort();
  } else if (named.empty() || named.size() > 3 || target.substr(firstBad, named.size()) != named) {
    abort();
  }
  return 0;
}
