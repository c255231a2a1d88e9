// Defaults read as bytes on arbitrary stored text (UTF-8): where a text is
// taken as bytes, it is nothing but their escapes, and the escape reader
// of definition literals gives one character of each byte's value.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "vobmf/byte_image.h"
#include "vobmf/data_def.h"
#include "vobutil/text_conversion.h"

namespace {

[[noreturn]] void wrong(const char* what) {
  std::fprintf(stderr, "byte image: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text;
  vobUtf8ToUtf16(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size), text);
  const std::optional<std::string> bytes = vobByteImage(text);
  if (!bytes) return 0;
  if (bytes->empty() || bytes->size() * 4 != text.size()) wrong("length");
  static const char kDigits[] = "0123456789abcdef";
  for (size_t i = 0; i < bytes->size(); ++i) {
    const auto value = static_cast<unsigned char>((*bytes)[i]);
    const char16_t* escape = text.data() + 4 * i;
    if (escape[0] != u'\\' || escape[1] != u'h' ||
        std::tolower(static_cast<int>(escape[2])) != kDigits[value >> 4] ||
        std::tolower(static_cast<int>(escape[3])) != kDigits[value & 15])
      wrong("escape");
  }
  VobRc rc;
  VobUniString read;
  VobDataDef::scanString(rc, text, read);
  if (rc.isError() || read.length() != bytes->size()) wrong("escape reader's length");
  for (size_t i = 0; i < bytes->size(); ++i)
    if (read[static_cast<uint32_t>(i)] != static_cast<unsigned char>((*bytes)[i]))
      wrong("escape reader's value");
  return 0;
}
