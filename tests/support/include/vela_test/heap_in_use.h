// The bytes a test process holds allocated, for tests that a structure
// gives back what it took.
#pragma once

#include <malloc.h>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VELA_TEST_SANITIZED_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VELA_TEST_SANITIZED_HEAP 1
#endif
#endif
#ifdef VELA_TEST_SANITIZED_HEAP
// The sanitizers' own allocator counts what is allocated (mallinfo2 does not
// see it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace vela_test {

inline size_t heapInUse() {
#ifdef VELA_TEST_SANITIZED_HEAP
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

}  // namespace vela_test
