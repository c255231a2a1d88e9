#include "pylx/handle_table.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// A node at one address gets an id, is freed, and the next node lands at
// the same address, thousands of times: an id kept from the first round
// must never name a later node.
TEST(PylxHandleTable, AStaleIdNeverNamesALaterNodeAtTheSameAddress) {
  int node = 0;
  const uint32_t stale = pylx::handleOf(&node);
  ASSERT_NE(stale, 0u);
  EXPECT_TRUE(pylx::handleNames(stale, &node));
  pylx::handleRetire(&node);
  int aliases = 0;
  for (int round = 0; round < 5000; ++round) {
    const uint32_t fresh = pylx::handleOf(&node);
    ASSERT_NE(fresh, 0u);
    EXPECT_EQ(pylx::handleOf(&node), fresh);  // entered once
    if (fresh == stale || pylx::handleNames(stale, &node)) ++aliases;
    pylx::handleRetire(&node);
  }
  EXPECT_EQ(aliases, 0);
  for (uint32_t madeUp : {0u, 1u, 0xFFFFFFFFu}) EXPECT_FALSE(pylx::handleNames(madeUp, &node));
}

}  // namespace
