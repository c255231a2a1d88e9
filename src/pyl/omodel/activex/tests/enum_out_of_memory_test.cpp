// The route enumerator when memory runs out: a Next part-way through gives
// back the items it made and offers them again, Reset and Clone keep the
// position, and nothing stays locked.
//
// One object size is made to fail after a number of successes
// (vela_test::FailAfter).
#include <gtest/gtest.h>

#include "themes/theme_lists.h"
#include "vela_test/failing_allocations.h"

namespace {

using vela_test::FailAfter;
using RouteObject = com::ComObject<pylx::CVelaRoute>;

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

// A list position holds two pointers: the list and its current node.
constexpr size_t kPositionSize = 2 * sizeof(void*);

ULONG fetchAll(IEnumVARIANT* enumerator, ULONG room) {
  VARIANT items[8];
  EXPECT_LE(room, 8u);
  ULONG fetched = 99;
  enumerator->Next(room, items, &fetched);
  for (ULONG i = 0; i < fetched; ++i) EXPECT_EQ(items[i].vt, VT_DISPATCH);
  for (ULONG i = 0; i < room; ++i) VariantClear(&items[i]);
  return fetched;
}

TEST(RouteEnumOutOfMemory, AFailedNextOffersTheSameItemsAgain) {
  const ULONG before = pylx::module().lockCount();
  {
    com::Ptr<IEnumVARIANT> enumerator = enumeratorOver(4);
    EXPECT_EQ(fetchAll(enumerator.get(), 1), 1u);
    VARIANT items[3];
    ULONG fetched = 99;
    {
      FailAfter second(sizeof(RouteObject), 1);
      EXPECT_EQ(enumerator->Next(3, items, &fetched), E_OUTOFMEMORY);
    }
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(fetchAll(enumerator.get(), 8), 3u) << "the three items after the first come again";
  }
  EXPECT_EQ(pylx::module().lockCount(), before);
}

TEST(RouteEnumOutOfMemory, EveryFailingRoadKeepsThePosition) {
  // What a road hands back; checked once memory is there again.
  struct Outcome {
    IEnumVARIANT* copy = nullptr;
  };
  // Each road runs out of memory for the list position itself.
  struct Road {
    const char* name;
    HRESULT (*call)(IEnumVARIANT*, Outcome&);
  };
  const Road roads[] = {
      {"Reset", [](IEnumVARIANT* e, Outcome&) { return e->Reset(); }},
      {"Clone",
       [](IEnumVARIANT* e, Outcome& out) {
         out.copy = reinterpret_cast<IEnumVARIANT*>(1);
         return e->Clone(&out.copy);
       }},
  };
  const ULONG before = pylx::module().lockCount();
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    com::Ptr<IEnumVARIANT> enumerator = enumeratorOver(4);
    EXPECT_EQ(fetchAll(enumerator.get(), 1), 1u);
    Outcome outcome;
    HRESULT hr;
    {
      FailAfter position(kPositionSize, 0);
      hr = road.call(enumerator.get(), outcome);
    }
    EXPECT_EQ(hr, E_OUTOFMEMORY);
    EXPECT_EQ(outcome.copy, nullptr);
    if (hr == S_OK && outcome.copy) outcome.copy->Release();
    EXPECT_EQ(fetchAll(enumerator.get(), 8), 3u) << "still after the first item";
  }
  EXPECT_EQ(pylx::module().lockCount(), before);
}

TEST(RouteEnumOutOfMemory, NewEnumWithoutAPositionFails) {
  const ULONG before = pylx::module().lockCount();
  {
    auto* list = com::ComObject<pylx::CVelaRouteList>::createRaw(pylx::module());
    ASSERT_NE(list, nullptr);
    list->AddRef();
    list->inner().add(PylxRoute());
    IUnknown* unknown = reinterpret_cast<IUnknown*>(1);
    HRESULT hr;
    {
      FailAfter position(kPositionSize, 0);
      hr = list->get__NewEnum(&unknown);
    }
    EXPECT_EQ(hr, E_OUTOFMEMORY);
    EXPECT_EQ(unknown, nullptr);
    if (hr == S_OK && unknown) unknown->Release();
    list->Release();
  }
  EXPECT_EQ(pylx::module().lockCount(), before);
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
