// Comparison of DN characters without regard to ASCII case, and the cut of
// a base DN from the end of a DN.
#pragma once

#include <string>

#include "vobcore_export.h"

// Folds 'A' to 'Z' to lower case; every other code compares unsigned.
struct VOBCORE_EXPORT VobDnCharEqual {
  bool operator()(char16_t a, char16_t b) const;
};

struct VOBCORE_EXPORT VobDnCharLess {
  // 0 for equal folded codes, -1 when the first is smaller, else 1.
  static int compare(char16_t a, char16_t b);
  bool operator()(char16_t a, char16_t b) const { return compare(a, b) < 0; }
};

// The DN before its ending base DN ("cn=a," for cn=a,dc=X,o=r and
// dc=X,o=r); raises an internal error when baseDn does not end dn.
VOBCORE_EXPORT std::u16string vobStripBaseDn(const std::u16string& dn,
                                             const std::u16string& baseDn);
