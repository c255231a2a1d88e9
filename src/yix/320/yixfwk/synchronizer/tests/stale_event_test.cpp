// Work handed to the synchronizer for a transaction that has moved on, in
// the Asynchronous mode over a stored work queue: a second notice of a
// request the plug-in answered and completed or only committed, or the
// notice of a datagram or response whose transaction is not in the work
// queue, as a connector's restart scan can post them. The plug-in is not
// given such an event and does not end: the event is dropped with a
// warning that names it, and the next request is answered.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <mutex>
#include <ostream>
#include <string>

#include "synchronizer/tests/synchronizer_fixture.h"
#include "yixfw320/yix_storage.h"

namespace yix_test {
namespace {

constexpr uint32_t kWarning = 0x4000000E;
constexpr uint32_t kPlugInStopped = 0x8000000C;
constexpr char kUnknownTid[] = "STALE-EVENT-TID-00000001";

struct StaleCase {
  const char* name;
  // The request the plug-in is given first ("" for none); "hold" is
  // answered and committed but not completed, any other also completed.
  const char* first;
  int32_t event;
  const char* kind;
  const char* why;
};

void PrintTo(const StaleCase& c, std::ostream* os) { *os << c.name; }

const StaleCase kStaleCases[] = {
    {"SecondNoticeOfACompletedRequest", "answer", YIX_SERVER_REQUEST, "request",
     "its transaction is no longer in the work queue"},
    {"SecondNoticeOfACommittedRequest", "hold", YIX_SERVER_REQUEST, "request",
     "its message is no longer in the work queue"},
    {"DatagramOfAnUnknownTransaction", "", YIX_SERVER_DATAGRAM, "datagram",
     "its transaction is no longer in the work queue"},
    {"ResponseOfAnUnknownTransaction", "", YIX_CLIENT_RESPONSE, "response",
     "its transaction is no longer in the work queue"},
};

class StaleEvents : public PlugInSynchronizerTest, public ::testing::WithParamInterface<StaleCase> {
 protected:
  void SetUp() override {
    PlugInSynchronizerTest::SetUp();
    library_.make = [this](yixExtSysConfig* config, yixShell* shell) {
      ScriptedPlugIn::Script script;
      script.onRequest = [this](yixShell& s, yixTransaction& t, yixVelaMessage& m) {
        const std::string data(static_cast<const char*>(m.getData()), m.getSize());
        {
          std::lock_guard<std::mutex> lock(mutex_);
          tids_[data].assign(reinterpret_cast<const char*>(t.getTID()), kYixIdLength);
        }
        if (data != "hold") {
          echoRequest(s, t, m);
          return;
        }
        unsigned char tid[24];
        std::memcpy(tid, t.getTID(), sizeof tid);
        yixVelaMessage response;
        response.setVelaMsg(yixPlugInResponse, "re:hold", 7, nullptr);
        s.sendResponse(tid, &response);
        s.commit(tid);
      };
      return new ScriptedPlugIn(config, shell, script);
    };
    startDispatcher("Asynchronous", false, "1");
  }
  std::string tidOf(const std::string& data) {
    std::lock_guard<std::mutex> lock(mutex_);
    return tids_[data];
  }
  // Whether the work queue still has the transaction of the TID.
  bool stored(const std::string& tid) {
    yixStorage front(dispatcher_->descriptor());
    if (front.open(hpyl_) != 0) return true;
    yixTransaction transaction(reinterpret_cast<const uint8_t*>(tid.data()));
    const bool found =
        front.peek_first(hpyl_, &transaction, kYixSelectTid | kYixSelectCid) != YIX_NOTHING;
    front.close(hpyl_);
    return found;
  }
  // Posted to the dispatcher as its restart scan posts what it finds.
  void post(int32_t type, const std::string& tid) {
    auto* event = new yixMessageEvent;
    event->type = type;
    std::memcpy(event->tid, tid.data(), sizeof event->tid);
    ASSERT_EQ(0, dispatcher_->event(event, false));
  }

  std::mutex mutex_;
  std::map<std::string, std::string> tids_;
};

TEST_P(StaleEvents, AreDroppedWithAWarningAndThePlugInAnswersTheNextRequest) {
  const StaleCase& c = GetParam();
  std::string tid(kUnknownTid, kYixIdLength);
  if (*c.first) {
    send(c.first);
    ASSERT_EQ(answer(), std::string("re:") + c.first);
    tid = tidOf(c.first);
    // A completed transaction leaves the work queue once its reporter
    // purged it.
    if (std::string(c.first) != "hold") {
      ASSERT_TRUE(pollUntil([&] { return !stored(tid); }));
    }
  }
  post(c.event, tid);
  const std::string warning = std::to_string(kWarning) + " Shell/PlugIn P dropped the " + c.kind +
                              " event of TID " + tid + ": " + c.why;
  EXPECT_TRUE(pollUntil([&] {
    for (const std::string& r : taken())
      if (r == warning) return true;
    return false;
  })) << testing::PrintToString(taken());
  send("after");
  EXPECT_EQ(answer(), "re:after");
  EXPECT_FALSE(reported(kPlugInStopped)) << testing::PrintToString(taken());
}

INSTANTIATE_TEST_SUITE_P(Cases, StaleEvents, ::testing::ValuesIn(kStaleCases),
                         [](const ::testing::TestParamInfo<StaleCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace yix_test
