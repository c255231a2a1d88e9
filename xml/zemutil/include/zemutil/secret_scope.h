// The number texts and the data core trace the values they parse and
// convert, but do not know which fields hold secrets (passwords). The field
// layer above opens a scope around its work on a field; while the scope
// lives on the thread, such a trace line asks the layer, only when the line
// is written, whether the value is a secret, and shows the mask in its
// place.
//
//   VOB_TRACE_ENTRY(<< "str(" << zemShown(text) << ") ");
#pragma once

#include <ostream>

#include "zem_export.h"

class ZEM_EXPORT ZemSecretScope {
 public:
  // Whether the owner's value is a secret; must not raise.
  using Ask = bool (*)(const void* owner) noexcept;

  // The value the thread works on next belongs to owner; an inner scope
  // stands for its time in place of the outer one.
  ZemSecretScope(Ask ask, const void* owner) noexcept;
  ~ZemSecretScope();
  ZemSecretScope(const ZemSecretScope&) = delete;
  ZemSecretScope& operator=(const ZemSecretScope&) = delete;

  // Whether the value being traced on this thread now is a secret. False
  // outside any scope, and while the owner is being asked (its answer may
  // trace values of its own).
  static bool secret() noexcept;

  // What a trace shows in place of a secret value.
  static constexpr const char* MASK = "********";

 private:
  Ask previousAsk_;
  const void* previousOwner_;
};

// os << zemShown(value): the value, or the mask inside a secret's scope.
template <typename T>
struct ZemShown {
  const T& value;
  friend std::ostream& operator<<(std::ostream& os, const ZemShown& shown) {
    if (ZemSecretScope::secret()) return os << ZemSecretScope::MASK;
    return os << shown.value;
  }
};

template <typename T>
ZemShown<T> zemShown(const T& value) {
  return {value};
}
