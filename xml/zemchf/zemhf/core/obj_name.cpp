// zemFillObjName: the copy every function makes of its name argument.
#include <cstring>

#include "core/text_cut.h"
#include "zemhf/zem_hf_error.h"

namespace {
constexpr size_t kNameLimit = 256;
}

bool zemFillObjName(char* destination, const char* source) {
  if (!source) {
    destination[0] = '\0';
    return false;
  }
  // Bounded: at most one byte past the limit is looked at.
  const size_t available = strnlen(source, kNameLimit + 1);
  const std::string_view text(source, available);
  size_t length = zemhf::copyCut(destination, kNameLimit, text);
  if (available >= kNameLimit) {
    while (length > 0 && destination[length - 1] == ' ') destination[--length] = '\0';
  }
  return true;
}
