/*
 * Compares DN text without regard to ASCII case and cuts a base DN off the end.
 */
#include "vobcore/stanza/dn_compare.h"

#include <algorithm>

#include "core_check.h"

namespace {
char16_t folded(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }
}  // namespace

bool VobDnCharEqual::operator()(char16_t a, char16_t b) const { return folded(a) == folded(b); }

int VobDnCharLess::compare(char16_t a, char16_t b) {
  const char16_t fa = folded(a);
  const char16_t fb = folded(b);
  return fa == fb ? 0 : (fa < fb ? -1 : 1);
}

std::u16string vobStripBaseDn(const std::u16string& dn, const std::u16string& baseDn) {
  const auto r =
      std::mismatch(baseDn.rbegin(), baseDn.rend(), dn.rbegin(), dn.rend(), VobDnCharEqual());
  // The whole base must have matched from the right. "cn=a,o=r" without "O=R" leaves "cn=a,",
  // comma included.
  VOBCORE_CHECK(r.first == baseDn.rend(), "Internal error: r.first == baseDn.rend()");
  return std::u16string(dn.begin(), r.second.base());
}
