#include "directory/make_dn.h"

#include "ldapcore/dn.h"

namespace juq {

bool MakeDn(std::string* out, const char* name, const char* suffix, const char* secondSuffix) {
  std::string dn;
  if (name != nullptr && *name != '\0') dn = "cn=" + ldapcore::escapeDnValue(name);
  if (suffix) dn += suffix;
  if (secondSuffix) dn += secondSuffix;
  if (dn.size() > kDnBufferChars) return false;
  *out = std::move(dn);
  return true;
}

}  // namespace juq
