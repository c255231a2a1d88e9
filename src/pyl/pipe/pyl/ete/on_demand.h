// Room for a value made only on the road that needs it: a local the
// compiler would otherwise clear on every call, also where a caller's own
// value is used instead.
#pragma once

#include <new>
#include <type_traits>

namespace pyl::ete {

template <class T>
class OnDemand {
  static_assert(std::is_trivially_destructible_v<T>);

 public:
  OnDemand() {}
  OnDemand(const OnDemand&) = delete;
  OnDemand& operator=(const OnDemand&) = delete;

  // The value, value-initialised now.
  T& make() { return *new (&value_) T(); }

 private:
  union {
    T value_;
  };
};

}  // namespace pyl::ete
