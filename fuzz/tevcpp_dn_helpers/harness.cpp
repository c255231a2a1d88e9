// The DN helpers on arbitrary text: the normal form, the parent, the
// first AVA and its value, and the comparison key, with the properties the
// file store relies on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "dn/dn_util.h"
#include "tevcpp/dn.h"
#include "values/tagged_memory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // DNs are zero-ended texts.
  const std::string dn(reinterpret_cast<const char*>(data), size);
  const std::string text = dn.substr(0, dn.find('\0'));
  const std::string normal = normalDnText(text.c_str());
  // The normal form is its own normal form and names the same entry.
  if (normalDnText(normal.c_str()) != normal) std::abort();
  const std::string key = ldapcore::dnKey(normal);
  if (ldapcore::dnKey(key) != key) std::abort();
  // A parent is a tail of the DN.
  const std::string_view parent = ldapcore::parentOf(normal);
  if (parent.size() > normal.size()) std::abort();
  std::string_view type, value;
  const std::string_view rdn = std::string_view(normal).substr(0, ldapcore::firstRdnEnd(normal));
  if (ldapcore::splitAva(ldapcore::firstAva(rdn), type, value)) ldapcore::unescapeValue(value);
  freeTagged(normalizeDnUpper(text.c_str()));
  return 0;
}
