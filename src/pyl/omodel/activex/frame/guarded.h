// No exception crosses the COM boundary: what a member gives back when
// something below it threw.
#pragma once

#include <new>

#include "com/types.h"

namespace pylx {

// What a member gives back when something below it threw.
template <class F>
HRESULT guarded(F&& f) noexcept {
  try {
    return f();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

}  // namespace pylx
