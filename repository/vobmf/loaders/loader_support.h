// Helpers the loaders share.
#pragma once

#include <string>

#include "vobcore/holder.h"
#include "vobmf/mf_factory.h"

namespace vobmf_loader {

inline constexpr auto kOptional = RdfInterpreterScope::PROP_OPTIONAL;
inline constexpr auto kRequired = RdfInterpreterScope::PROP_REQUIRED;
inline constexpr auto kEach = RdfInterpreterScope::PROP_MULTIPLE;

// Reads an enumerated property into a holder of its enumeration type;
// true when a table text was stored.
template <typename Enum>
bool readEnum(VobMfFactory& factory, VobTypeHolder<Enum>& holder, const VobXlatEntry& table,
              RdfHelper& helper, int32_t code, RdfInterpreterScope::PROP_OPT option) {
  VobTypeHolder<int32_t> value;
  factory.getEnum(value, table, helper, code, option);
  if (!value.hasValue()) return false;
  holder = static_cast<Enum>(value.value());
  return true;
}

// The text without leading and trailing blanks.
inline std::u16string trimBlanks(const std::u16string& text) {
  const size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string::npos) return std::u16string();
  return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

}  // namespace vobmf_loader
