// The flat-file store's search filter parser on arbitrary text, and the
// parsed filter on one object.
#include <cstddef>
#include <cstdint>
#include <string>

#include "pylldci/flat_file/ff_filter.h"
#include "pylldci/flat_file/ff_object.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<FFFilter> filter = FFFilterParser::makeFilter(text.c_str());
  if (!filter) return 0;
  FFObject object;
  object.AddAttribute(nullptr, new FFAttribute("dn", "cn=a b,dc=x"));
  object.AddAttribute(nullptr, new FFAttribute("objectclass", "Bridge"));
  object.AddAttribute(nullptr, new FFAttribute("cn", "a b"));
  FFFilter::evalEntry(filter.get(), &object);
  return 0;
}
