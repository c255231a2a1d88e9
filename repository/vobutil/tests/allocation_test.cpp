#include <cstring>

#include <gtest/gtest.h>

#include "vobutil/allocation.h"
#include "vobutil/error.h"

namespace {

TEST(Allocation, CheckedFunctions) {
  vobFree(nullptr);
  void* p = vobMalloc(16);
  p = vobRealloc(p, 0);  // a null result for size 0 is no error
  vobFree(p);
}

TEST(Allocation, AllocatorReallocate) {
  char* p = static_cast<char*>(VobAllocator::allocate(10));
  std::memcpy(p, "0123456789", 10);
  char* q = static_cast<char*>(VobAllocator::reallocate(p, 10, 4));
  EXPECT_EQ(std::memcmp(q, "0123", 4), 0);
  char* r = static_cast<char*>(VobAllocator::reallocate(q, 4, 10));
  EXPECT_EQ(std::memcmp(r, "0123", 4), 0);
  VobAllocator::deallocate(r);
  void* fresh = VobAllocator::reallocate(nullptr, 0, 8);
  VobAllocator::deallocate(fresh);
  try {
    VobAllocator::reallocate(nullptr, 8, 8);
    FAIL();
  } catch (const VobErrorFull& error) {
    EXPECT_EQ(error.getReturnCode(), VOBRC_INTERNAL_ERROR);
    EXPECT_STREQ(error.what(), "Internal error: oldp");
  }
}

}  // namespace
