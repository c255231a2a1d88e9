// Making and destroying the value classes inside the library, whose
// constructors and destructors are private.
#pragma once

#include <utility>

#include "tevcpp/memory.h"

struct TevcppObjects {
  // An object of a class built on tagged blocks.
  template <typename T, typename... Args>
  static T* makeTagged(Mem mem, Args&&... args) {
    return new (mem) T(std::forward<Args>(args)...);
  }
  // An object of a class on the general heap.
  template <typename T, typename... Args>
  static T* make(Args&&... args) {
    return new T(std::forward<Args>(args)...);
  }
  template <typename T>
  static void destroy(T* object) {
    delete object;
  }
};
