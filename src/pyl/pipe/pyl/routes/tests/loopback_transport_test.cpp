// Queues through the loopback transport exit, loaded by the real loader.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/exit_registry.h"
#include "oslayer/clock.h"
#include "pylxtra/pyl_error_codes.h"
#include "routes/tests/loopback_fixture.h"
#include "routes/transport_calls.h"
#include "routes/transport_manager.h"

namespace pyl::test {
namespace {

// Given as Options when a queue is opened. A route opened with these bits and nothing more takes
// part in the connection's unit of work, as the commit and rollback tests below rely on.
constexpr uint32_t kReadWrite = 0x3;
// Added to the access bits, this makes gets through the route final at once. Tests open a queue
// twice, once with it and once without, so that one route can look at what the other has pending
// in the unit of work.
constexpr uint32_t kNonTransactional = 0x20;

// The exit's syncpoint slot called with connection handle 0, which names
// no connection and so no unit of work.
int32_t syncpointWithoutConnection(HPYL handle, uint32_t syncType) {
  using SyncFn = int32_t (*)(PYLXCTL*, uint32_t, PYLSYNC*);
  // The instances hang off the thread context, not the connection, and may include exits of other
  // types. The first transport instance found is the one called.
  for (PylExitInstance* instance = resolveConnection(handle)->context->exitInstances; instance;
       instance = instance->next) {
    if (instance->descriptor.ExitType != PYLXTYPE_TRANSPORT) continue;
    // Zeroing hPyl in a copy confines the change to this one call; the instance's own control
    // block keeps its handle for the calls that follow.
    PYLXCTL ctl = instance->ctl;
    ctl.hPyl = 0;
    return callExitWith<SyncFn>(instance->descriptor, ctl, PYLXPORT_SYNC, syncType,
                                static_cast<PYLSYNC*>(nullptr));
  }
  // ADD_FAILURE does not leave the function, so the 0 returned after it also fails the caller's
  // check for 1.
  ADD_FAILURE() << "the connection has no transport exit";
  return 0;
}

// The reader has a connection and a route of its own, so the message has to cross from one
// connection to another inside the process. The flag makes sure the queue has been opened by the
// reader before the put.
TEST_F(LoopbackTest, MessageGotByAnotherThreadByteForByte) {
  constexpr char kBytes[] = "binary\0data\xff\x01 end";
  // The explicit length keeps the NUL in the middle and drops only the literal's terminator. Built
  // from the pointer alone, the string would end after "binary".
  const std::string sent(kBytes, sizeof kBytes - 1);
  std::atomic<bool> ready{false};
  std::string received;
  std::thread reader([&] {
    HPYL own = openLoopbackConnection();
    HSTOREQ queue = 0;
    {
      PYLROUTEDEF definition{};
      definition.Version = 1;
      definition.Options = kReadWrite | kNonTransactional;
      copyField(definition.QueueName, "SHARED.Q");
      // EXPECT rather than ASSERT: a failed ASSERT would return from the lambda with ready still
      // false, and the main thread would spin for ever.
      EXPECT_EQ(pylQueueOpen(own, &definition, &queue), 1);
    }
    ready = true;
    received = get(own, queue, PYLGOPT_WAIT, -1);
    closeLoopbackConnection(own);
    // Runs after the connection is closed, and only if this thread still has a context to end.
    if (PylThreadContext* context = contextOfThread(pthread_self())) pylTerminateThread(context);
  });
  while (!ready) std::this_thread::yield();
  HSTOREQ queue = openQueue("SHARED.Q", kReadWrite);
  ASSERT_EQ(put(handle_, queue, sent), 1);
  // The join must come before the comparison, because received is written by the reader without a
  // lock and is settled only once that thread has ended.
  reader.join();
  EXPECT_EQ(received, sent);
}

TEST_F(LoopbackTest, GetWithoutMessageGivesNoMessageAvailable) {
  HSTOREQ queue = openQueue("EMPTY.Q", kReadWrite);
  EXPECT_EQ(get(handle_, queue), "");
  EXPECT_RECORDED(PYLRC_NO_MSG_AVAILABLE, 1);
}

TEST_F(LoopbackTest, WaitEndsWhenTheClockPassesTheWaitLength) {
  HSTOREQ queue = openQueue("WAIT.Q", kReadWrite);
  // Milliseconds, split by the clock function into seconds and a remainder: the start value reads
  // as 1,000,000,000 s and 0 ms. It is atomic because the mover changes it while the waiting get
  // reads it.
  std::atomic<int64_t> now{1'000'000'000'000};
  osl::setClockForTesting([&] {
    int64_t ms = now.load();
    return osl::WallTime{ms / 1000, static_cast<uint32_t>(ms % 1000)};
  });
  std::thread mover([&] {
    // A short real delay, so that the get has normally read its start time before the jump. The
    // jump of 60,000 ms then passes the 30,000 ms wait length in one step, and no real half minute
    // is spent.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    now += 60'000;
  });
  EXPECT_EQ(get(handle_, queue, PYLGOPT_WAIT, 30'000), "");
  mover.join();
  // The clock function refers to the local variable now, so it is taken out before the test
  // returns.
  osl::setClockForTesting({});
  EXPECT_RECORDED(PYLRC_NO_MSG_AVAILABLE, 1);
}

TEST_F(LoopbackTest, TransactionalPutIsInvisibleUntilCommit) {
  HSTOREQ queue = openQueue("UOW.Q", kReadWrite | kNonTransactional);
  HSTOREQ transactional = openQueue("UOW.Q", kReadWrite);
  // The final 0 replaces put's default options, which put outside the unit. With it, and a route
  // opened without kNonTransactional, the message stays pending until the syncpoint.
  ASSERT_EQ(put(handle_, transactional, "in unit", 0), 1);
  EXPECT_EQ(get(handle_, queue), "");
  ASSERT_EQ(pylQueueSyncpoint(handle_, PYLSYNCTYPE_COMMIT, nullptr), 1);
  EXPECT_EQ(get(handle_, queue), "in unit");
}

// The first half rolls back a put, the second a get. The seed message "kept" is put outside the
// unit, so only its removal is undone by the second rollback.
TEST_F(LoopbackTest, BackedOutPutIsGoneAndBackedOutGetReturns) {
  HSTOREQ queue = openQueue("BACKOUT.Q", kReadWrite | kNonTransactional);
  HSTOREQ transactional = openQueue("BACKOUT.Q", kReadWrite);
  ASSERT_EQ(put(handle_, transactional, "dropped", 0), 1);
  ASSERT_EQ(pylQueueSyncpoint(handle_, PYLSYNCTYPE_ROLLBACK, nullptr), 1);
  EXPECT_EQ(get(handle_, queue), "");

  ASSERT_EQ(put(handle_, queue, "kept"), 1);
  EXPECT_EQ(get(handle_, transactional), "kept");
  // While the get is pending in the unit, the message is neither back on the queue nor visible to
  // the other route.
  EXPECT_EQ(get(handle_, queue), "");
  ASSERT_EQ(pylQueueSyncpoint(handle_, PYLSYNCTYPE_ROLLBACK, nullptr), 1);
  EXPECT_EQ(get(handle_, queue), "kept");
}

// Handle 0 ends no unit: neither the connection's nor what lies outside
// every unit.
TEST_F(LoopbackTest, ASyncpointWithoutConnectionLeavesEveryMessageAlone) {
  struct Case {
    uint32_t syncType;
    const char* queue;
    std::vector<std::string> left;  // after the connection's own syncpoint
  };
  // Both cases start with "got in unit" taken and "put in unit" added inside the unit, and
  // "visible" put outside it. A commit makes the removal and the addition final, leaving
  // "visible", "put in unit"; a rollback undoes both, leaving "got in unit", "visible".
  for (const Case& c : {Case{PYLSYNCTYPE_COMMIT, "NOUNIT.C", {"visible", "put in unit"}},
                        Case{PYLSYNCTYPE_ROLLBACK, "NOUNIT.B", {"got in unit", "visible"}}}) {
    SCOPED_TRACE(c.queue);
    HSTOREQ queue = openQueue(c.queue, kReadWrite | kNonTransactional);
    HSTOREQ transactional = openQueue(c.queue, kReadWrite);
    ASSERT_EQ(put(handle_, queue, "got in unit"), 1);
    ASSERT_EQ(get(handle_, transactional), "got in unit");
    ASSERT_EQ(put(handle_, queue, "visible"), 1);
    ASSERT_EQ(put(handle_, transactional, "put in unit", 0), 1);
    // A rollback that took messages outside every unit to belong to handle 0 would drop "visible"
    // here. The call still answers 1, so having nothing to end is no error.
    EXPECT_EQ(syncpointWithoutConnection(handle_, c.syncType), 1);
    ASSERT_EQ(pylQueueSyncpoint(handle_, c.syncType, nullptr), 1);
    std::vector<std::string> left;
    // An empty string is get's answer for an empty queue, so it ends the loop; none of the
    // messages used here is empty. The comparison below also checks their order.
    for (std::string got; !(got = get(handle_, queue)).empty();) left.push_back(got);
    EXPECT_EQ(left, c.left);
  }
}

TEST_F(LoopbackTest, TooSmallBufferReportsTheNeededLength) {
  HSTOREQ queue = openQueue("SMALL.Q", kReadWrite);
  ASSERT_EQ(put(handle_, queue, "twelve bytes"), 1);
  // Four bytes for a message of twelve: the get fails but sets MsgLen to 12, and the message stays
  // on the queue for a second get with enough room.
  std::string tiny(4, '\0');
  PYLMSG m = message(tiny);
  PYLGETOPT o = getOptions(0);
  EXPECT_EQ(pylQueueGet(handle_, queue, &o, nullptr, &m), 0);
  EXPECT_RECORDED(PYLRC_BUFFER_TOO_SMALL, 2);
  EXPECT_EQ(m.MsgLen, 12);
  EXPECT_EQ(get(handle_, queue), "twelve bytes");
}

// The peeks move a cursor: to "first", on to "second", then staying there. GETPEEKED removes the
// message under the cursor, not the head of the queue, which is why the plain get afterwards still
// finds "first".
TEST_F(LoopbackTest, BrowseLeavesMessagesAndGetPeekedTakesOne) {
  HSTOREQ queue = openQueue("BROWSE.Q", kReadWrite | 0x4);
  ASSERT_EQ(put(handle_, queue, "first"), 1);
  ASSERT_EQ(put(handle_, queue, "second"), 1);
  EXPECT_EQ(get(handle_, queue, PYLGOPT_PEEKFIRST), "first");
  EXPECT_EQ(get(handle_, queue, PYLGOPT_PEEKNEXT), "second");
  EXPECT_EQ(get(handle_, queue, PYLGOPT_PEEKSAME), "second");
  EXPECT_EQ(get(handle_, queue, PYLGOPT_GETPEEKED), "second");
  EXPECT_EQ(get(handle_, queue), "first");
}

TEST_F(LoopbackTest, GetSelectsByCorrelationIdentifier) {
  HSTOREQ queue = openQueue("SELECT.Q", kReadWrite);
  std::string a("a"), b("b");
  PYLMSG ma = message(a), mb = message(b);
  PYLPUTOPT oa = putOptions(PYLPOPT_NOSYNC | PYLPOPT_CORRELID);
  // Copied before either identifier is filled in, so the two option blocks differ in CorrelId
  // alone.
  PYLPUTOPT ob = oa;
  std::memcpy(oa.CorrelId, "CORREL-A", 8);
  std::memcpy(ob.CorrelId, "CORREL-B", 8);
  ASSERT_EQ(pylQueuePut(handle_, queue, &oa, nullptr, &ma), 1);
  ASSERT_EQ(pylQueuePut(handle_, queue, &ob, nullptr, &mb), 1);
  std::string buffer(8, '\0');
  PYLMSG got = message(buffer);
  // The wanted message was put second, so a get that ignored the identifier would return "a".
  PYLGETOPT o = getOptions(PYLGOPT_CORRELID);
  std::memcpy(o.CorrelId, "CORREL-B", 8);
  ASSERT_EQ(pylQueueGet(handle_, queue, &o, nullptr, &got), 1);
  // The buffer keeps its eight bytes whatever the message length, so only the first is compared.
  EXPECT_EQ(buffer.substr(0, 1), "b");
  EXPECT_EQ(std::memcmp(got.CorrelId, "CORREL-B", 8), 0);
  // The put left its message identifier in mb, and the get has to return the same one.
  EXPECT_EQ(std::memcmp(got.MsgId, mb.MsgId, PYL_ID_SIZE), 0);
}

TEST_F(LoopbackTest, DeletedQueueRefusesItsRoutes) {
  // The route is opened before the delete and never closed, so the put below goes through a handle
  // that has outlived its queue.
  HSTOREQ queue = openQueue("GONE.Q", kReadWrite);
  ASSERT_EQ(pylQueueDelete(handle_, "GONE.Q@QM1@NET1@MQSeries", 0), 1);
  EXPECT_EQ(put(handle_, queue, "late"), 0);
  EXPECT_RECORDED(PYLRC_Q_DELETED, 3);
}

}  // namespace
}  // namespace pyl::test
