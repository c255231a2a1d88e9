// Words of memory that other processes map: read with acquire, written
// with release, so what a process wrote before a word is seen with it.
#pragma once

namespace mqs {

template <typename T>
T load(const T& value) {
  return __atomic_load_n(&value, __ATOMIC_ACQUIRE);
}

template <typename T>
void store(T& value, T to) {
  __atomic_store_n(&value, to, __ATOMIC_RELEASE);
}

}  // namespace mqs
