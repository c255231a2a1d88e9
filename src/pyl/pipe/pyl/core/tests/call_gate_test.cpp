#include <cstring>
#include <thread>
#include <vector>

#include "core/call_gate.h"
#include "core/call_record.h"
#include "core/route_handles.h"
#include "core/tests/test_support.h"
#include "core/thread_context.h"
#include "pylxtra/pyl_error_codes.h"

namespace pyl {
namespace {

struct GateResult {
  int32_t accepted;
  PylThreadContext* context;
  PylConnection* connection;
  int32_t marked;
};

GateResult pass(HPYL handle, uint32_t flags, uint32_t callType = 1) {
  GateResult r{};
  r.accepted = pylErrorInitCall(handle, flags, callType, &r.context, &r.connection, &r.marked);
  return r;
}

class CallGate : public test::CoreTest {
 protected:
  void TearDown() override {
    if (handle_) test::endConnection(handle_);
    pylErrorEndCall(*pylContextAccess());
  }
  HPYL handle_ = 0;
};

TEST_F(CallGate, AcceptsAndMarksTheCall) {
  handle_ = test::newConnection();
  GateResult r = pass(handle_, 0, 6);
  ASSERT_EQ(r.accepted, 1);
  EXPECT_EQ(r.marked, 1);
  EXPECT_EQ(r.connection, resolveConnection(handle_));
  EXPECT_EQ(r.context->callInProgress, handle_);
  EXPECT_EQ(r.context->callType, 6u);
  EXPECT_EQ(callRecordOf(r.context)->MessageData.Version, PYLERRMSGDATA_VERSION);
  EXPECT_EQ(callRecordOf(r.context)->Reserved, -1);
}

TEST_F(CallGate, RefusesNullGarbageAndFreedHandles) {
  HPYL freed = test::newConnection();
  test::endConnection(freed);
  for (HPYL bad : {0u, 0xDEADBEEFu, freed}) {
    clearErrors();
    GateResult r = pass(bad, 0);
    EXPECT_EQ(r.accepted, 0);
    EXPECT_EQ(r.connection, nullptr);
    EXPECT_RECORDED(PYLRC_INVALID_CONTEXT, 3);
  }
}

TEST_F(CallGate, RefusesAnotherThreadsHandleInTheCallingThread) {
  handle_ = test::newConnection();
  PylThreadContext* owner = pylContextAccess();
  test::RecordedError seen{};
  test::onFreshThread([&] {
    test::clearErrors();
    GateResult r = pass(handle_, 0);
    EXPECT_EQ(r.accepted, 0);
    EXPECT_NE(r.context, owner);
    seen = test::mainError();
  });
  EXPECT_EQ(seen.returnCode, PYLRC_INVALID_CONTEXT);
  EXPECT_EQ(seen.position, 3);
  EXPECT_EQ(owner->errorInfo.Status, 0u);
  EXPECT_EQ(owner->callInProgress, 0u);
}

TEST_F(CallGate, RefusesASecondCallWhileOneIsInProgress) {
  handle_ = test::newConnection();
  ASSERT_EQ(pass(handle_, 0).accepted, 1);
  EXPECT_EQ(pass(handle_, 0).accepted, 0);
  EXPECT_RECORDED(PYLRC_CALL_IN_PROGRESS, 4);
  clearErrors();
  EXPECT_EQ(pass(0, PYLGATE_NO_HANDLE).accepted, 0);
  EXPECT_RECORDED(PYLRC_CALL_IN_PROGRESS, 2);
}

TEST_F(CallGate, NestedCallMustUseTheSameHandleValue) {
  handle_ = test::newConnection();
  PylRoute* route = nullptr;
  HSTOREQ routeHandle = 0;
  ASSERT_EQ(pylRouteAlloc(handle_, &route, &routeHandle), 1);
  ASSERT_EQ(pass(handle_, 0, 2).accepted, 1);
  GateResult nested = pass(handle_, PYLGATE_NESTED | PYLGATE_UNMARKED, 30);
  EXPECT_EQ(nested.accepted, 1);
  EXPECT_EQ(nested.marked, 0);
  EXPECT_EQ(nested.context->callType, 2u);
  EXPECT_EQ(pass(routeHandle, PYLGATE_NESTED | PYLGATE_UNMARKED).accepted, 0);
  EXPECT_RECORDED(PYLRC_INVALID_CONTEXT, 8);
}

TEST_F(CallGate, RouteHandleIsAcceptedInPlaceOfItsConnection) {
  handle_ = test::newConnection();
  PylRoute* route = nullptr;
  HSTOREQ routeHandle = 0;
  ASSERT_EQ(pylRouteAlloc(handle_, &route, &routeHandle), 1);
  GateResult r = pass(routeHandle, 0);
  EXPECT_EQ(r.accepted, 1);
  EXPECT_EQ(r.connection, resolveConnection(handle_));
}

TEST_F(CallGate, ElementTypeChecks) {
  handle_ = test::newConnection(PYL_ELEMENT_SERVER);
  const std::pair<uint32_t, int> cases[] = {{PYLGATE_CLIENT_ONLY, 5}, {PYLGATE_BRIDGE_ONLY, 7}};
  for (auto [flag, position] : cases) {
    clearErrors();
    GateResult r = pass(handle_, flag);
    EXPECT_EQ(r.accepted, 0);
    EXPECT_EQ(r.marked, 1);  // the caller releases the marks as usual
    EXPECT_RECORDED(PYLRC_NOT_SUPPORTED, position);
    pylErrorEndCall(*r.context);
  }
  EXPECT_EQ(pass(handle_, PYLGATE_SERVER_ONLY).accepted, 1);
}

TEST_F(CallGate, KeepQueueNameSurvivesTheReset) {
  handle_ = test::newConnection();
  GateResult first = pass(handle_, 0);
  PYLCALLRECORD* const record = callRecordOf(first.context);
  ASSERT_NE(record, nullptr);
  std::strcpy(record->QueueName, "Q@QM@NET@MQSeries");
  record->Actions = 5;
  pylErrorEndCall(*first.context);
  GateResult second = pass(handle_, PYLGATE_KEEP_QUEUE_NAME);
  EXPECT_STREQ(callRecordOf(second.context)->QueueName, "Q@QM@NET@MQSeries");
  EXPECT_EQ(callRecordOf(second.context)->Actions, 0u);
  pylErrorEndCall(*second.context);
  GateResult third = pass(handle_, 0);
  EXPECT_STREQ(callRecordOf(third.context)->QueueName, "");
}

// The record as the gate leaves it, read without touching it.
const PYLCALLRECORD& untouchedRecord(HPYL handle) {
  return *resolveConnection(handle)->context->callRecordBlock;
}

bool inResetForm(const PYLCALLRECORD& record, const char* queueName) {
  PYLCALLRECORD expected;
  std::memset(static_cast<void*>(&expected), 0, sizeof expected);
  resetCallRecord(expected);
  std::strcpy(expected.QueueName, queueName);
  return std::memcmp(&record, &expected, sizeof expected) == 0;
}

// Whatever a call wrote into the record, the next call finds it reset,
// also when calls in between never reached it; a kept queue name lasts
// only as long as the calls keep it; a refused or nested call leaves the
// record as it was.
TEST_F(CallGate, EveryCallFindsTheRecordResetWhateverTheCallsBeforeDid) {
  handle_ = test::newConnection();
  const HPYL handle = handle_;
  enum Step { Write, Nested, End, Pass, PassKeep, Refused };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    bool reset;             // else the written bytes stand
    const char* queueName;  // the reset form's
  };
  const Case cases[] = {
      {"a call after the writer", {Write, End, Pass}, true, ""},
      {"a call after one that left it", {Write, End, Pass, Pass}, true, ""},
      {"a call after one that kept the queue", {Write, End, PassKeep, Pass}, true, ""},
      {"two calls that keep the queue", {Write, End, PassKeep, PassKeep}, true, "Q@QM"},
      {"a nested call in the writer", {Write, Nested, End}, false, ""},
      {"a refused call after the writer", {Write, End, Refused}, false, ""},
      {"a call after a refused one", {Write, End, Refused, Pass}, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PylThreadContext* context = nullptr;
    for (Step step : c.steps) {
      switch (step) {
        case Write: {
          context = pass(handle, 0).context;
          PYLCALLRECORD* record = callRecordOf(context);
          std::memset(static_cast<void*>(record), 0x5A, sizeof *record);
          // The name's tail stays 0x5A: a kept name keeps all its bytes.
          std::strcpy(record->QueueName, "Q@QM");
          break;
        }
        case Nested:
          EXPECT_EQ(pass(handle, PYLGATE_NESTED | PYLGATE_UNMARKED).accepted, 1);
          break;
        case End:
          pylErrorEndCall(*context);
          break;
        case Pass:
        case PassKeep:
          pylErrorEndCall(*pass(handle, step == Pass ? 0 : PYLGATE_KEEP_QUEUE_NAME).context);
          break;
        case Refused:
          EXPECT_EQ(pass(0xDEADBEEFu, 0).accepted, 0);
          break;
      }
    }
    PYLCALLRECORD record = untouchedRecord(handle);
    if (!c.reset) {
      EXPECT_STREQ(record.QueueName, "Q@QM");
      EXPECT_EQ(record.Actions, 0x5A5A5A5Au);
      continue;
    }
    char expectedName[sizeof record.QueueName];
    std::memset(expectedName, c.queueName[0] ? 0x5A : 0, sizeof expectedName);
    std::strcpy(expectedName, c.queueName);
    EXPECT_EQ(std::memcmp(record.QueueName, expectedName, sizeof expectedName), 0);
    std::memset(record.QueueName, 0, sizeof record.QueueName);
    EXPECT_TRUE(inResetForm(record, ""));
  }
}

}  // namespace
}  // namespace pyl
