// The queue layer's own checks and route blocks.
#include <stdexcept>

#include "core/call_gate.h"
#include "core/exit_service_call.h"
#include "core/handle_table.h"
#include "core/route_handles.h"
#include "pylxtra/pyl_error_codes.h"
#include "routes/tests/loopback_fixture.h"

namespace pyl::test {
namespace {

class QueueLayerTest : public LoopbackTest {
 protected:
  // Gives access to the block behind a handle, so tests can check fields that the API does not
  // return. The handle must still name a route, since the result is dereferenced at once.
  PylRoute& routeBlock(HSTOREQ route) { return *handleBlock<PylRoute>(route, PYL_ROUTE_SIGNATURE); }
};

struct StorageNameCase {
  std::string name;
  bool accepted;
  // The connection's queue manager, when not the fixture's.
  std::string queueManager = {};
  // Compared only when the name is refused: it is the position recorded with PYLRC_INVALID_QNAME,
  // 1 for a bad queue name and 2 for a full route name that is too long.
  int position = 1;
};

class StorageQueueNameTest : public QueueLayerTest,
                             public ::testing::WithParamInterface<StorageNameCase> {};

TEST_P(StorageQueueNameTest, IsCheckedBeforeAnythingOpens) {
  const StorageNameCase& c = GetParam();
  // The queue manager part of the new route's name comes from the connection's input queue, so the
  // case's value is planted there. With 48 and 69 characters the full name is 48 + 1 + 69 + 5 + 9
  // = 132 characters and fits; one more M makes 133 and is refused.
  if (!c.queueManager.empty())
    copyField(resolveConnection(handle_)->exits.details.InputQueue,
              ("IN.Q@" + c.queueManager + "@NET1@MQSeries").c_str());
  PYLROUTEDEF definition{};
  // Without access bits an accepted name is registered but no transport queue is opened, so the
  // result depends on the name checks alone.
  definition.Options = 0;
  copyField(definition.QueueName, c.name.c_str());
  HSTOREQ queue = 0;
  EXPECT_EQ(pylQueueOpen(handle_, &definition, &queue), c.accepted ? 1 : 0);
  if (!c.accepted) EXPECT_RECORDED(PYLRC_INVALID_QNAME, c.position);
}

// A NUL must come within 50 characters; a route name that would not fit
// its field is refused, never cut.
INSTANTIATE_TEST_SUITE_P(
    Cases, StorageQueueNameTest,
    ::testing::Values(StorageNameCase{std::string(49, 'Q'), true},
                      StorageNameCase{std::string(50, 'Q'), false}, StorageNameCase{"A@B", false},
                      StorageNameCase{"", true},
                      StorageNameCase{std::string(48, 'Q'), true, std::string(69, 'M')},
                      StorageNameCase{std::string(48, 'Q'), false, std::string(70, 'M'), 2}));

TEST_F(QueueLayerTest, StorageQueueRouteNameUsesTheConnectionsQueueManagerAndTransport) {
  // The last part of the route name follows this number, not the "MQSeries" in the input queue's
  // name. Opening with options 0 means that no exit for the changed transport is needed.
  resolveConnection(handle_)->transportType = PYLXPORT_MSMQ;
  HSTOREQ queue = openQueue("STORE.Q", 0);
  EXPECT_STREQ(routeBlock(queue).routeName, "STORE.Q@QM1@NET1@MSMQ");
}

// 0x40 shares no bit with 0x3, so the route joins the connection's enabled list but gets no
// transport node.
TEST_F(QueueLayerTest, OptionsWithoutAccessBitsRegisterWithoutOpening) {
  HSTOREQ queue = openQueue("IDLE.Q", 0x40);
  PylRoute& block = routeBlock(queue);
  EXPECT_EQ(block.transportNode, nullptr);
  EXPECT_EQ(resolveConnection(handle_)->enabledRoutes.tail, queue);
}

TEST_F(QueueLayerTest, BlankFillingOfTheRouteNameIsCut) {
  PYLQROUTEDEF definition{};
  definition.Signature = PYLQROUTEDEF_SIGNATURE;
  // The route name is 23 characters followed by blanks to the end of the field, with no NUL
  // anywhere. The model queue below has a NUL after its seventh character, and the two blanks in
  // front of it are kept.
  std::memset(definition.RouteName, ' ', sizeof definition.RouteName);
  std::memcpy(definition.RouteName, "PAD.Q@QM1@NET1@MQSeries", 23);
  std::memset(definition.ModelQueue, ' ', sizeof definition.ModelQueue);
  std::memcpy(definition.ModelQueue, "MODEL  ", 7);
  definition.ModelQueue[7] = '\0';
  HSTOREQ route = 0;
  ASSERT_EQ(pylQueueAccess(handle_, &definition, &route), 1);
  EXPECT_STREQ(routeBlock(route).routeName, "PAD.Q@QM1@NET1@MQSeries");
  EXPECT_STREQ(routeBlock(route).modelQueue, "MODEL  ");
}

TEST_F(QueueLayerTest, DeleteOfAQueueOnAnotherSubnetIsRefused) {
  // The fixture's connection is on NET1, so the subnet part NET9 is enough for the refusal.
  EXPECT_EQ(pylQueueDelete(handle_, "FAR.Q@QM9@NET9@MQSeries", 0), 0);
  EXPECT_RECORDED(PYLRC_NON_LOCALQ, 1);
}

TEST_F(QueueLayerTest, CloseClearsTheHandleOnlyWhenTheDisconnectWorks) {
  HSTOREQ queue = openQueue("CLOSE.Q", 0x3);
  // The first close zeroes queue, so a second variable is needed to present the old handle again.
  // That close fails with PYLRC_INVALID_ROUTE and leaves its variable as it was.
  HSTOREQ copy = queue;
  pylQueueClose(handle_, &queue);
  EXPECT_EQ(queue, 0u);
  pylQueueClose(handle_, &copy);
  EXPECT_NE(copy, 0u);
  EXPECT_RECORDED(PYLRC_INVALID_ROUTE, 1);
}

// With the keep flag the routes move from the enabled to the disabled list and stay linked as a,
// b, c. A later terminate without the flag also drops the routes that are already disabled.
TEST_F(QueueLayerTest, TerminateWithKeepDisabledKeepsRoutesInOrder) {
  HSTOREQ a = openQueue("A.Q", 0x3), b = openQueue("B.Q", 0x3), c = openQueue("C.Q", 0x3);
  pylRouteTerminate(handle_, PYLQDISC_KEEP_DISABLED);
  PylConnection& connection = *resolveConnection(handle_);
  EXPECT_EQ(connection.enabledRoutes.head, 0u);
  EXPECT_EQ(connection.disabledRoutes.head, a);
  EXPECT_EQ(routeBlock(a).next, b);
  EXPECT_EQ(connection.disabledRoutes.tail, c);
  pylRouteTerminate(handle_, 0);
  EXPECT_EQ(connection.disabledRoutes.head, 0u);
}

TEST_F(QueueLayerTest, TerminateDeletesQueuesOpenedForDeletion) {
  // The handle is not needed, as terminate works on every route of the connection. The delete
  // below fails with PYLRC_UNKNOWN_OBJECT because terminate has already removed the queue.
  openQueue("TEMP.Q", 0x3 | PYLROUTE_OPEN_DELETE);
  pylRouteTerminate(handle_, 0);
  EXPECT_EQ(pylQueueDelete(handle_, "TEMP.Q@QM1@NET1@MQSeries", 0), 0);
  EXPECT_RECORDED(PYLRC_UNKNOWN_OBJECT, 7);
}

// Runs each test inside a call that SetUp begins, the state in which an exit calls these services.
// Errors therefore gather across the nested calls until the test clears them.
class QueueServiceTest : public QueueLayerTest {
 protected:
  void SetUp() override {
    QueueLayerTest::SetUp();
    ASSERT_EQ(pylErrorInitCall(handle_, 0, 2, &context_, &connection_, &marked_), 1);
  }
  void TearDown() override {
    // The call is ended before the base fixture takes down what it refers to.
    pylErrorEndCall(*context_);
    QueueLayerTest::TearDown();
  }
  PylThreadContext* context_ = nullptr;
  PylConnection* connection_ = nullptr;
  int32_t marked_ = 0;
};

TEST_F(QueueServiceTest, OpenAndCloseForAnExit) {
  PYLROUTEDEF definition{};
  definition.Version = 2;
  definition.Options = 0x3;
  copyField(definition.QueueName, "EXIT.Q");
  HSTOREQ queue = 0;
  ASSERT_EQ(pylQueueILSOpen(handle_, &definition, &queue), 1);
  EXPECT_EQ(pylQueueILSClose(handle_, &queue), 1);
  EXPECT_EQ(queue, 0u);
  // The exit-service bit must not outlast the service, or the call in progress would go on looking
  // like one made by an exit.
  EXPECT_EQ(context_->callState & PYLCALLSTATE_EXIT_SERVICE, 0u);
}

TEST_F(QueueServiceTest, BadArgumentsAreRefused) {
  PYLROUTEDEF definition{};
  // Version 2 is taken by the test above; 3 is refused, with position 1 for the definition and 2
  // for the missing output handle.
  definition.Version = 3;
  HSTOREQ queue = 0;
  EXPECT_EQ(pylQueueILSOpen(handle_, &definition, &queue), 0);
  EXPECT_RECORDED(PYLRC_INVALID_PARAMETER, 1);
  // Back to a valid version, so that the null pointer is the only thing left to refuse.
  definition.Version = 2;
  clearErrors();  // a nested call keeps the errors of the call in progress
  EXPECT_EQ(pylQueueILSOpen(handle_, &definition, nullptr), 0);
  EXPECT_RECORDED(PYLRC_INVALID_PARAMETER, 2);
  clearErrors();
  EXPECT_EQ(pylQueueILSClose(handle_, nullptr), 0);
  EXPECT_RECORDED(PYLRC_INVALID_PARAMETER, 1);
}

TEST_F(QueueServiceTest, ExceptionIsRecordedAndTheCallStateCleared) {
  // The throw must not pass through runExitService: it becomes result 0 and a recorded error, and
  // the exit-service bit is cleared on this path too.
  EXPECT_EQ(runExitService(handle_, 17,
                           [](PylThreadContext&) -> int32_t { throw std::runtime_error("x"); }),
            0);
  EXPECT_RECORDED(PYLRC_EXCEPTION_CAUGHT, 1000);
  EXPECT_EQ(context_->callState & PYLCALLSTATE_EXIT_SERVICE, 0u);
}

}  // namespace
}  // namespace pyl::test
