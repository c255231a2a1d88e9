// The transport manager over the loopback exit, and over exit answers a
// test swaps into an open route.
#include <stdexcept>

#include "core/call_gate.h"
#include "core/exit_registry.h"
#include "core/handle_table.h"
#include "core/route_handles.h"
#include "core/thread_context.h"
#include "exits/core_service_table.h"
#include "pylxtra/committed_unrouted_reason.h"
#include "pylxtra/pyl_error_codes.h"
#include "routes/tests/loopback_fixture.h"
#include "routes/transport_manager.h"

namespace pyl::test {
namespace {

// Lets a test change how the exit answers on one open route, to see what the manager does with
// answers the loopback would not give.
class TransportManagerTest : public LoopbackTest {
 protected:
  PylRoute& routeBlock(HSTOREQ route) { return *handleBlock<PylRoute>(route, PYL_ROUTE_SIGNATURE); }
  // Replaces one slot of the exit table the route was opened with.
  void swapSlot(HSTOREQ route, uint32_t slot, PYLXFUNC function) {
    // The whole table is copied before one slot is changed, so the route's other calls still reach
    // the loopback. Only this route's control block is pointed at the copy; the exit's own table
    // and other routes are left alone.
    PylRoute& block = routeBlock(route);
    for (uint32_t i = 0; i < PYLXPORT_FUNCTIONS; ++i)
      table_[i] = block.transportCtl.FunctionTable[i];
    table_[slot] = function;
    block.transportCtl.FunctionTable = table_;
  }
  // Kept in the fixture because the route goes on using it after swapSlot returns, up to its
  // closing. There is one table, so a test can swap slots on one route at a time.
  PYLXFUNC table_[PYLXPORT_FUNCTIONS] = {};
};

// Claims one byte more than the buffer holds and writes nothing, so the claim itself has to be
// refused.
int32_t lyingGet(PYLXCTL*, PYLGETOPT*, PYLSECDEF*, PYLXGETREC* record) {
  record->DataLength = record->BufferSize + 1;
  record->MessageLength = record->DataLength;
  return 1;
}

// An answer of "short" that says the whole message was two bytes long.
int32_t shortMessageGet(PYLXCTL*, PYLGETOPT*, PYLSECDEF*, PYLXGETREC* record) {
  std::memcpy(record->Buffer, "short", 5);
  record->DataLength = 5;
  record->MessageLength = 2;
  return 1;
}

// Fills in the identifier before throwing, which shows whether values from a failed call reach the
// caller's message.
int32_t throwingPut(PYLXCTL*, PYLPUTOPT*, PYLSECDEF*, PYLXPUTREC* record) {
  std::memset(record->MsgId, 0xAB, sizeof record->MsgId);
  throw std::runtime_error("exit fault");
}

TEST_F(TransportManagerTest, NoExitForTheTransportNumberFailsTheOpen) {
  resolveConnection(handle_)->transportType = PYLXPORT_TIB;
  PYLROUTEDEF definition{};
  definition.Options = 0x3;
  copyField(definition.QueueName, "TIB.Q");
  HSTOREQ queue = 0;
  EXPECT_EQ(pylQueueOpen(handle_, &definition, &queue), 0);
  EXPECT_RECORDED(PYLRC_NOT_ACCESSIBLE, 1);
  EXPECT_EQ(queue, 0u);
  // The failed open must also leave no route linked to the connection, besides giving back no
  // handle.
  EXPECT_EQ(resolveConnection(handle_)->enabledRoutes.head, 0u);
}

TEST_F(TransportManagerTest, ConnectTypeOneOpensThroughTransportThree) {
  // The connect type overrides the transport the connection otherwise uses. The same kind of open
  // succeeds through the loopback without this line, and fails here because no exit serves the
  // transport it selects.
  resolveConnection(handle_)->exits.details.ConnectType = PYLCONNECT_TYPE_BMQ;
  PYLROUTEDEF definition{};
  definition.Options = 0x3;
  copyField(definition.QueueName, "ANY.Q");
  HSTOREQ queue = 0;
  EXPECT_EQ(pylQueueOpen(handle_, &definition, &queue), 0);
  EXPECT_RECORDED(PYLRC_NOT_ACCESSIBLE, 1);
}

TEST_F(TransportManagerTest, OpenBindsTheRouteToACopyOfTheControlBlock) {
  HSTOREQ queue = openQueue("BOUND.Q", 0x3);
  PylRoute& block = routeBlock(queue);
  EXPECT_EQ(block.openOptions, 0x3u);
  ASSERT_NE(block.transportNode, nullptr);
  // Each route needs its own control block because the exit keeps per-route state in
  // HandleContext. In a shared block, a second open would overwrite the handle of the first.
  EXPECT_NE(&block.transportCtl, &block.transportNode->ctl);
  EXPECT_EQ(block.transportCtl.Reserved, 0u);
  EXPECT_EQ(block.transportCtl.HandleContext, queue) << "the loopback keeps its route there";
  EXPECT_STREQ(block.qualifiedName, "BOUND.Q@QM1");
}

TEST_F(TransportManagerTest, LengthBeyondTheBufferIsRefused) {
  HSTOREQ queue = openQueue("LIAR.Q", 0x3);
  // The manager compares DataLength with the size of the buffer it passed in, and fails the get
  // before any data is taken.
  swapSlot(queue, PYLXPORT_GET, reinterpret_cast<PYLXFUNC>(lyingGet));
  EXPECT_EQ(get(handle_, queue), "");
  EXPECT_RECORDED(PYLRC_TRANSPORT_FAILURE, 3);
}

TEST_F(TransportManagerTest, DataLongerThanTheMessageLengthIsTaken) {
  HSTOREQ queue = openQueue("SHORT.Q", 0x3);
  swapSlot(queue, PYLXPORT_GET, reinterpret_cast<PYLXFUNC>(shortMessageGet));
  // The five bytes given by DataLength are returned whole; the smaller MessageLength of 2 neither
  // cuts them nor fails the get.
  EXPECT_EQ(get(handle_, queue), "short") << mainError().returnCode;
}

TEST_F(TransportManagerTest, ExceptionInPutIsCaughtAndIdentifiersStay) {
  HSTOREQ queue = openQueue("THROW.Q", 0x3);
  swapSlot(queue, PYLXPORT_PUT, reinterpret_cast<PYLXFUNC>(throwingPut));
  std::string data("x");
  PYLMSG m = message(data);
  PYLPUTOPT o = putOptions(PYLPOPT_NOSYNC);
  EXPECT_EQ(pylQueuePut(handle_, queue, &o, nullptr, &m), 0);
  EXPECT_RECORDED(PYLRC_EXCEPTION_CAUGHT, 1000);
  // The exit had set the identifier in its record to 0xAB bytes, but a failed put copies nothing
  // back.
  EXPECT_EQ(m.MsgId[0], 0);
}

TEST_F(TransportManagerTest, GetAtLevelSixCarriesFormatNameAndPutTime) {
  HSTOREQ queue = openQueue("FORMAT.Q", 0x3);
  std::string data("payload");
  PYLMSG sent = message(data);
  copyField(sent.FormatName, "MYFORMAT");
  PYLPUTOPT o = putOptions(PYLPOPT_NOSYNC);
  ASSERT_EQ(pylQueuePut(handle_, queue, &o, nullptr, &sent), 1);
  std::string buffer(16, '\0');
  PYLMSG got = message(buffer);
  PYLGETOPT g = getOptions(0);
  ASSERT_EQ(pylQueueGet(handle_, queue, &g, nullptr, &got), 1);
  EXPECT_STREQ(got.FormatName, "MYFORMAT");
  // The sender sets no time, so a positive value has to come with the message from the transport.
  EXPECT_GT(got.TimeStamp.Seconds, 0);
  EXPECT_EQ(got.MsgLen, 7);
  EXPECT_EQ(o.Version, 3u) << "the exit gets version 3 put options";
}

TEST_F(TransportManagerTest, HostNameAndQueueManagerConnect) {
  char host[PYLXPORT_HOST_SIZE] = {};
  ASSERT_EQ(pylXportHostName(handle_, PYLXPORT_MQSERIES, host), 1);
  EXPECT_STREQ(host, "LOOPHOST");
  PYLROUTEDEF definition{};
  definition.Version = 2;
  definition.Options = 0x100;
  copyField(definition.QueueManager, "QM1");
  EXPECT_EQ(pylXportConnect(handle_, PYLXPORT_MQSERIES, &definition), 1);
  // The same definition fails for a transport number with no exit behind it, so the number alone
  // selects the exit.
  EXPECT_EQ(pylXportConnect(handle_, PYLXPORT_MSMQ, &definition), 0);
  EXPECT_RECORDED(PYLRC_NOT_ACCESSIBLE, 1);
}

TEST_F(TransportManagerTest, TransportDataWithoutMatchingExitOrDirectionIsAccepted) {
  // The control block of the connection's first transport exit, standing in for the one an exit
  // would pass when it calls this service.
  PYLXCTL& ctl = resolveConnection(handle_)->exits.chains[PYLXTYPE_TRANSPORT].head->ctl;
  PYLXPDREQ request{};
  request.Method = 1;
  request.Direction = 1;
  EXPECT_EQ(pylXportData(&ctl, &request), 1);
  // Neither direction finds anything to do here, and doing nothing counts as success, not as an
  // error.
  request.Direction = 3;
  EXPECT_EQ(pylXportData(&ctl, &request), 1);
}

TEST_F(TransportManagerTest, TransportDataServiceNeedsACallInProgress) {
  PYLXCTL& ctl = resolveConnection(handle_)->exits.chains[PYLXTYPE_TRANSPORT].head->ctl;
  PYLXPDREQ request{};
  // The same request fails here and succeeds further down; the only difference is the call begun
  // in between.
  EXPECT_EQ(pylILSXportData(&ctl, &request), 0);
  EXPECT_RECORDED(PYLRC_INVALID_CONTEXT, 8);

  PylThreadContext* context = nullptr;
  PylConnection* connection = nullptr;
  int32_t marked = 0;
  ASSERT_EQ(pylErrorInitCall(handle_, 0, 2, &context, &connection, &marked), 1);
  EXPECT_EQ(pylILSXportData(&ctl, &request), 1);
  // The service clears its mark in the call state when it returns, while the call around it goes
  // on.
  EXPECT_EQ(context->callState & PYLCALLSTATE_EXIT_SERVICE, 0u);
  pylErrorEndCall(*context);
}

TEST_F(TransportManagerTest, SyncpointWithoutTransportInstancesSucceeds) {
  // Exit instances belong to the thread's context, and this thread already has the loopback's. A
  // new thread starts with none, so the syncpoint has nothing to call.
  onFreshThread([] {
    HPYL bare = newConnection(PYL_ELEMENT_SERVER);
    EXPECT_EQ(pylXportSyncpoint(bare, PYLSYNCTYPE_COMMIT, nullptr), 1);
    endConnection(bare);
  });
}

// A second transport of the connection, called first at syncpoint, whose
// commit fails with 30; with the sub result its unit committed all the same.
bool gIsCommittedAllTheSame = false;
int32_t failingCommit(PYLXCTL* ctl, uint32_t type, PYLSYNC*) {
  // Only a commit fails, so the rollback at the end of each case succeeds for this transport if it
  // is called.
  if (type != PYLSYNCTYPE_COMMIT) return 1;
  // Errors are recorded through the service table in the control block, as an exit does it, so the
  // slot has to be cast back to its function type.
  auto record = reinterpret_cast<PYLCS_RECORDERROR>(ctl->CoreServices[PYLCS_RECORD_ERROR]);
  record(PYLRC_Q_DELETED, PYLOPTYPE_PYL, PYLRC_Q_DELETED, 1, PYLETYPE_TRANSIENT, __LINE__, nullptr,
         nullptr, __FILE__, "a message of the unit found no queue");
  // The second record is what tells the two cases apart: both return 0 with the same main error,
  // and only this one carries the queue manager's own reason code.
  if (gIsCommittedAllTheSame)
    record(PYLRC_Q_DELETED, PYLOPTYPE_MQSERIES, MQRC_Q_DELETED, 1, PYLETYPE_TRANSIENT, __LINE__,
           nullptr, nullptr, __FILE__, "the unit committed");
  return 0;
}

// What the loopback's part of a commit does when the other transport's part
// fails: backed out, unless that part committed and lost only messages
// that found no queue; the commit fails either way.
TEST_F(TransportManagerTest, AFailedCommitBacksTheRestOutUnlessItsUnitCommitted) {
  struct Case {
    bool committedAllTheSame;
    const char* left;
  };
  for (const Case& c : {Case{false, ""}, Case{true, "in the unit"}}) {
    // Every slot but the syncpoint stays null, so this instance must take part in nothing else.
    PYLXFUNC slots[PYLXPORT_FUNCTIONS] = {};
    slots[PYLXPORT_SYNC] = reinterpret_cast<PYLXFUNC>(failingCommit);
    PylExitInstance other{};
    other.descriptor.ExitType = PYLXTYPE_TRANSPORT;
    other.state = PYLXINST_INITIALISED;
    other.ctl.FunctionTable = slots;
    other.ctl.InterfaceLevel = 6;
    PylThreadContext* context = resolveConnection(handle_)->context;
    // Linked in at the head, so that its commit is called before the loopback's and the manager
    // already knows of the failure when it reaches the second transport.
    other.next = context->exitInstances;
    context->exitInstances = &other;
    gIsCommittedAllTheSame = c.committedAllTheSame;

    HSTOREQ queue = openQueue(c.committedAllTheSame ? "KEPT.Q" : "BACKED.Q", 0x3);
    ASSERT_EQ(put(handle_, queue, "in the unit", 0), 1);
    EXPECT_EQ(pylXportSyncpoint(handle_, PYLSYNCTYPE_COMMIT, nullptr), 0);
    EXPECT_RECORDED(PYLRC_Q_DELETED, 1);
    // The instance lives on the stack of this loop pass, so it is unlinked before the pass ends
    // and before later calls walk the list.
    context->exitInstances = other.next;
    // Nothing is left when the loopback's part was backed out. With the second error record it was
    // committed, so the message can be got although the syncpoint returned 0.
    EXPECT_EQ(get(handle_, queue), c.left) << c.committedAllTheSame;
    // The get ran inside the unit, since the queue was opened without the non-transactional bit.
    // This ends that unit so that nothing stays pending into the next case.
    EXPECT_EQ(pylXportSyncpoint(handle_, PYLSYNCTYPE_ROLLBACK, nullptr), 1);
  }
}

}  // namespace
}  // namespace pyl::test
