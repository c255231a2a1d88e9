// No exception leaves an exported call: whatever is thrown inside (only
// memory shortage can be) becomes the call's failure result.
#pragma once

#include <utility>

namespace tevbkld {

template <class Result, class Body>
Result guarded(Result onFailure, Body&& body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    return onFailure;
  }
}

template <class Body>
void guardedVoid(Body&& body) noexcept {
  try {
    std::forward<Body>(body)();
  } catch (...) {
  }
}

}  // namespace tevbkld
