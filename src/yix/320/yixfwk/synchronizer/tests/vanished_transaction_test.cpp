// A response whose transaction leaves the work queue on its way to the
// plug-in, in the Synchronous mode over a stored work queue: the dispatcher
// has recorded it, the responder holds it and the plug-in is busy, so it
// waits among the deferred work while another unit takes the transaction's
// record, as a completion or a restart's clean-up does. The plug-in does
// not end: the response is dropped with a warning, given back by the
// responder and sent to the exception service, and the next transaction
// gets its response.
#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <string>
#include <vector>

#include "synchronizer/tests/synchronizer_fixture.h"
#include "yixfw320/yix_storage.h"

namespace yix_test {
namespace {

constexpr uint32_t kWarning = 0x4000000E;
constexpr uint32_t kPlugInStopped = 0x8000000C;
constexpr uint32_t kNoTransaction = 99;

class ResponseOfAVanishedTransaction : public PlugInSynchronizerTest {
 protected:
  void TearDown() override {
    yixExcept::instance().setConnector(nullptr, nullptr, false, nullptr);
    PlugInSynchronizerTest::TearDown();
  }
  // The stored status of the TID's transaction (99 when there is none).
  uint32_t storedStatus(const std::string& tid) {
    yixStorage front(dispatcher_->descriptor());
    if (front.open(hpyl_) != 0) return kNoTransaction;
    yixTransaction transaction(reinterpret_cast<const uint8_t*>(tid.data()));
    const int rc = front.peek_first(hpyl_, &transaction, kYixSelectTid | kYixSelectCid);
    front.close(hpyl_);
    return rc == YIX_DONE ? transaction.getStatus() : kNoTransaction;
  }
  // Takes the transaction's record out of the work queue in a unit of its own.
  int takeRecord(const std::string& tid) {
    yixStorage front(dispatcher_->descriptor());
    if (front.open(hpyl_) != 0) return -1;
    yixTransaction transaction(reinterpret_cast<const uint8_t*>(tid.data()));
    int rc = front.read(false, hpyl_, &transaction, kYixSelectTid | kYixSelectCid, &sync_);
    if (rc == YIX_DONE) rc = front.commit(hpyl_, &sync_);
    front.close(hpyl_);
    return rc;
  }
  static int request(yixShell& shell, unsigned char* tid, const std::string& data) {
    yixVelaMessage message;
    message.setVelaMsg(yixPlugInRequest, data.data(), static_cast<uint32_t>(data.size()),
                       "YIXRLPEERSVC");
    int rc = shell.createTID(tid, true);
    if (rc == 0) rc = shell.sendRequest(tid, &message);
    if (rc == 0) rc = shell.commit(tid);
    return rc;
  }
};

TEST_F(ResponseOfAVanishedTransaction, IsGivenBackAndThePlugInGoesOnWithTheNext) {
  // Jettisons reach the exception service only from a named connector.
  yixExcept::instance().setConnector("YIXRLCONN", "", false, nullptr);
  EchoServer far("YIXRLPEERSERVER");
  std::promise<std::string> sent;
  std::promise<void> recordGone;
  std::future<void> recordTaken = recordGone.get_future();
  library_.make = [&](yixExtSysConfig* config, yixShell* shell) {
    ScriptedPlugIn::Script script;
    script.atStart = [&](yixShell& s) {
      unsigned char tid[24] = {};
      note("first " + std::to_string(request(s, tid, "first")));
      sent.set_value(std::string(reinterpret_cast<const char*>(tid), sizeof tid));
      // Busy here, so the response waits deferred while its record goes.
      recordTaken.wait();
      unsigned char next[24] = {};
      note("second " + std::to_string(request(s, next, "second")));
    };
    script.onResponse = [this](yixShell& s, yixTransaction& t, yixVelaMessage& m) {
      unsigned char tid[24];
      std::memcpy(tid, t.getTID(), sizeof tid);
      note("response " + std::string(static_cast<const char*>(m.getData()), m.getSize()));
      s.commit(tid);
      s.complete(tid);
    };
    return new ScriptedPlugIn(config, shell, script);
  };
  startDispatcher("Synchronous", true, "1");
  const std::string tid = sent.get_future().get();
  // The dispatcher has recorded the response: the responder holds it.
  const bool answered = pollUntil([&] {
    const uint32_t status = storedStatus(tid);
    return status == yixXactResponse || status == yixXactReqResp;
  });
  const int took = answered ? takeRecord(tid) : -1;
  recordGone.set_value();
  ASSERT_TRUE(answered) << storedStatus(tid);
  ASSERT_EQ(YIX_DONE, took);

  ASSERT_TRUE(pollUntil([&] { return notes().size() >= 3; }))
      << testing::PrintToString(notes()) << testing::PrintToString(taken());
  const std::vector<std::string> expected = {"first 0", "second 0", "response re:second"};
  EXPECT_EQ(notes(), expected);
  const std::string warning = std::to_string(kWarning) +
                              " Shell/PlugIn P dropped the response event of TID " + tid +
                              ": its transaction is no longer in the work queue";
  EXPECT_TRUE(reportComes(warning)) << testing::PrintToString(taken());
  EXPECT_FALSE(reported(kPlugInStopped)) << testing::PrintToString(taken());
  // Given back and got again, the first response finds no transaction and
  // goes to the exception service.
  ASSERT_TRUE(pollUntil([&] { return element_->GetMsgsSuppressed() == 1; }));
  const std::vector<std::string> jettisoned = exceptionTexts(hpyl_, "YIXRLEMSQ");
  ASSERT_EQ(1u, jettisoned.size()) << testing::PrintToString(jettisoned);
  EXPECT_NE(std::string::npos, jettisoned[0].find("TID: " + tid)) << jettisoned[0];
  EXPECT_EQ(std::vector<std::string>({"first", "second"}), far.data());
}

}  // namespace
}  // namespace yix_test
