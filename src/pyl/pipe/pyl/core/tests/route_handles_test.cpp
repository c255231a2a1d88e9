#include "core/route_handles.h"
#include "core/buffer_blocks.h"
#include "core/tests/test_support.h"
#include "pylxtra/pyl_error_codes.h"
#include "workflow/workflow.h"

namespace pyl {
namespace {

class RouteHandles : public test::ConnectionTest {
 protected:
  HSTOREQ newRoute(HPYL connection, bool disabled = false) {
    PylRoute* block = nullptr;
    HSTOREQ route = 0;
    EXPECT_EQ(pylRouteAlloc(connection, &block, &route), 1);
    block->disabled = disabled ? 1 : 0;
    pylRouteRegister(route);
    return route;
  }
};

TEST_F(RouteHandles, RouteOfAnotherConnectionIsAMismatch) {
  HPYL other = test::newConnection();
  HSTOREQ route = newRoute(other);
  PylRoute* block = nullptr;
  EXPECT_EQ(pylRouteAccess(connection_, route, 0, &block), 0);
  EXPECT_RECORDED(PYLRC_CONTEXT_MISMATCH, 2);
  clearErrors();
  EXPECT_EQ(pylRouteAccess(other, route, 0, &block), 1);
  test::endConnection(other);
}

TEST_F(RouteHandles, DisabledRouteNeedsFlagTwo) {
  HSTOREQ route = newRoute(connection_, true);
  PylRoute* block = nullptr;
  EXPECT_EQ(pylRouteAccess(connection_, route, 0, &block), 0);
  EXPECT_RECORDED(PYLRC_HANDLE_BROKEN, 3);
  EXPECT_EQ(pylRouteAccess(connection_, route, PYLROUTE_ACCEPT_DISABLED, &block), 1);
  EXPECT_EQ(resolveConnection(connection_)->disabledRoutes.head, route);
}

TEST_F(RouteHandles, GarbageAndReleasedHandlesAreInvalid) {
  HSTOREQ route = newRoute(connection_);
  pylRouteDeRegister(connection_, route);
  pylRouteRelease(connection_, route);
  for (HSTOREQ bad : {route, 0u, 0x0BADF00Du, connection_}) {
    clearErrors();
    PylRoute* block = nullptr;
    EXPECT_EQ(pylRouteAccess(connection_, bad, 0, &block), 0);
    EXPECT_RECORDED(PYLRC_INVALID_ROUTE, 1);
  }
}

TEST_F(RouteHandles, ListsKeepOrderAndDeregisterUnlinks) {
  HSTOREQ routes[3] = {newRoute(connection_), newRoute(connection_), newRoute(connection_)};
  PylConnection* connection = resolveConnection(connection_);
  EXPECT_EQ(connection->enabledRoutes.head, routes[0]);
  EXPECT_EQ(connection->enabledRoutes.tail, routes[2]);
  pylRouteDeRegister(connection_, routes[1]);
  PylRoute* first = nullptr;
  ASSERT_EQ(pylRouteAccess(connection_, routes[0], 0, &first), 1);
  EXPECT_EQ(first->next, routes[2]);
  pylRouteDeRegister(connection_, routes[0]);
  pylRouteDeRegister(connection_, routes[2]);
  EXPECT_EQ(connection->enabledRoutes.head, 0u);
  EXPECT_EQ(connection->enabledRoutes.tail, 0u);
}

TEST_F(RouteHandles, ReleaseFreesTheBridgeWorkflow) {
  PylRoute* block = nullptr;
  HSTOREQ route = 0;
  ASSERT_EQ(pylRouteAlloc(connection_, &block, &route), 1);
  PYLWFLOW_5* bridge = nullptr;
  ASSERT_EQ(pylReallocateWorkflow(connection_, nullptr, 1, &bridge), 1);
  block->bridgeWorkflow = bridge;
  pylRouteRelease(connection_, route);
  EXPECT_EQ(libraryBlock(bridge), nullptr);
  EXPECT_EQ(libraryBlock(block), nullptr);
}

}  // namespace
}  // namespace pyl
