// The global allocation functions over malloc, with the failures that
// vela_test::FailAfter arms.
#include "vela_test/failing_allocations.h"

#include <cstdlib>
#include <new>

namespace {

thread_local size_t failingSize = 0;
thread_local int successesLeft = 0;

void* allocate(size_t size) {
  if (failingSize && size == failingSize && successesLeft-- <= 0) return nullptr;
  return std::malloc(size ? size : 1);
}

}  // namespace

namespace vela_test {

FailAfter::FailAfter(size_t size, int successes) {
  failingSize = size;
  successesLeft = successes;
}

FailAfter::~FailAfter() { failingSize = 0; }

}  // namespace vela_test

void* operator new(size_t size) {
  if (void* p = allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) {
  if (void* p = allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new(size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
