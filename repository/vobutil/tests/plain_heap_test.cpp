/*
 * Checks that with the fast heap switched off, strings still work and heaps made with different
 * sizes are one and the same.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "vobutil/fast_heap.h"
#include "vobutil/uni_string.h"

namespace {

TEST(PlainHeap, OffMakesEveryHeapAPlainAllocation) {
  // This must come before the first heap call.
  setenv("VOB_FAST_HEAP", "off", 1);  // as ctest sets it; read at the first heap operation
  EXPECT_FALSE(VobFastHeap::enabled());
  VobFastHeapRef a = VobFastHeap::create();
  VobFastHeapRef b = VobFastHeap::create(100);
  EXPECT_EQ(a.get(), b.get());
  void* block = a->allocate(16);
  VobFastHeap::deallocate(block);
  VobUniString s(a, u"text on the plain heap");
  VobUniString copy(s);
  copy.append(u'!');
  EXPECT_EQ(copy.toUString(), u"text on the plain heap!");
}

}  // namespace
