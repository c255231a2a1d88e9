// The route enumerator when memory runs out part-way through a Next: the
// items it made before the failed one go back, nothing stays locked.
//
// This program replaces the global allocation functions so that one object
// size can be made to fail after a number of successes; it is a program of
// its own so that no other test runs over these allocators.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "themes/theme_lists.h"

namespace {

thread_local size_t failingSize = 0;
thread_local int successesLeft = 0;

void* allocate(size_t size) {
  if (failingSize && size == failingSize && successesLeft-- <= 0) return nullptr;
  return std::malloc(size ? size : 1);
}

}  // namespace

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

namespace {

using RouteObject = com::ComObject<pylx::CVelaRoute>;

// Allocations of `size` bytes fail after `successes` of them, for as long
// as it lives.
class FailAfter {
 public:
  FailAfter(size_t size, int successes) {
    failingSize = size;
    successesLeft = successes;
  }
  ~FailAfter() { failingSize = 0; }
};

com::Ptr<IEnumVARIANT> enumeratorOver(int routes) {
  auto* list = com::ComObject<pylx::CVelaRouteList>::createRaw(pylx::module());
  EXPECT_NE(list, nullptr);
  list->AddRef();
  for (int i = 0; i < routes; ++i) {
    PylxRoute route;
    route.setTargetQueue("Q");
    list->inner().add(route);
  }
  IUnknown* unknown = nullptr;
  EXPECT_EQ(list->get__NewEnum(&unknown), S_OK);
  list->Release();
  com::Ptr<IEnumVARIANT> enumerator;
  EXPECT_EQ(unknown->QueryInterface(IID_IEnumVARIANT, enumerator.putVoid()), S_OK);
  unknown->Release();
  return enumerator;
}

TEST(RouteEnumOutOfMemory, NextGivesBackWhatItMadeBeforeTheFailure) {
  const ULONG before = pylx::module().lockCount();
  {
    com::Ptr<IEnumVARIANT> enumerator = enumeratorOver(4);
    VARIANT items[4];
    ULONG fetched = 99;
    HRESULT hr;
    {
      FailAfter third(sizeof(RouteObject), 2);
      hr = enumerator->Next(4, items, &fetched);
    }
    EXPECT_EQ(hr, E_OUTOFMEMORY);
    EXPECT_EQ(fetched, 0u) << "a failed Next hands out nothing";
    // As COM's callers do, nothing is cleared after a failure.
    for (VARIANT& item : items) EXPECT_EQ(item.vt, VT_EMPTY);
  }
  EXPECT_EQ(pylx::module().lockCount(), before) << "every object made was released";
}

TEST(RouteEnumOutOfMemory, NextStillHandsOutWhenMemoryIsThere) {
  const ULONG before = pylx::module().lockCount();
  {
    com::Ptr<IEnumVARIANT> enumerator = enumeratorOver(3);
    VARIANT items[4];
    ULONG fetched = 0;
    EXPECT_EQ(enumerator->Next(4, items, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 3u);
    for (ULONG i = 0; i < fetched; ++i) EXPECT_EQ(items[i].vt, VT_DISPATCH);
    for (VARIANT& item : items) VariantClear(&item);
  }
  EXPECT_EQ(pylx::module().lockCount(), before);
}

}  // namespace
