// DNs of directory entries read back into format identifiers, as the
// format list does with what the directory returns: the text is the DN
// (UTF-8) below a fixed root. A DN that gives an identifier must give one
// whose text names the same format again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "format_dn.h"
#include "vobmf/def_domains.h"
#include "vobutil/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string dn(reinterpret_cast<const char*>(data), size);
  VobId id;
  try {
    id = zemspi::formatIdFromDn(dn, "cn=ctx,dc=Context,dc=Vela,dc=test");
  } catch (const VobError&) {
    return 0;  // refused entries are the expected outcome
  }
  try {
    const VobId back = VobDataDefDomain::getInstance().parseId(id.toString());
    if (back != id) std::abort();
  } catch (const VobError&) {
    std::abort();  // a listed name must name its format again
  }
  return 0;
}
