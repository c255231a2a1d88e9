// Comparison of DN characters without regard to ASCII case, and the cut of
// a base DN from the end of a DN.
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>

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

// Reversed-DN order of two DNs (UTF-16 units, or the bytes of 8-bit DNs,
// which order above ASCII): compared from their last characters, ASCII
// capitals folded; a DN orders before the longer DNs that end with it.
// Negative, 0 or positive.
template <typename Text>
int vobCompareReversedDn(const Text& a, const Text& b) {
  using Unit = std::make_unsigned_t<typename Text::value_type>;
  size_t n = 0;
  while (n < a.size() && n < b.size()) {
    const int order = VobDnCharLess::compare(static_cast<Unit>(a[a.size() - 1 - n]),
                                             static_cast<Unit>(b[b.size() - 1 - n]));
    if (order != 0) return order;
    ++n;
  }
  if (n == a.size()) return n == b.size() ? 0 : -1;
  return 1;
}

// The DN before its ending base DN ("cn=a," for cn=a,dc=X,o=r and
// dc=X,o=r); raises an internal error when baseDn does not end dn.
VOBCORE_EXPORT std::u16string vobStripBaseDn(const std::u16string& dn,
                                             const std::u16string& baseDn);
