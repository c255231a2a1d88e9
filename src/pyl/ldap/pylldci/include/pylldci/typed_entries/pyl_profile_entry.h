// What get and put profiles share: the transaction and profile types, the
// publish/subscribe style and the overrides word that tells which options
// a profile sets.
#pragma once

#include <span>

#include "pylldci/typed_entries/pyl_typed_entry.h"

// A member that counts as an override when it holds a non-empty text.
struct pylOverrideBit {
  uint32_t index;
  int32_t bit;
};

class PYLLDCI_EXPORT pylProfileEntryImpl : public pylTypedEntryImpl {
 protected:
  using pylTypedEntryImpl::pylTypedEntryImpl;

  // "none", "local", "global" as prefixes; -1 when unset or other. Other
  // values store the empty text.
  pylTransType transTypeOf(uint32_t index) const;
  bool setTransTypeOf(uint32_t index, pylTransType type);
  // "override", "default" as prefixes; -1 when unset or other. Other values
  // store nothing and give false.
  pylProfType profileTypeOf(uint32_t index) const;
  bool setProfileTypeOf(uint32_t index, pylProfType type);
  // 1 "tib", 2 "mqseries", 3 "vela" as whole words, tib winning over
  // mqseries over vela; 0 when unset, empty or none. Other values store
  // "none".
  int32_t pubSubStyleOf(uint32_t index) const;
  bool setPubSubStyleOf(uint32_t index, int32_t style);
#if __cplusplus >= 202002L  // the helpers over std::span, which C++17 lacks
  // The value of the last of words (in table order) that stands in the
  // text as a whole word; 0 for none.
  int32_t lastWordOf(uint32_t index, std::span<const pylKeyword> words) const;
  // The OR of the bits of the members that hold a non-empty text.
  int32_t overridesOf(std::span<const pylOverrideBit> bits) const;
#endif
};
