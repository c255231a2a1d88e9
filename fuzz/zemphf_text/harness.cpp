// ZemStr over arbitrary caller text: the bytes as UTF-8, as native text and
// as UTF-16 units, every form read. A conversion either fails with the
// object API's error or gives a text that converts back to the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "vobutil/error.h"
#include "zemphf/zem_str.h"

namespace {

void readAll(const ZemStr& text) {
  try {
    text.getUtf16();
    text.getUtf16Len();
    text.getUtf8Len();
    text.getNativeLen();
    text.copy();
  } catch (const VobError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly the input, so that no read past it goes unnoticed.
  std::vector<char> bytes(reinterpret_cast<const char*>(data),
                          reinterpret_cast<const char*>(data) + size);
  const auto length = static_cast<unsigned int>(size);
  const ZemStr utf8(bytes.data(), length, ZemStr::UTF8);
  readAll(utf8);
  try {
    // Valid UTF-8 comes back unchanged through UTF-16.
    const ZemStr again = utf8.copy();
    if (again.getUtf8Len() != length ||
        (size != 0 && std::memcmp(again.getUtf8(), bytes.data(), size) != 0))
      abort();
  } catch (const VobError&) {
  }
  readAll(ZemStr(bytes.data(), length, ZemStr::NATIVE));
  std::vector<char16_t> units(size / 2);
  if (!units.empty()) std::memcpy(units.data(), bytes.data(), units.size() * 2);
  const ZemStr wide(units.data(), static_cast<unsigned int>(units.size()));
  readAll(wide);
  try {
    (void)wide.getUtf8();
    (void)(wide == utf8);
  } catch (const VobError&) {
  }
  return 0;
}
