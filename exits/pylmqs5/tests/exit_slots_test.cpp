// The exit's nine slots, called as the transport manager calls them.
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>

#include "oslayer/own_wait_cancel.h"
#include "oslayer/wait_cancel.h"
#include "pyl/pyl_exit.h"
#include "pyl/pyl_message.h"
#include "pyl/pyl_options.h"
#include "pyl/pyl_own_options.h"
#include "pyl/pyl_transport.h"
#include "pylxtra/pyl_error_codes.h"
#include "tests/store_fixture.h"
#include "vela_test/blocked_syscall.h"
#include "vela_test/child_end.h"
#include "vela_test/shell_command.h"
#include "vela_test/wait_cancellers.h"

// The tests reach the exit through the descriptor that this entry point fills in: SetUp fetches
// it, slot() picks a function from its table, and the open, put, get and sync helpers build the
// records for each call. A slot returns 1 for success and 0 for failure, and the reason for a
// failure arrives separately through the error callback, so a test checks the result first and the
// recorded code after it.
extern "C" int32_t pylExitEntry(const PYLXIT** descriptor);

namespace {

// These are globals because the callback is a plain function pointer with no context argument.
// They hold the last error reported, and a successful call does not clear them, so a test that
// checks several failures sets recordedCode to 0 between them.
uint32_t recordedCode;
uint32_t recordedType;
std::string recordedText;

// Stands in for the core's error service. The signature has to match the type through which the
// exit calls the pointer, since SetUp casts it and the compiler can no longer compare the two.
void recordError(uint32_t returnCode, uint32_t, uint32_t, int32_t, uint32_t errorType, int32_t,
                 const char*, const char*, const char*, const char* message) {
  recordedCode = returnCode;
  recordedType = errorType;
  // Assigning a null pointer to a std::string is undefined, so a missing text is stored as empty.
  recordedText = message ? message : "";
}

using OpenFn = int32_t (*)(PYLXCTL*, HSTOREQ, PYLROUTEDEF*);
using CloseFn = int32_t (*)(PYLXCTL*, HSTOREQ);
using PutFn = int32_t (*)(PYLXCTL*, PYLPUTOPT*, PYLSECDEF*, PYLXPUTREC*);
using GetFn = int32_t (*)(PYLXCTL*, PYLGETOPT*, PYLSECDEF*, PYLXGETREC*);
using SyncFn = int32_t (*)(PYLXCTL*, uint32_t, PYLSYNC*);
using DeleteFn = int32_t (*)(PYLXCTL*, const char*);
using HostFn = int32_t (*)(PYLXCTL*, char*);

// Loads the exit for each test and wraps its slots in helpers that fill the versioned structures.
// Puts and gets carry no route handle, so the control block passed to open must be the same one
// passed to the later put or get.
class ExitSlotsTest : public QmgrFolderTest {
 protected:
  void SetUp() override {
    QmgrFolderTest::SetUp();
    ASSERT_EQ(pylExitEntry(&descriptor_), 1);
    // This is the one core service supplied; the other entries stay null from the member's
    // initializer.
    services_[PYLCS_RECORD_ERROR] = reinterpret_cast<PYLCORESERVICE>(recordError);
    recordedCode = 0;
  }
  // The exit's queue managers outlive a test: a unit one leaves open would
  // be committed by the next test's sync on the same connection.
  void TearDown() override {
    // These are the two connections the tests use. A test that works in a unit on a third number
    // needs it added here, or its open unit survives into the next test.
    for (HPYL connection : {5, 6}) {
      PYLXCTL ctl = control(connection);
      // Type 1 backs the unit out. The result is not checked, because many tests use just one of
      // the two connections.
      sync(ctl, 1);
    }
    QmgrFolderTest::TearDown();
  }
  // The caller pairs the index with the function type, and nothing checks the pair:
  // slot<GetFn>(PYLXPORT_PUT) would compile and call the put with the wrong arguments.
  template <class F>
  F slot(uint32_t index) const {
    return reinterpret_cast<F>(descriptor_->FunctionTable[index]);
  }
  // A route's own control block, as the core keeps one per route.
  PYLXCTL control(HPYL connection = 5) {
    // Zeroes the block first, so every field not set below starts as 0 or null. Two calls with the
    // same connection give two separate routes that share one unit of work.
    PYLXCTL ctl{};
    ctl.Version = PYLXCTL_VERSION;
    ctl.hPyl = connection;
    ctl.InterfaceLevel = 6;
    ctl.FunctionTable = descriptor_->FunctionTable;
    ctl.CoreServices = services_;
    return ctl;
  }
  // Both names are copied with strcpy, so they must fit the fixed arrays of the route definition.
  // The queue is written as name@queue manager, and an empty model means that none is named.
  int32_t open(PYLXCTL& ctl, HSTOREQ route, const char* queue, uint32_t options = 7,
               const char* model = "") {
    PYLROUTEDEF def{};
    def.Version = 2;
    def.Options = options;
    std::strcpy(def.QueueName, queue);
    std::strcpy(def.ModelQueue, model);
    return slot<OpenFn>(PYLXPORT_OPEN)(&ctl, route, &def);
  }
  // Sends one message. Version, Data, DataLength and Expiry are overwritten here, so base is
  // useful just for the other fields, such as Persistence, Priority or ReplyTo.
  int32_t put(PYLXCTL& ctl, const std::string& data, PYLPUTOPT* options = nullptr,
              PYLXPUTREC* out = nullptr, const PYLXPUTREC& base = PYLXPUTREC{}) {
    PYLXPUTREC record = base;
    record.Version = 2;
    record.Data = data.data();
    record.DataLength = static_cast<uint32_t>(data.size());
    record.Expiry = -1;
    const int32_t result = slot<PutFn>(PYLXPORT_PUT)(&ctl, options, nullptr, &record);
    // The copy is made after a failure too. Its Data pointer still refers to the data argument, so
    // with a temporary string the caller may read the identifiers afterwards but not the data.
    if (out) *out = record;
    return result;
  }
  // Receives one message. The out record is also input: its Selector is copied in before the call,
  // which is how a test asks for a correlation identifier. bufferSize is what the exit is told and
  // must not exceed the 256 bytes really there. A negative waitMillis waits without limit.
  int32_t get(PYLXCTL& ctl, std::string& data, uint32_t bits = 0, PYLXGETREC* out = nullptr,
              uint32_t bufferSize = 256, int32_t waitMillis = 0) {
    char buffer[256];
    PYLGETOPT options{};
    options.Version = 3;
    options.ReceiveOptions = bits;
    options.WaitLen = waitMillis;
    PYLXGETREC record{};
    if (out) std::memcpy(record.Selector, out->Selector, sizeof record.Selector);
    record.Version = 2;
    record.Buffer = buffer;
    record.BufferSize = bufferSize;
    const int32_t result = slot<GetFn>(PYLXPORT_GET)(&ctl, &options, nullptr, &record);
    // After a failure DataLength can be larger than the buffer, for instance 10 for a 4-byte one,
    // so the buffer is read on success alone.
    data = result ? std::string(buffer, record.DataLength) : "";
    if (out) *out = record;
    return result;
  }
  // Ends the connection's unit of work: type 0 commits it, type 1 backs it out.
  int32_t sync(PYLXCTL& ctl, uint32_t type) {
    return slot<SyncFn>(PYLXPORT_SYNC)(&ctl, type, nullptr);
  }

  const PYLXIT* descriptor_ = nullptr;
  PYLCORESERVICE services_[PYLCS_COUNT] = {};
};

TEST_F(ExitSlotsTest, DescribesAnMQSeriesTransportAtLevelSix) {
  EXPECT_EQ(descriptor_->ExitType, PYLXTYPE_TRANSPORT);
  EXPECT_EQ(descriptor_->InterfaceLevel, 6u);
  EXPECT_EQ(descriptor_->Method, PYLXPORT_MQSERIES);
  EXPECT_EQ(descriptor_->FunctionCount, PYLXPORT_FUNCTIONS);
}

// Two connections are needed, because a sync ends the unit of its own connection. The routes are
// opened without 0x20, so the put and the gets each belong to a unit.
TEST_F(ExitSlotsTest, PutsInAUnitBecomeVisibleAtCommitAndBackoutCountsReturns) {
  PYLXCTL sender = control(5);
  PYLXCTL receiver = control(6);
  ASSERT_EQ(open(sender, 101, "Q@QM1"), 1);
  ASSERT_EQ(open(receiver, 102, "Q@QM1"), 1);
  PYLXPUTREC sent{};
  ASSERT_EQ(put(sender, "hello", nullptr, &sent), 1);
  std::string data;
  // The message is already put but not committed, so the other connection is told that there is
  // none.
  EXPECT_EQ(get(receiver, data), 0);
  EXPECT_EQ(recordedCode, PYLRC_NO_MSG_AVAILABLE);
  ASSERT_EQ(sync(sender, 0), 1);
  PYLXGETREC got{};
  ASSERT_EQ(get(receiver, data, 0, &got), 1);
  EXPECT_EQ(data, "hello");
  EXPECT_EQ(std::memcmp(got.MsgId, sent.MsgId, PYLXPORT_ID), 0);
  EXPECT_EQ(got.Result2, 0u);  // backout count
  // The backout returns the message to the queue, and the next get delivers it with a count of 1
  // instead of 0.
  ASSERT_EQ(sync(receiver, 1), 1);
  ASSERT_EQ(get(receiver, data, 0, &got), 1);
  EXPECT_EQ(got.Result2, 1u);
  ASSERT_EQ(sync(receiver, 0), 1);
  // The commit made the second get final, so nothing comes back this time.
  EXPECT_EQ(get(receiver, data), 0);
}

// Working outside units matters here: the message must survive the failed get by itself, not
// because a backout restored it. A 4-byte buffer for 10 bytes fails and reports 10, then the full
// buffer receives the whole text.
TEST_F(ExitSlotsTest, ATooSmallBufferGives21WithTheNeededLength) {
  PYLXCTL ctl = control();
  ASSERT_EQ(open(ctl, 101, "Q@QM1", 7 | 0x20), 1);  // outside units of work
  ASSERT_EQ(put(ctl, "0123456789"), 1);
  std::string data;
  PYLXGETREC got{};
  EXPECT_EQ(get(ctl, data, 0, &got, 4), 0);
  EXPECT_EQ(recordedCode, PYLRC_BUFFER_TOO_SMALL);
  EXPECT_EQ(got.DataLength, 10u);
  EXPECT_EQ(get(ctl, data), 1);
  EXPECT_EQ(data, "0123456789");
}

TEST_F(ExitSlotsTest, SelectsByCorrelationIdentifier) {
  PYLXCTL ctl = control();
  ASSERT_EQ(open(ctl, 101, "Q@QM1", 7 | 0x20), 1);
  PYLPUTOPT options{};
  options.Options = PYLPOPT_CORRELID;
  std::memset(options.CorrelId, 'A', sizeof options.CorrelId);
  ASSERT_EQ(put(ctl, "for A", &options), 1);
  std::memset(options.CorrelId, 'B', sizeof options.CorrelId);
  ASSERT_EQ(put(ctl, "for B", &options), 1);
  // A plain get would return "for A", which arrived first, so receiving "for B" shows that the
  // selector decided.
  PYLXGETREC select{};
  std::memset(select.Selector, 'B', sizeof select.Selector);
  std::string data;
  ASSERT_EQ(get(ctl, data, PYLGOPT_CORRELID, &select), 1);
  EXPECT_EQ(data, "for B");
}

// Records of one message identifier told apart by their correlation
// identifiers, as a work queue stores them, kept in memory (non-persistent)
// and in the file (persistent).
class SelectionByBothTest : public ExitSlotsTest, public ::testing::WithParamInterface<int32_t> {
 protected:
  // Fills each identifier with one repeated character, so 'T' and '2' stand for two complete
  // identifiers. The test parameter becomes the message's persistence.
  int32_t putWith(PYLXCTL& ctl, char msgId, char correlId, const std::string& data,
                  int32_t priority = 0) {
    PYLPUTOPT options{};
    options.Options = PYLPOPT_MSGID | PYLPOPT_CORRELID;
    std::memset(options.MsgId, msgId, sizeof options.MsgId);
    std::memset(options.CorrelId, correlId, sizeof options.CorrelId);
    PYLXPUTREC base{};
    base.Persistence = GetParam();
    base.Priority = priority;
    return put(ctl, data, &options, nullptr, base);
  }
  // The get by both identifiers, with the selector the core hands for it
  // (the correlation identifier).
  int32_t getBoth(PYLXCTL& ctl, char msgId, char correlId, uint32_t bits, std::string& data) {
    char buffer[64];
    PYLGETOPT options{};
    options.Version = 3;
    options.ReceiveOptions = bits | PYLGOPT_MSGID | PYLGOPT_CORRELID;
    std::memset(options.MsgId, msgId, sizeof options.MsgId);
    std::memset(options.CorrelId, correlId, sizeof options.CorrelId);
    PYLXGETREC record{};
    std::memset(record.Selector, correlId, sizeof record.Selector);
    record.Version = 2;
    record.Buffer = buffer;
    record.BufferSize = sizeof buffer;
    const int32_t result = slot<GetFn>(PYLXPORT_GET)(&ctl, &options, nullptr, &record);
    data = result ? std::string(buffer, record.DataLength) : "";
    return result;
  }
};

TEST_P(SelectionByBothTest, AGetByBothIdentifiersTakesTheMessageCarryingBoth) {
  PYLXCTL ctl = control();
  ASSERT_EQ(open(ctl, 101, "Q@QM1", 7 | 0x20), 1);
  ASSERT_EQ(putWith(ctl, 'T', 'T', "transaction"), 1);
  ASSERT_EQ(putWith(ctl, 'T', '1', "first data"), 1);
  ASSERT_EQ(putWith(ctl, 'T', '2', "second data"), 1);
  ASSERT_EQ(putWith(ctl, 'U', '2', "other transaction's data"), 1);
  // The rows depend on their order, since bits of 0 remove the message and a peek leaves it. T/2
  // is peeked, then taken, and the second peek finds nothing. U/1 must fail although U and 1 each
  // occur, because no single message carries both.
  struct Case {
    char msgId, correlId;
    uint32_t bits;
    const char* expected;  // nullptr: no message
  } cases[] = {
      {'T', '2', PYLGOPT_PEEKFIRST, "second data"},
      {'U', '2', PYLGOPT_PEEKFIRST, "other transaction's data"},
      {'T', '2', 0, "second data"},
      {'T', '2', PYLGOPT_PEEKFIRST, nullptr},
      {'U', '1', 0, nullptr},
      {'T', 'T', 0, "transaction"},
      {'T', '1', 0, "first data"},
      {'U', '2', 0, "other transaction's data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.msgId) + "/" + c.correlId + " bits " + std::to_string(c.bits));
    std::string data;
    // Clears the code so that one left by an earlier row cannot satisfy this row's check.
    recordedCode = 0;
    const int32_t result = getBoth(ctl, c.msgId, c.correlId, c.bits, data);
    if (c.expected) {
      ASSERT_EQ(result, 1);
      EXPECT_EQ(data, c.expected);
    } else {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(recordedCode, PYLRC_NO_MSG_AVAILABLE);
    }
  }
  std::string data;
  // The rows take all four messages, so a get without any selection must find the queue empty.
  EXPECT_EQ(get(ctl, data), 0);
}

// The messages around the five have priority 9, higher than any of them, and each shares just one
// identifier with the request. If one identifier were ignored, such a message would come first.
TEST_P(SelectionByBothTest, RecordsCarryingBothComeByPriorityThenArrival) {
  PYLXCTL ctl = control();
  ASSERT_EQ(open(ctl, 101, "Q@QM1", 7 | 0x20), 1);
  // Others of the same identifiers around them, in the file's order too.
  ASSERT_EQ(putWith(ctl, 'T', '2', "other correlation", 9), 1);
  const struct {
    const char* data;
    int32_t priority;
  } puts[] = {{"low, first", 2},
              {"high, first", 7},
              {"middle", 4},
              {"high, second", 7},
              {"low, second", 2}};
  for (const auto& p : puts) ASSERT_EQ(putWith(ctl, 'T', 'T', p.data, p.priority), 1);
  ASSERT_EQ(putWith(ctl, 'U', 'T', "other message", 9), 1);
  std::string data;
  // The peek must agree with the first real get below: both choose "high, first", the earlier of
  // the two with priority 7.
  ASSERT_EQ(getBoth(ctl, 'T', 'T', PYLGOPT_PEEKFIRST, data), 1);
  EXPECT_EQ(data, "high, first");
  for (const char* expected :
       {"high, first", "high, second", "middle", "low, first", "low, second"}) {
    ASSERT_EQ(getBoth(ctl, 'T', 'T', 0, data), 1) << expected;
    EXPECT_EQ(data, expected);
  }
  // The two messages with priority 9 are still on the queue, yet neither matches both identifiers.
  EXPECT_EQ(getBoth(ctl, 'T', 'T', 0, data), 0);
  EXPECT_EQ(recordedCode, PYLRC_NO_MSG_AVAILABLE);
}

// Runs each test of the suite twice, with persistence 0 and then 1, so both ways of storing must
// select and order alike.
INSTANTIATE_TEST_SUITE_P(InMemoryAndInTheFile, SelectionByBothTest, ::testing::Values(0, 1));

// A reader's creating open of a missing generated name (the core's input
// route) makes a temporary queue, with or without a model named: it goes
// with the close of its creator. Other names stay as local queues.
TEST_F(ExitSlotsTest, ADynamicQueueGoesWithItsCreatorsClose) {
  // The third row names no model and is still expected to vanish, so it is the name that makes the
  // queue temporary; the last row has an ordinary name and stays.
  struct Case {
    const char* queue;
    const char* model;
    bool gone;
  };
  const Case cases[] = {
      {"REPLY/TMP/N/01@QM1", "PYLMODEL", true},
      {"REPLY/TMP/N/000000000000000000000011@QM1", "PYLMODEL", true},
      {"REPLY/TMP/N/000000000000000000000012@QM1", "", true},
      {"KEPT.LOCAL@QM1", "", false},
  };
  HSTOREQ route = 100;
  for (const Case& c : cases) {
    PYLXCTL creator = control();
    ASSERT_EQ(open(creator, ++route, c.queue, 7 | PYLXOPEN_CREATE, c.model), 1) << c.queue;
    // A message is still on the queue at the close, which must not keep a temporary queue alive.
    ASSERT_EQ(put(creator, "x"), 1) << c.queue;
    ASSERT_EQ(slot<CloseFn>(PYLXPORT_CLOSE)(&creator, route), 1) << c.queue;
    recordedCode = 0;
    // The delete serves as a test for existence: 0 with an unknown object means that the close
    // removed the queue, and 1 means that it was still there.
    EXPECT_EQ(slot<DeleteFn>(PYLXPORT_DELETE)(&creator, c.queue), c.gone ? 0 : 1) << c.queue;
    if (c.gone) {
      EXPECT_EQ(recordedCode, PYLRC_UNKNOWN_OBJECT) << c.queue;
    }
  }
}

// A route that only writes to a temporary queue (a server's answer) finds
// what its reader left: the queue while the reader has it open, nothing
// once the reader closed it. An ordinary name, and an open that names a
// model, still define the queue they name.
TEST_F(ExitSlotsTest, AnAnswerToATemporaryQueueItsReaderClosedFindsItDeleted) {
  struct Case {
    const char* queue;
    bool readerCloses;  // the reader made the queue from a model and closed it
    const char* model;  // the writer's
    bool delivered;
  };
  const Case cases[] = {
      {"REPLY/TMP/N/000000000000000000000001@QM1", true, "", false},
      {"REPLY/TMP/N/000000000000000000000002@QM1", false, "", true},
      {"ANSWERS@QM1", false, "", true},
      {"REPLY/TMP/N/000000000000000000000003@QM1", false, "PYLMODEL", true},
  };
  HSTOREQ route = 100;
  for (const Case& c : cases) {
    PYLXCTL reader = control(6);
    PYLXCTL writer = control(5);
    const HSTOREQ readerRoute = ++route;
    const HSTOREQ writerRoute = ++route;
    // True for the first two rows, where the reader must create the queue before the writer opens
    // it. The last row also has a /TMP/ name, but its writer names a model and so defines the
    // queue itself.
    const bool temporary = std::strstr(c.queue, "/TMP/") && !*c.model;
    if (temporary) {
      ASSERT_EQ(open(reader, readerRoute, c.queue, 7, "PYLMODEL"), 1) << c.queue;
    }
    if (c.readerCloses) {
      ASSERT_EQ(slot<CloseFn>(PYLXPORT_CLOSE)(&reader, readerRoute), 1);
    }
    // The open succeeds even when the reader's queue is gone; the failure appears at the put.
    ASSERT_EQ(open(writer, writerRoute, c.queue, PYLXOPEN_OUTPUT, c.model), 1) << c.queue;
    recordedCode = 0;
    EXPECT_EQ(put(writer, "answer"), c.delivered ? 1 : 0) << c.queue;
    // The route works in a unit, so without this commit the reader on the other connection would
    // not see the answer.
    ASSERT_EQ(sync(writer, 0), 1) << c.queue;
    if (!c.delivered) {
      EXPECT_EQ(recordedCode, PYLRC_Q_DELETED) << c.queue;
      EXPECT_EQ(recordedType, PYLETYPE_TRANSIENT) << c.queue;
      EXPECT_NE(recordedText.find("Queue deleted"), std::string::npos) << recordedText;
      // Shows that the writer's open did not quietly define the queue again: there is nothing to
      // delete.
      EXPECT_EQ(slot<DeleteFn>(PYLXPORT_DELETE)(&writer, c.queue), 0) << "defined: " << c.queue;
      EXPECT_EQ(recordedCode, PYLRC_UNKNOWN_OBJECT) << c.queue;
      continue;
    }
    if (!temporary) {
      // Here the writer defined the queue, and the reader opens it after the answer was committed.
      ASSERT_EQ(open(reader, readerRoute, c.queue), 1) << c.queue;
    }
    std::string data;
    EXPECT_EQ(get(reader, data), 1) << c.queue;
    EXPECT_EQ(data, "answer") << c.queue;
    ASSERT_EQ(sync(reader, 0), 1);
  }
}

TEST_F(ExitSlotsTest, ADeletedQueueAnswersQueueDeletedToItsRoutes) {
  PYLXCTL ctl = control();
  ASSERT_EQ(open(ctl, 101, "Q@QM1"), 1);
  // The delete succeeds while the route is still open. The route stays usable for calls, and its
  // get and put then report the deletion.
  EXPECT_EQ(slot<DeleteFn>(PYLXPORT_DELETE)(&ctl, "Q@QM1"), 1);
  std::string data;
  EXPECT_EQ(get(ctl, data), 0);
  EXPECT_EQ(recordedCode, PYLRC_Q_DELETED);
  // The queue went with its owner: no failure worth a dump.
  EXPECT_EQ(recordedType, PYLETYPE_TRANSIENT);
  EXPECT_EQ(put(ctl, "x"), 0);
  EXPECT_EQ(recordedCode, PYLRC_Q_DELETED);
  EXPECT_EQ(recordedType, PYLETYPE_TRANSIENT);
}

TEST_F(ExitSlotsTest, AQueueThatMustExistIsNotCreated) {
  PYLXCTL ctl = control();
  // With 0x800 a missing queue makes the open fail without creating it. The open with 0x10 below
  // creates it, after which the same 0x800 open succeeds.
  EXPECT_EQ(open(ctl, 101, "MISSING@QM1", 7 | 0x800), 0);
  EXPECT_EQ(recordedCode, 0u) << "a missing queue records no error";
  EXPECT_EQ(slot<DeleteFn>(PYLXPORT_DELETE)(&ctl, "MISSING@QM1"), 0);  // still not there
  ASSERT_EQ(open(ctl, 102, "MISSING@QM1", 7 | 0x10), 1);
  ASSERT_EQ(open(ctl, 103, "MISSING@QM1", 7 | 0x800), 1);
}

// The reply kind of the put becomes the message type a get reports: a
// native receiver needs it to route its response.
TEST_F(ExitSlotsTest, TheReplyKindBecomesTheMessageType) {
  struct Case {
    uint32_t nativeRoute;
    int32_t replyKind;
    const char* replyTo;
    int32_t msgType;
  };
  const Case cases[] = {{1, 1, "REPLYQ@QM1", 1},  // request
                        {1, 2, "", 2},            // response
                        {1, 4, "", 4},            // report
                        {1, 0, "", 8},            // datagram
                        {0, 0, "", 8}};           // the kind was not written
  PYLXCTL ctl = control();
  ASSERT_EQ(open(ctl, 101, "Q@QM1", 7 | 0x20), 1);
  // Each message is taken before the next is put, so the type read belongs to this row. A kind of
  // 0 gives type 8 whether or not NativeRoute is set.
  for (const Case& c : cases) {
    PYLXPUTREC base{};
    base.NativeRoute = c.nativeRoute;
    base.ReplyKind = c.replyKind;
    std::strcpy(base.ReplyTo, c.replyTo);
    ASSERT_EQ(put(ctl, "m", nullptr, nullptr, base), 1);
    std::string data;
    PYLXGETREC got{};
    ASSERT_EQ(get(ctl, data, 0, &got), 1);
    EXPECT_EQ(got.MsgType, c.msgType) << c.replyKind;
    EXPECT_STREQ(got.ReplyTo, c.replyTo);
  }
}

// A negative wait length waits without limit: only another process's put,
// its delete of the queue or a stop (a signal that cancels waits) ends it.
// The get runs in a child forked before this process opens the queue
// manager, so each side has its own instance.
TEST_F(ExitSlotsTest, AGetWithoutLimitWaitsUntilAnotherProcessEndsIt) {
  enum class End { Put, Delete, Stop };
  struct Case {
    End by;
    uint32_t bits;
    int exitCode;  // 0: got the put message, else the code recorded
  };
  const Case cases[] = {
      {End::Put, PYLGOPT_WAIT, 0},
      {End::Put, PYLGOPT_WAIT | PYLGOPT_CANCELWAIT, 0},
      {End::Delete, PYLGOPT_WAIT, static_cast<int>(PYLRC_Q_DELETED)},
      {End::Stop, PYLGOPT_WAIT | PYLGOPT_CANCELWAIT, static_cast<int>(PYLRC_WAIT_CANCELLED)}};
  // Each case gets its own queue manager, Q@QM1 to Q@QM4, so this process has not opened it when
  // the child is forked.
  int round = 0;
  for (const Case& c : cases) {
    ++round;
    const std::string queue = "Q@QM" + std::to_string(round);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      struct sigaction action {};
      // The handler runs in the child alone, where it cancels the waits of that process; SIGUSR2
      // is the stop case.
      action.sa_handler = [](int) { osl::cancelWaits(); };
      sigemptyset(&action.sa_mask);
      sigaction(SIGUSR2, &action, nullptr);
      PYLXCTL ctl = control();
      // _exit ends the child without running the exit handlers and static destructors it inherited
      // from the test program.
      if (open(ctl, 101, queue.c_str(), 7 | 0x20) != 1) _exit(1);
      std::string data;
      if (get(ctl, data, c.bits, nullptr, 256, -1) == 1) _exit(data == "woken" ? 0 : 1);
      // The recorded code travels as the exit status, which keeps just 8 bits, so an expected code
      // must be below 256 and differ from 0 and 1, which have meanings of their own here.
      _exit(static_cast<int>(recordedCode));
    }
    // A child blocked in a futex call is taken as a get that is waiting. Acting earlier could
    // leave the message there before the get began, and the case would then prove no waking.
    const auto sleeps = [&] {
      const long call = vela_test::blockedSyscall(child);
      return call == SYS_futex || call == SYS_futex_waitv;
    };
    const bool slept = vela_test::waitUntil(sleeps);
    if (slept) {
      PYLXCTL ctl = control();
      if (c.by == End::Put) {
        ASSERT_EQ(open(ctl, 201, queue.c_str(), 7 | 0x20), 1) << recordedText;
        EXPECT_EQ(put(ctl, "woken"), 1) << recordedText;
      } else if (c.by == End::Delete) {
        EXPECT_EQ(slot<DeleteFn>(PYLXPORT_DELETE)(&ctl, queue.c_str()), 1) << recordedText;
      } else {
        kill(child, SIGUSR2);
      }
    }
    int status = -1;
    // Polling with WNOHANG keeps the test from hanging on a child that does not end.
    const bool ended =
        vela_test::waitUntil([&] { return waitpid(child, &status, WNOHANG) == child; });
    if (!ended) {
      // A child still waiting is killed and reaped, so it does not outlive the test. Its status
      // then shows a signal, and the exit code check below fails as well.
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
    }
    EXPECT_TRUE(slept) << "case " << round << ": the get ended before anything ended it, "
                       << vela_test::endText(status);
    EXPECT_TRUE(ended) << "case " << round << ": the get was not ended";
    EXPECT_TRUE(vela_test::exitedWith(status, c.exitCode)) << "case " << round;
  }
}

TEST_F(ExitSlotsTest, NamesThatCouldLeaveTheFolderAreRefused) {
  PYLXCTL ctl = control();
  // The part after the @ becomes part of a file name, as in NOSUCHQM.qmgr, so a slash there could
  // point to another folder. The other names have a slash or a star in the queue part, a second @,
  // or no queue name.
  for (const char* name : {"Q@../QM", "Q@a/b", "Q@QM@X", "Q*@QM", "@QM"}) {
    recordedCode = 0;
    EXPECT_EQ(open(ctl, 101, name), 0) << name;
    EXPECT_EQ(recordedCode, PYLRC_INVALID_QNAME) << name;
  }
}

// A put-only route to a queue manager that nobody runs is refused, naming
// it, and makes no file; one that runs, or the process's own, is opened.
TEST_F(ExitSlotsTest, APutToAQueueManagerNobodyRunsIsRefused) {
  // The environment belongs to the whole process, so the variable is removed at the end to keep it
  // from later tests.
  setenv("PYLMQS_QMGR", "QMOWN", 1);
  PYLXCTL ctl = control();
  EXPECT_EQ(open(ctl, 101, "Q@NOSUCHQM", 1), 0);
  EXPECT_EQ(recordedCode, PYLRC_UNKNOWN_OBJECT);
  EXPECT_NE(recordedText.find("[NOSUCHQM]"), std::string::npos) << recordedText;
  EXPECT_NE(recordedText.find(file("NOSUCHQM.qmgr")), std::string::npos) << recordedText;
  // A refused open must leave nothing behind, or a later look at the folder could take the file
  // for a real queue manager.
  EXPECT_FALSE(std::filesystem::exists(file("NOSUCHQM.qmgr")));
  EXPECT_FALSE(std::filesystem::exists(file("NOSUCHQM.sync")));

  EXPECT_EQ(open(ctl, 102, "Q@QMOWN", 1), 1) << recordedText;  // this process's own
  PYLXCTL server = control(6);
  // This open for input is what makes QMRUN count as running; the put-only open of the same name
  // succeeds after it.
  ASSERT_EQ(open(server, 103, "IN@QMRUN", 7), 1) << recordedText;  // a server's input
  EXPECT_EQ(open(ctl, 104, "IN@QMRUN", 1), 1) << recordedText;
  EXPECT_EQ(put(ctl, "to a running one"), 1) << recordedText;
  unsetenv("PYLMQS_QMGR");
}

TEST_F(ExitSlotsTest, TheHostNameIsTheDefaultQueueManager) {
  setenv("PYLMQS_QMGR", "QMHOST", 1);
  PYLXCTL ctl = control();
  // The slot takes no length, so the buffer must have the full agreed size.
  char host[PYLXPORT_HOST_SIZE];
  ASSERT_EQ(slot<HostFn>(PYLXPORT_HOST_NAME)(&ctl, host), 1);
  EXPECT_STREQ(host, "QMHOST");
  unsetenv("PYLMQS_QMGR");
}

// The process's cancel of waits ends a get that waits with the cancel
// option, from another thread or a signal handler; it takes nothing.
class WaitCancelTest : public ExitSlotsTest,
                       public ::testing::WithParamInterface<vela_test::Canceller> {
 protected:
  // The cancel holds for the whole process until it is resumed. Resuming here covers a test that
  // stopped at a failed assertion, which would otherwise end cancellable waits in later tests.
  void TearDown() override {
    osl::resumeWaits();
    ExitSlotsTest::TearDown();
  }
  // Both bits are needed: a get with just one of them is not ended by a cancel.
  static constexpr uint32_t kCancellable = PYLGOPT_WAIT | PYLGOPT_CANCELWAIT;
};

TEST_P(WaitCancelTest, ACancelEndsAGetWaitingAMinuteWith73AndTheMessageStays) {
  PYLXCTL ctl = control();
  ASSERT_EQ(open(ctl, 101, "Q@QM1", 7 | 0x20), 1) << recordedText;
  PYLPUTOPT options{};
  options.Options = PYLPOPT_CORRELID;
  std::memset(options.CorrelId, 'A', sizeof options.CorrelId);
  ASSERT_EQ(put(ctl, "kept", &options), 1) << recordedText;
  // The queue holds a message for 'A' while the get selects 'B', so it has to wait. The code is
  // read right after the get and returned with its result.
  const auto ended = vela_test::endedByCancel(GetParam(), SYS_futex_waitv, [&] {
    PYLXGETREC select{};
    std::memset(select.Selector, 'B', sizeof select.Selector);
    std::string data;
    const int32_t ok = get(ctl, data, kCancellable | PYLGOPT_CORRELID, &select, 256, 60000);
    return std::make_pair(ok, recordedCode);
  });
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->first, 0);
  EXPECT_EQ(ended->second, PYLRC_WAIT_CANCELLED);
  osl::resumeWaits();
  std::string data;
  // A get without selection finds the message for 'A', so the cancelled get removed nothing.
  EXPECT_EQ(get(ctl, data), 1) << recordedText;
  EXPECT_EQ(data, "kept");
}

INSTANTIATE_TEST_SUITE_P(By, WaitCancelTest,
                         ::testing::Values(vela_test::Canceller::Thread,
                                           vela_test::Canceller::SignalHandler));

TEST_F(ExitSlotsTest, WhileCancelledOnlyGetsThatWouldWaitWithTheOptionEndAndTakeNothing) {
  PYLXCTL ctl = control();
  ASSERT_EQ(open(ctl, 101, "Q@QM1", 7 | 0x20), 1) << recordedText;
  for (const char* data : {"first", "second", "third"}) ASSERT_EQ(put(ctl, data), 1);
  osl::cancelWaits();
  std::string data;
  // Messages are available, yet the get fails: a raised cancel is honoured before a message is
  // taken. The next gets still start with "first", which shows that this one took nothing.
  EXPECT_EQ(get(ctl, data, PYLGOPT_WAIT | PYLGOPT_CANCELWAIT, nullptr, 256, 60000), 0);
  EXPECT_EQ(recordedCode, PYLRC_WAIT_CANCELLED);
  // Without the option, or without a wait, a get is what it was.
  EXPECT_EQ(get(ctl, data, PYLGOPT_WAIT, nullptr, 256, 60000), 1) << recordedText;
  EXPECT_EQ(data, "first");
  EXPECT_EQ(get(ctl, data, PYLGOPT_CANCELWAIT), 1) << recordedText;
  EXPECT_EQ(data, "second");
  osl::resumeWaits();
  EXPECT_EQ(get(ctl, data, PYLGOPT_WAIT | PYLGOPT_CANCELWAIT, nullptr, 256, 60000), 1)
      << recordedText;
  EXPECT_EQ(data, "third");
}

// A cancel bound to one thread ends only that thread's cancellable gets,
// which take nothing: another thread's get, and this one's once unbound,
// take the messages in their order.
TEST_F(ExitSlotsTest, AThreadsOwnCancelEndsOnlyItsGetsAndTakesNothing) {
  PYLXCTL ctl = control();
  ASSERT_EQ(open(ctl, 101, "Q@QM1", 7 | 0x20), 1) << recordedText;
  for (const char* data : {"first", "second"}) ASSERT_EQ(put(ctl, data), 1);
  osl::OwnWaitCancel own;
  // The cancel is raised once and not lowered again, so the later gets succeed because the binding
  // ended, not because the cancel did.
  own.raise();
  std::string data;
  {
    const osl::BoundWaitCancel bound(&own);
    EXPECT_EQ(get(ctl, data, PYLGOPT_WAIT | PYLGOPT_CANCELWAIT, nullptr, 256, 60000), 0);
    EXPECT_EQ(recordedCode, PYLRC_WAIT_CANCELLED);
  }
  int32_t other = -1;
  // Joining at once means that the two threads do not use data, other and the recorded error at
  // the same time. The new thread binds no cancel, so its get takes "first".
  std::thread([&] {
    other = get(ctl, data, PYLGOPT_WAIT | PYLGOPT_CANCELWAIT, nullptr, 256, 60000);
  }).join();
  EXPECT_EQ(other, 1) << recordedText;
  EXPECT_EQ(data, "first");
  EXPECT_EQ(get(ctl, data, PYLGOPT_WAIT | PYLGOPT_CANCELWAIT, nullptr, 256, 60000), 1)
      << recordedText;
  EXPECT_EQ(data, "second");
}

}  // namespace
