#include <cstdint>

#include "core/handle_table.h"
#include "core/route_handles.h"
#include "core/tests/test_support.h"

namespace pyl {
namespace {

struct Block {
  uint32_t signature;
  uint32_t payload;
};

TEST(HandleTable, LiveHandleIsFoundOnlyUnderItsKind) {
  Block block{PYL_THEME_SIGNATURE, 7};
  uint32_t handle = handleCreate(&block, PYL_THEME_SIGNATURE);
  ASSERT_NE(handle, 0u);
  EXPECT_EQ(handleLookup(handle, PYL_THEME_SIGNATURE), &block);
  EXPECT_EQ(handleLookup(handle, PYL_ROUTE_SIGNATURE), nullptr);
  EXPECT_EQ(handleOf(&block), handle);
  block.signature = 0;  // a block whose signature was cleared is refused
  EXPECT_EQ(handleLookup(handle, PYL_THEME_SIGNATURE), nullptr);
  handleRetireBlock(&block);
}

TEST(HandleTable, RetiredAndMadeUpHandlesAreNotFound) {
  Block first{PYL_ILSDATA_SIGNATURE, 1};
  uint32_t stale = handleCreate(&first, PYL_ILSDATA_SIGNATURE);
  handleRetireBlock(&first);
  EXPECT_EQ(handleLookup(stale, PYL_ILSDATA_SIGNATURE), nullptr);
  EXPECT_EQ(handleOf(&first), 0u);

  Block second{PYL_ILSDATA_SIGNATURE, 2};
  uint32_t fresh = handleCreate(&second, PYL_ILSDATA_SIGNATURE);
  EXPECT_NE(fresh, stale);
  EXPECT_EQ(handleLookup(stale, PYL_ILSDATA_SIGNATURE), nullptr);
  for (uint32_t madeUp : {0u, 1u, 0xFFFFFFFFu, fresh ^ 0x00100000u, PYL_HANDLE_MASK})
    EXPECT_EQ(handleLookup(madeUp, PYL_ILSDATA_SIGNATURE), nullptr) << madeUp;
  handleRetireBlock(&second);
}

TEST(HandleTable, RouteHandleLeadsToItsConnection) {
  test::clearErrors();
  HPYL connection = test::newConnection();
  PylRoute* route = nullptr;
  HSTOREQ routeHandle = 0;
  ASSERT_EQ(pylRouteAlloc(connection, &route, &routeHandle), 1);
  EXPECT_EQ(resolveConnection(routeHandle), resolveConnection(connection));
  EXPECT_EQ(resolveConnection(0x12345678), nullptr);
  test::endConnection(connection);
  EXPECT_EQ(resolveConnection(routeHandle), nullptr);
  EXPECT_EQ(resolveConnection(connection), nullptr);
}

}  // namespace
}  // namespace pyl
