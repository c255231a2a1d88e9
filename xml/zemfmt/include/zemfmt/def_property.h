// Reading a property of a stored definition: a property holds a value when
// it was set or when the definition gives it a default (with an XML Schema,
// for instance, namespace handling defaults to on and the namespace is the
// schema's). A reference (to a schema, to an external DTD) counts only when
// it was set: its default refers to nothing.
#pragma once
#include <string>

#include "vobcore/holder.h"

template <typename T>
bool zemHasProperty(const VobTypeHolder<T>& holder) {
  return holder.hasValue() || holder.hasDefault();
}

inline bool zemFlagOn(const VobTypeHolder<bool>& flag) {
  return zemHasProperty(flag) && flag.value();
}

inline std::u16string zemTextOf(const VobTypeHolder<std::u16string>& text) {
  return zemHasProperty(text) ? text.value() : std::u16string();
}
