// The plug-in's exceptions, the failed transactions and the plug-in's own
// TIDs inside a real dispatcher: codes the plug-in's message table
// describes jettison, roll back or report a transaction, the plug-in's
// answer to a transaction the messaging core failed decides its stored
// messages' fate, and a new inbound transaction moves to the TID the
// plug-in gives it.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "synchronizer/tests/synchronizer_fixture.h"
#include "workqueue/tests/storage_call_counts.h"
#include "workqueue/tests/storage_peek_hook.h"
#include "yixerf/yixerf.h"
#include "yixfw320/yix_except.h"
#include "yixfw320/yix_storage.h"

namespace yix_test {
namespace {

constexpr uint32_t kJettisonCode = 0xA0000201;
constexpr uint32_t kRollbackCode = 0xA0000202;
constexpr uint32_t kReportCode = 0xA0000203;
constexpr unsigned long kInProgress = 0x8000005a;
constexpr unsigned long kDismissalFailed = 0x8000005d;
constexpr unsigned long kNotNow = 0x80000057;
constexpr unsigned long kTidNotStored = 0x8000005f;

const yixXcptDesc kDescriptions[] = {
    {kJettisonCode, {0x40, 0x40, 0x40, 0x40, 0x40}, "Jettisoned %1."},
    {kRollbackCode, {0x100, 0x100, 0x100, 0x100, 0x100}, "Rolled back %1."},
    {kReportCode, {0x04, 0x04, 0x04, 0x04, 0x04}, "Noted %1."},
    {YIX_END_OF_TABLE,
     {YIX_END_OF_TABLE, YIX_END_OF_TABLE, YIX_END_OF_TABLE, YIX_END_OF_TABLE, YIX_END_OF_TABLE},
     nullptr},
};

class ShellExceptionTest : public PlugInSynchronizerTest {
 protected:
  void SetUp() override {
    PlugInSynchronizerTest::SetUp();
    yixExcept::instance().setConnector("SyncTest", "", false, kDescriptions);
  }
  void TearDown() override {
    PlugInSynchronizerTest::TearDown();
    yixExcept::instance().setConnector(nullptr, nullptr, false, nullptr);
  }
  void run(ScriptedPlugIn::Script script, const char* mode = "Synchronous", bool withClient = false,
           const char* workQueues = nullptr) {
    library_.make = [this, script](yixExtSysConfig* config, yixShell* shell) {
      made_ = true;
      return new ScriptedPlugIn(config, shell, script);
    };
    startDispatcher(mode, withClient, workQueues);
  }
  bool plugInMade() {
    return pollUntil([this] { return made_.load(); });
  }
  static std::string hex(unsigned long code) {
    char text[16];
    std::snprintf(text, sizeof text, "%lx", code);
    return text;
  }
  // A second complete of a transaction: refused as a TID no longer stored,
  // or, where the record stays as COMPLETE until the dispatcher removes it
  // (Interlocked and Asynchronous), as not now.
  static std::string completeAgain(yixShell& shell, const unsigned char* tid, const char* mode) {
    unsigned char copy[24];
    std::memcpy(copy, tid, sizeof copy);
    const int rc = shell.complete(copy);
    const unsigned long code = shell.getStatus();
    const bool recordMayStay =
        std::string(mode) == "Interlocked" || std::string(mode) == "Asynchronous";
    const bool refused = rc == -1 && (code == kTidNotStored || (recordMayStay && code == kNotNow));
    return refused ? "again refused" : "again " + std::to_string(rc) + " " + hex(code);
  }
  static std::string dataOf(yixVelaMessage& message) {
    return std::string(static_cast<const char*>(message.getData()), message.getSize());
  }

  // A new outbound transaction (its TID into tid and tid_) with a request
  // of data to service, sent; the plug-in notes the outcome.
  void sendNewRequest(yixShell& shell, unsigned char tid[24], const std::string& data,
                      const char* service) {
    shell.createTID(tid, false);
    yixVelaMessage request;
    request.setVelaMsg(yixPlugInRequest, data.data(), static_cast<uint32_t>(data.size()), service);
    note("sendRequest " + std::to_string(shell.sendRequest(tid, &request)));
    std::memcpy(tid_, tid, sizeof tid_);
    sent_ = true;
  }
  // A plug-in that notes each request, waits until paused_ is set, notes
  // "sending", and notes what its jettison of the request returns.
  ScriptedPlugIn::Script jettisonOncePaused(
      std::function<int(yixShell&, unsigned char*)> jettison) {
    ScriptedPlugIn::Script script;
    script.onRequest = [this, jettison](yixShell& shell, yixTransaction& transaction,
                                        yixVelaMessage&) {
      unsigned char tid[24];
      std::memcpy(tid, transaction.getTID(), sizeof tid);
      note("request");
      if (!pollUntil([this] { return paused_.load(); })) return;
      note("sending");
      note("jettison " + std::to_string(jettison(shell, tid)));
    };
    return script;
  }
  // The request "bad" taken by the plug-in, then its server SP paused: the
  // importer holds back the jettison the plug-in sends next.
  void sendWithTheServerPaused() {
    send("bad");
    ASSERT_TRUE(pollUntil([this] { return notes().size() == 1; }));
    yixServerConfig* server = nullptr;
    ASSERT_TRUE(config_->getServerConfig("SP", &server));
    post(53, "SP");
    ASSERT_TRUE(pollUntil([&] { return server->GetState() == yixStateSuspend; }));
    paused_ = true;
  }
  // A control event of the kind for the named component or synchronizer.
  void post(int kind, const char* name) {
    auto* event = new yixNameEvent;
    event->type = kind;
    event->name = name;
    ASSERT_EQ(0, dispatcher_->event(event, false));
  }
  // A request of "ask" to the peer's service, sent and committed.
  void askPeer(yixShell& shell) {
    unsigned char tid[24] = {};
    sendNewRequest(shell, tid, "ask", "YIXRLPEERSVC");
    note("commit " + std::to_string(shell.commit(tid)));
  }
  // Whether the work queue holds the transaction of tid_, as another
  // connection sees it.
  bool transactionStored() {
    yixStorage front(dispatcher_->descriptor());
    if (front.open(hpyl_) != 0) return false;
    yixTransaction stored(tid_);
    const bool found = front.peek_first(hpyl_, &stored, kYixSelectTid | kYixSelectCid) == 0;
    front.close(hpyl_);
    return found;
  }
  // Whether the work queue holds the plug-in's request of tid_.
  bool requestStored() {
    yixStorage front(dispatcher_->descriptor());
    if (front.open(hpyl_) != 0) return false;
    yixVelaMessage stored;
    stored.setTID(tid_);
    stored.setCID(yixPlugInRequest);
    const bool found = front.peek_first(hpyl_, &stored, kYixSelectTid | kYixSelectCid) == 0;
    front.close(hpyl_);
    return found;
  }

  std::atomic<bool> paused_{false};
  std::atomic<bool> made_{false};
  uint8_t tid_[24] = {};
  std::atomic<bool> sent_{false};
};

// Tests run in each of the modes that hand work over.
class ByMode : public ShellExceptionTest, public ::testing::WithParamInterface<const char*> {};

std::string modeName(const testing::TestParamInfo<const char*>& info) { return info.param; }

TEST_F(ShellExceptionTest, CodesTheTableDoesNotDescribeAreRefusedAndAReportChangesNothing) {
  struct Case {
    unsigned long code;
    int result;
    unsigned long error;
  };
  const Case cases[] = {
      {0x80000101, -1, kBadArgument},  // not a plug-in's code
      {0xA0000999, -1, kBadArgument},  // not in the table
      {kReportCode, 0, kInProgress},
  };
  ScriptedPlugIn::Script script;
  script.onRequest = [&](yixShell& shell, yixTransaction& transaction, yixVelaMessage& message) {
    unsigned char tid[24];
    std::memcpy(tid, transaction.getTID(), sizeof tid);
    for (const Case& c : cases) {
      const int rc = shell.exception(tid, false, c.code, "T", nullptr, nullptr, nullptr);
      note(hex(c.code) + " " + std::to_string(rc) + " " + hex(shell.getStatus()) + " " +
           std::to_string(transaction.getStatus()));
    }
    note("echo " + std::to_string(echoRequest(shell, transaction, message)));
  };
  run(script);
  ASSERT_TRUE(plugInMade());
  testing::internal::CaptureStdout();
  send("e1");
  const std::string answered = answer();
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(answered, "re:e1");
  // The plug-in notes its echo after the answer went.
  ASSERT_TRUE(pollUntil([&] { return notes().size() == std::size(cases) + 1; }));
  std::vector<std::string> expected;
  for (const Case& c : cases)
    expected.push_back(hex(c.code) + " " + std::to_string(c.result) + " " + hex(c.error) + " " +
                       std::to_string(yixXactRequest));
  expected.push_back("echo 0");
  EXPECT_EQ(notes(), expected);
  // Only the described code was reported, with its insert; the refused
  // codes reported nothing.
  EXPECT_EQ(printed, "Noted T.\n");
}

TEST_F(ShellExceptionTest, AJettisonTakesTheRequestOutOfProcessingAndTheNextIsAnswered) {
  ScriptedPlugIn::Script script;
  script.onRequest = [&](yixShell& shell, yixTransaction& transaction, yixVelaMessage& message) {
    unsigned char tid[24];
    std::memcpy(tid, transaction.getTID(), sizeof tid);
    if (dataOf(message) == "bad") {
      const int rc = shell.exception(tid, false, kJettisonCode, "bad", nullptr, nullptr, nullptr);
      note("jettison " + std::to_string(rc) + " " + hex(shell.getStatus()) + " " +
           std::to_string(transaction.getStatus()));
      note("complete " + std::to_string(shell.complete(tid)));
      return;
    }
    note("echo " + std::to_string(echoRequest(shell, transaction, message)));
  };
  run(script);
  ASSERT_TRUE(plugInMade());
  send("bad");
  send("good");
  EXPECT_EQ(answer(), "re:good");
  ASSERT_TRUE(pollUntil([this] { return notes().size() == 3; }));
  const std::vector<std::string> expected = {
      "jettison 0 " + hex(kDismissalFailed) + " " + std::to_string(yixXactCommit), "complete 0",
      "echo 0"};
  EXPECT_EQ(notes(), expected);
  EXPECT_TRUE(pollUntil([this] { return element_->GetMsgsSuppressed() == 1; }))
      << element_->GetMsgsSuppressed();
}

// The owner builds a jettison's report on its own thread. Here it does so
// only after the synchronizer stopped waiting for it and the plug-in's
// texts were gone: the report still has them.
TEST_F(ShellExceptionTest, AJettisonReportBuiltAfterThePlugInsTextsWentStillHasThem) {
  run(jettisonOncePaused([](yixShell& shell, unsigned char* tid) {
    auto text = std::make_unique<std::string>("gone soon");
    const int rc =
        shell.exception(tid, false, kJettisonCode, text->c_str(), nullptr, nullptr, nullptr);
    text->assign(text->size(), 'x');
    return rc;
  }));
  ASSERT_TRUE(plugInMade());
  testing::internal::CaptureStdout();
  sendWithTheServerPaused();
  ASSERT_TRUE(pollUntil([this] { return notes().size() == 2; }));
  // Ended on request itself, the synchronizer waits no more, and the
  // plug-in drops its text.
  yixSynchronizer* plugIn = element_->getSynchronizer();
  ASSERT_NE(plugIn, nullptr);
  ASSERT_EQ(0, plugIn->end(true));
  ASSERT_TRUE(pollUntil([this] { return notes().size() == 3; }));
  // The stop lifts the server's pause itself; a dispatcher still running
  // takes the continue too, one already ending refuses it.
  auto* resume = new yixNameEvent;
  resume->type = 57;
  resume->name = "SP";
  if (dispatcher_->event(resume, false) != 0) delete resume;
  EXPECT_TRUE(dispatcher_->waitForEnd(30000));
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("Jettisoned gone soon."), std::string::npos) << printed;
}

// The control tool's stop of the plug-in alone, like the dispatcher's own
// stop, lets it finish what it handed over: the jettison its paused owner
// holds back is answered once the owner goes on, and nothing is forced.
TEST_F(ShellExceptionTest, APlugInStoppedOnItsOwnStillTakesTheReplyToWhatItHandedOver) {
  run(jettisonOncePaused([](yixShell& shell, unsigned char* tid) {
    return shell.exception(tid, false, kJettisonCode, "late", nullptr, nullptr, nullptr);
  }));
  ASSERT_TRUE(plugInMade());
  testing::internal::CaptureStdout();
  sendWithTheServerPaused();
  // The stop, then the continue: the dispatcher takes them in that order.
  post(51, "P");
  post(57, "SP");
  const bool answered = pollUntil([this] { return notes().size() == 3; });
  // The last plug-in gone, the dispatcher ends by itself, in order.
  EXPECT_TRUE(dispatcher_->waitForEnd(30000));
  const std::string printed = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(answered);
  EXPECT_EQ(notes()[2], "jettison 0");
  EXPECT_NE(printed.find("Jettisoned late."), std::string::npos) << printed;
  EXPECT_FALSE(reported(0x8000003F)) << testing::PrintToString(taken());
  EXPECT_FALSE(reported(0x8000004F)) << testing::PrintToString(taken());
}

// A stop of the whole dispatcher lets the plug-in finish what it hands
// over: the commit of an answer made after the stop still takes its
// owner's reply and the answer goes out, while no new transaction starts;
// the plug-in's next dispatch aborts and the dispatcher ends within its
// stop budget.
TEST_F(ShellExceptionTest, AnOrderlyStopFinishesTheAnswerInFlightAndAbortsTheNextDispatch) {
  std::atomic<bool> stopAsked{false};
  ScriptedPlugIn::Script script;
  script.onRequest = [&](yixShell& shell, yixTransaction& transaction, yixVelaMessage& message) {
    note("request");
    if (!pollUntil([&] { return stopAsked.load(); })) return;
    unsigned char tid[24] = {};
    note("createTID " + std::to_string(shell.createTID(tid, false)));
    note("echo " + std::to_string(echoRequest(shell, transaction, message)));
  };
  run(script);
  ASSERT_TRUE(plugInMade());
  send("last");
  ASSERT_TRUE(pollUntil([this] { return notes().size() == 1; }));
  ASSERT_EQ(0, dispatcher_->end(true));
  ASSERT_TRUE(
      pollUntil([this] { return dispatcher_->runState() == yixDispatcher::kShuttingDown; }));
  stopAsked = true;
  EXPECT_EQ(answer(), "re:last");
  EXPECT_TRUE(dispatcher_->waitForEnd(30000));
  EXPECT_EQ(notes(), (std::vector<std::string>{"request", "createTID -3", "echo 0"}));
  EXPECT_FALSE(reported(0x8000004F));
}

// The Asynchronous mode stores the plug-in's request at once; its jettison
// goes through the commit's delivery, whose owner reports the plug-in's
// code with the plug-in's texts.
TEST_F(ShellExceptionTest,
       AStoredRequestJettisonedThroughTheDeliveryIsReportedWithThePlugInsTexts) {
  ScriptedPlugIn::Script script;
  script.atStart = [&](yixShell& shell) {
    unsigned char tid[24] = {};
    sendNewRequest(shell, tid, "never", "YIXRLPEERSVC");
    auto text = std::make_unique<std::string>("stored one");
    const int rc =
        shell.exception(tid, false, kJettisonCode, text->c_str(), nullptr, nullptr, nullptr);
    text->assign(text->size(), 'x');
    text.reset();
    note("jettison " + std::to_string(rc));
  };
  testing::internal::CaptureStdout();
  run(script, "Asynchronous", true);
  yixClientConfig* client = nullptr;
  const bool ran = pollUntil([this] { return notes().size() == 2; }) &&
                   config_->getClientConfig("CP", &client) && client;
  // The client reports on its own thread, then counts the message.
  const bool counted = ran && pollUntil([&] { return client->GetMsgsSuppressed() == 1; });
  const std::string printed = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(ran) << testing::PrintToString(notes());
  EXPECT_TRUE(counted);
  EXPECT_TRUE(pollUntil([this] { return sent_ && !requestStored(); }));
  const std::vector<std::string> expected = {"sendRequest 0", "jettison 0"};
  EXPECT_EQ(notes(), expected);
  EXPECT_NE(printed.find("Jettisoned stored one."), std::string::npos) << printed;
}

// In both modes that hand work over: the Asynchronous mode's work queue
// holds the request, and the rollback queues it again itself; the
// Synchronous mode's importer holds it, gets it again and hands it over
// anew.
class RolledBackRequest : public ByMode {};

TEST_P(RolledBackRequest, ComesBackUnderItsTidWithItsBackoutCountRaised) {
  auto first = std::make_shared<std::string>();
  ScriptedPlugIn::Script script;
  script.onRequest = [&, first](yixShell& shell, yixTransaction& transaction,
                                yixVelaMessage& message) {
    unsigned char tid[24];
    std::memcpy(tid, transaction.getTID(), sizeof tid);
    const std::string id(reinterpret_cast<char*>(tid), sizeof tid);
    note("backout " + std::to_string(message.getBackOutCount()) + " " + dataOf(message));
    if (message.getBackOutCount() == 0) {
      *first = id;
      const int rc = shell.exception(tid, false, kRollbackCode, "once", nullptr, nullptr, nullptr);
      note("rollback " + std::to_string(rc) + " " + hex(shell.getStatus()) + " " +
           std::to_string(transaction.getStatus()));
      return;
    }
    note(std::string(id == *first ? "same" : "other") + " tid " +
         std::to_string(transaction.getStatus()));
    note("echo " + std::to_string(echoRequest(shell, transaction, message)));
  };
  run(script, GetParam());
  ASSERT_TRUE(plugInMade());
  send("again");
  EXPECT_EQ(answer(), "re:again");
  ASSERT_TRUE(pollUntil([this] { return notes().size() == 5; })) << testing::PrintToString(notes());
  const std::string request = std::to_string(yixXactRequest);
  const std::vector<std::string> expected = {"backout 0 again",
                                             "rollback 0 " + hex(kDismissalFailed) + " " + request,
                                             "backout 1 again", "same tid " + request, "echo 0"};
  EXPECT_EQ(notes(), expected);
}

INSTANTIATE_TEST_SUITE_P(Modes, RolledBackRequest, ::testing::Values("Asynchronous", "Synchronous"),
                         modeName);

// The Synchronous mode's importer holds the request while a response kept in
// memory is rolled back: the request is done with (COMMIT), the importer's
// get is committed, and after the plug-in's complete the next request is
// received.
TEST_F(ShellExceptionTest, ARolledBackResponseLeavesTheImporterFreeForTheNextRequest) {
  ScriptedPlugIn::Script script;
  script.onRequest = [&](yixShell& shell, yixTransaction& transaction, yixVelaMessage& message) {
    unsigned char tid[24];
    std::memcpy(tid, transaction.getTID(), sizeof tid);
    if (dataOf(message) != "first") {
      note("echo " + std::to_string(echoRequest(shell, transaction, message)));
      return;
    }
    if (message.getBackOutCount() == 0) {
      // Rolled back, the request comes again; a response sent meanwhile
      // is what the transaction then holds.
      note("request " + std::to_string(shell.exception(tid, false, kRollbackCode, "r", nullptr,
                                                       nullptr, nullptr)));
      yixVelaMessage response;
      response.setVelaMsg(yixPlugInResponse, "stale", 5, nullptr);
      note("sendResponse " + std::to_string(shell.sendResponse(tid, &response)));
      return;
    }
    const int rc = shell.exception(tid, false, kRollbackCode, "r", nullptr, nullptr, nullptr);
    note("response " + std::to_string(rc) + " " + std::to_string(transaction.getStatus()));
    note("complete " + std::to_string(shell.complete(tid)));
  };
  run(script, "Synchronous");
  ASSERT_TRUE(plugInMade());
  send("first");
  ASSERT_TRUE(pollUntil([this] { return notes().size() == 4; })) << testing::PrintToString(notes());
  send("next");
  EXPECT_EQ(answer(), "re:next");
  ASSERT_TRUE(pollUntil([this] { return notes().size() == 5; })) << testing::PrintToString(notes());
  const std::vector<std::string> expected = {"request 0", "sendResponse 0",
                                             "response 0 " + std::to_string(yixXactCommit),
                                             "complete 0", "echo 0"};
  EXPECT_EQ(notes(), expected);
}

// A transaction completed once is not completed again, in every mode: the
// second complete is refused as a TID no longer stored, or, while the
// dispatcher has yet to remove a record kept as COMPLETE, as not now; never
// a success or a work-queue failure.
class CompletedTwice : public ShellExceptionTest,
                       public ::testing::WithParamInterface<const char*> {};

TEST_P(CompletedTwice, TheSecondCompleteIsRefused) {
  ScriptedPlugIn::Script script;
  script.onRequest = [&](yixShell& shell, yixTransaction& transaction, yixVelaMessage& message) {
    note("echo " + std::to_string(echoRequest(shell, transaction, message)));
    note(completeAgain(shell, transaction.getTID(), GetParam()));
  };
  run(script, GetParam());
  ASSERT_TRUE(plugInMade());
  send("once");
  EXPECT_EQ(answer(), "re:once");
  ASSERT_TRUE(pollUntil([this] { return notes().size() == 2; })) << testing::PrintToString(notes());
  EXPECT_EQ(notes(), (std::vector<std::string>{"echo 0", "again refused"}));
}

INSTANTIATE_TEST_SUITE_P(Modes, CompletedTwice,
                         ::testing::Values("Coupled", "Interlocked", "Synchronous", "Asynchronous"),
                         modeName);

// The same for the response of an outbound transaction: the stored one is
// queued again, the one the Synchronous mode's responder holds is got
// again and handed over anew.
class RolledBackResponse : public ByMode {};

TEST_P(RolledBackResponse, ComesBackUnderItsTidWithItsBackoutCountRaised) {
  EchoServer far("YIXRLPEERSERVER");
  auto first = std::make_shared<std::string>();
  ScriptedPlugIn::Script script;
  script.atStart = [&, first](yixShell& shell) {
    unsigned char tid[24] = {};
    shell.createTID(tid, false);
    *first = std::string(reinterpret_cast<char*>(tid), sizeof tid);
    yixVelaMessage request;
    request.setVelaMsg(yixPlugInRequest, "ask", 3, "YIXRLPEERSVC");
    const int sent = shell.sendRequest(tid, &request);
    note("request " + std::to_string(sent) + " " + std::to_string(shell.commit(tid)));
  };
  script.onResponse = [&, first](yixShell& shell, yixTransaction& transaction,
                                 yixVelaMessage& message) {
    unsigned char tid[24];
    std::memcpy(tid, transaction.getTID(), sizeof tid);
    const bool same = std::string(reinterpret_cast<char*>(tid), sizeof tid) == *first;
    note("backout " + std::to_string(message.getBackOutCount()) + " " + dataOf(message) + " " +
         (same ? "same tid " : "other tid ") + std::to_string(transaction.getStatus()));
    if (message.getBackOutCount() == 0) {
      const int rc = shell.exception(tid, false, kRollbackCode, "once", nullptr, nullptr, nullptr);
      note("rollback " + std::to_string(rc) + " " + hex(shell.getStatus()) + " " +
           std::to_string(transaction.getStatus()));
      return;
    }
    const int committed = shell.commit(tid);
    note("done " + std::to_string(committed) + " " + std::to_string(shell.complete(tid)));
  };
  run(script, GetParam(), true);
  ASSERT_TRUE(pollUntil([this] { return notes().size() == 5; })) << testing::PrintToString(notes());
  const std::string response = std::to_string(yixXactResponse);
  const std::vector<std::string> expected = {"request 0 0", "backout 0 re:ask same tid " + response,
                                             "rollback 0 " + hex(kDismissalFailed) + " " + response,
                                             "backout 1 re:ask same tid " + response, "done 0 0"};
  EXPECT_EQ(notes(), expected);
}

INSTANTIATE_TEST_SUITE_P(Modes, RolledBackResponse,
                         ::testing::Values("Asynchronous", "Synchronous"), modeName);

// In both modes that hand work over; the Synchronous mode's importer holds
// the request, and goes on under the plug-in's TID.
class OwnTid : public ByMode {};

TEST_P(OwnTid, ANewInboundTransactionMovesToThePlugInsOwnTid) {
  unsigned char own[24];
  std::memcpy(own, "PLUGIN-OWN-TID-000000001", sizeof own);
  auto first = std::make_shared<std::string>();
  ScriptedPlugIn::Script script;
  script.atStart = [&](yixShell& shell) {
    unsigned char tid[24];
    std::memcpy(tid, own, sizeof tid);
    const int rc = shell.setTID(tid);
    note("outside " + std::to_string(rc) + " " + hex(shell.getStatus()));
  };
  script.onCreateTID = [&, first](yixShell& shell, unsigned char* tid) {
    *first = std::string(reinterpret_cast<char*>(tid), 24);
    note("same " + std::to_string(shell.setTID(tid)));
    unsigned char zero[24] = {};
    const int rc = shell.setTID(zero);
    note("zero " + std::to_string(rc) + " " + hex(shell.getStatus()));
    unsigned char mine[24];
    std::memcpy(mine, own, sizeof mine);
    note("own " + std::to_string(shell.setTID(mine)));
  };
  script.onRequest = [&](yixShell& shell, yixTransaction& transaction, yixVelaMessage& message) {
    note("request " + std::string(reinterpret_cast<const char*>(transaction.getTID()), 24) + " " +
         dataOf(message));
    note("echo " + std::to_string(echoRequest(shell, transaction, message)));
  };
  run(script, GetParam());
  ASSERT_TRUE(plugInMade());
  send("mine");
  EXPECT_EQ(answer(), "re:mine");
  ASSERT_TRUE(pollUntil([this] { return notes().size() == 6; }));
  const std::vector<std::string> expected = {"outside -1 80000057",
                                             "same 0",
                                             "zero -1 80000059",
                                             "own 0",
                                             "request PLUGIN-OWN-TID-000000001 mine",
                                             "echo 0"};
  EXPECT_EQ(notes(), expected);
  // Nothing is left under the first TID.
  yixStorage front(dispatcher_->descriptor());
  ASSERT_EQ(0, front.open(hpyl_));
  yixTransaction left(reinterpret_cast<const uint8_t*>(first->data()));
  EXPECT_NE(0, front.peek_first(hpyl_, &left, kYixSelectTid | kYixSelectCid));
  front.close(hpyl_);
}

INSTANTIATE_TEST_SUITE_P(Modes, OwnTid, ::testing::Values("Asynchronous", "Synchronous"), modeName);

TEST_F(ShellExceptionTest, AJettisonOrRollbackIsRefusedWithoutWorkInProgress) {
  ScriptedPlugIn::Script script;
  script.atStart = [&](yixShell& shell) {
    unsigned char tid[24] = {};
    note("createTID " + std::to_string(shell.createTID(tid, false)));
    for (uint32_t code : {kJettisonCode, kRollbackCode}) {
      const int rc = shell.exception(tid, false, code, nullptr, nullptr, nullptr, nullptr);
      note(std::to_string(rc) + " " + hex(shell.getStatus()));
    }
  };
  run(script, "Asynchronous");
  ASSERT_TRUE(pollUntil([this] { return notes().size() == 3; }));
  const std::vector<std::string> expected = {"createTID 0", "-1 80000057", "-1 80000057"};
  EXPECT_EQ(notes(), expected);
}

// An outbound transaction that carries several datagrams, each committed
// as it is sent, in both modes that hand events over, over a work queue in
// memory and over a stored one.
struct CommitCase {
  const char* mode;
  const char* workQueues;
};

void PrintTo(const CommitCase& c, std::ostream* out) {
  *out << c.mode << (c.workQueues ? " stored" : " in memory");
}

class OutboundCommits : public ShellExceptionTest,
                        public ::testing::WithParamInterface<CommitCase> {};

TEST_P(OutboundCommits, EveryDatagramOfOneTransactionIsCommittedAndDelivered) {
  EchoServer far("YIXRLPEERSERVER");
  // Larger than one receive buffer of the work queue's storage queue.
  const std::vector<std::string> datagrams = {std::string(20000, '1'), std::string(20000, '2'),
                                              std::string(20000, '3')};
  ScriptedPlugIn::Script script;
  script.atStart = [&](yixShell& shell) {
    unsigned char tid[24] = {};
    note("createTID " + std::to_string(shell.createTID(tid, false)));
    char data[] = "list";
    note("setUserData " + std::to_string(shell.setUserData(tid, 4, data, false, 27)));
    for (const std::string& text : datagrams) {
      yixVelaMessage datagram;
      datagram.setVelaMsg(yixPlugInDatagram, text.data(), static_cast<uint32_t>(text.size()),
                          "YIXRLPEERSVC");
      const int sent = shell.sendRequest(tid, &datagram);
      const int committed = shell.commit(tid);
      note(text.substr(0, 1) + " " + std::to_string(sent) + " " + std::to_string(committed) + " " +
           hex(shell.getStatus()));
    }
    note("complete " + std::to_string(shell.complete(tid)));
  };
  run(script, GetParam().mode, true, GetParam().workQueues);
  ASSERT_TRUE(pollUntil([this] { return notes().size() == 6; })) << testing::PrintToString(notes());
  const std::vector<std::string> expected = {"createTID 0",
                                             "setUserData 0",
                                             "1 0 0 " + hex(kDismissalFailed),
                                             "2 0 0 " + hex(kDismissalFailed),
                                             "3 0 0 " + hex(kDismissalFailed),
                                             "complete 0"};
  EXPECT_EQ(notes(), expected);
  EXPECT_TRUE(pollUntil([&] { return far.data().size() == datagrams.size(); }))
      << far.data().size();
  EXPECT_TRUE(far.data() == datagrams);
}

TEST_P(OutboundCommits, ACommitWithoutMessagesOnlyKeepsTheUserData) {
  ScriptedPlugIn::Script script;
  script.atStart = [&](yixShell& shell) {
    unsigned char tid[24] = {};
    note("createTID " + std::to_string(shell.createTID(tid, false)));
    note("bare commit " + std::to_string(shell.commit(tid)));
    char data[] = "kept";
    note("setUserData " + std::to_string(shell.setUserData(tid, 4, data, true, 27)));
    note("commit " + std::to_string(shell.commit(tid)));
    char buffer[8] = {};
    unsigned int length = sizeof buffer;
    const int got = shell.getUserData(tid, &length, buffer, 27);
    note("getUserData " + std::to_string(got) + " " + std::string(buffer, length));
    note("complete " + std::to_string(shell.complete(tid)));
  };
  run(script, GetParam().mode, true, GetParam().workQueues);
  ASSERT_TRUE(pollUntil([this] { return notes().size() == 6; })) << testing::PrintToString(notes());
  const std::vector<std::string> expected = {"createTID 0", "bare commit 0",      "setUserData 0",
                                             "commit 0",    "getUserData 0 kept", "complete 0"};
  EXPECT_EQ(notes(), expected);
}

// Where the owner settles a sent datagram's status itself (Synchronous),
// the commit that hands the datagram over only looks at the transaction's
// record; where the commit settles it (Asynchronous), the record is put
// back once with its new status.
TEST_P(OutboundCommits, ACommitRewritesTheTransactionRecordOnlyWhenItSettlesItsStatus) {
  EchoServer far("YIXRLPEERSERVER");
  ScriptedPlugIn::Script script;
  script.atStart = [&](yixShell& shell) {
    unsigned char tid[24] = {};
    note("createTID " + std::to_string(shell.createTID(tid, false)));
    yixVelaMessage datagram;
    datagram.setVelaMsg(yixPlugInDatagram, "one", 3, "YIXRLPEERSVC");
    note("sendRequest " + std::to_string(shell.sendRequest(tid, &datagram)));
    const yix_test::StorageCalls before = yix_test::storageCalls();
    const int committed = shell.commit(tid);
    const yix_test::StorageCalls after = yix_test::storageCalls();
    note("commit " + std::to_string(committed) + " puts " +
         std::to_string(after.puts - before.puts) + " commits " +
         std::to_string(after.commits - before.commits));
    note("complete " + std::to_string(shell.complete(tid)));
  };
  run(script, GetParam().mode, true, GetParam().workQueues);
  ASSERT_TRUE(pollUntil([this] { return notes().size() == 4; })) << testing::PrintToString(notes());
  const bool settles = GetParam().workQueues && std::string(GetParam().mode) == "Asynchronous";
  // The plug-in's thread commits only a unit that holds something: a look
  // at a stored record leaves none (a work queue in memory always commits).
  const bool commits = settles || !GetParam().workQueues;
  const std::vector<std::string> expected = {
      "createTID 0", "sendRequest 0",
      std::string("commit 0 puts ") + (settles ? "1" : "0") + " commits " + (commits ? "1" : "0"),
      "complete 0"};
  EXPECT_EQ(notes(), expected);
  EXPECT_TRUE(pollUntil([&] { return far.data().size() == 1; })) << far.data().size();
}

// A plug-in that completes a transaction right after its commit lets the
// Synchronous mode's owner remove it in the unit that sends its datagram:
// the plug-in's thread then neither takes the record nor commits again.
// Elsewhere the commit is as before and the complete does the rest. Either
// way the transaction is gone and its datagram delivered.
TEST_P(OutboundCommits, ACommitThatCompletesRemovesTheTransactionWithItsDatagram) {
  EchoServer far("YIXRLPEERSERVER");
  struct Cost {
    int gets = 0;
    int commits = 0;
  };
  Cost apart;
  Cost together;
  ScriptedPlugIn::Script script;
  script.atStart = [&](yixShell& shell) {
    const auto send = [&](unsigned char* tid, const char* text) {
      yixVelaMessage datagram;
      datagram.setVelaMsg(yixPlugInDatagram, text, 3, "YIXRLPEERSVC");
      return shell.sendRequest(tid, &datagram);
    };
    const auto since = [](const StorageCalls& before) {
      const StorageCalls after = storageCalls();
      return Cost{after.gets - before.gets, after.commits - before.commits};
    };
    unsigned char apartTid[24] = {};
    unsigned char togetherTid[24] = {};
    note("createTID " + std::to_string(shell.createTID(apartTid, false)) + " " +
         std::to_string(shell.createTID(togetherTid, false)));
    note("send " + std::to_string(send(apartTid, "one")) + " " +
         std::to_string(send(togetherTid, "two")));
    StorageCalls before = storageCalls();
    const int committed = shell.commit(apartTid);
    const int completed = shell.complete(apartTid);
    apart = since(before);
    note("apart " + std::to_string(committed) + " " + std::to_string(completed));
    before = storageCalls();
    bool done = false;
    const int both = shell.commitCompleting(togetherTid, yixFlush::Wait, &done);
    const int rest = done ? 0 : shell.complete(togetherTid);
    together = since(before);
    note("together " + std::to_string(both) + " " + std::to_string(rest) + " " +
         (done ? "completed with the commit" : "completed after it"));
    for (unsigned char* tid : {apartTid, togetherTid})
      note(completeAgain(shell, tid, GetParam().mode));
  };
  run(script, GetParam().mode, true, GetParam().workQueues);
  ASSERT_TRUE(pollUntil([this] { return notes().size() == 6; })) << testing::PrintToString(notes());
  const bool synchronous = std::string(GetParam().mode) == "Synchronous";
  const std::vector<std::string> expected = {
      "createTID 0 0",
      "send 0 0",
      "apart 0 0",
      std::string("together 0 0 ") +
          (synchronous ? "completed with the commit" : "completed after it"),
      "again refused",
      "again refused"};
  EXPECT_EQ(notes(), expected);
  if (synchronous) {
    // The complete's own unit and, where records are stored, its take.
    EXPECT_EQ(together.commits, apart.commits - 1);
    EXPECT_LT(together.gets, apart.gets + (GetParam().workQueues ? 0 : 1));
  } else {
    EXPECT_EQ(together.commits, apart.commits);
    EXPECT_EQ(together.gets, apart.gets);
  }
  EXPECT_TRUE(pollUntil([&] { return far.data().size() == 2; })) << far.data().size();
}

// A transaction that lists data of the plug-in's stays for the complete,
// which takes that data too; the owner's unit removes nothing.
TEST_P(OutboundCommits, ACommitThatCompletesLeavesATransactionWithUserDataToTheComplete) {
  EchoServer far("YIXRLPEERSERVER");
  ScriptedPlugIn::Script script;
  script.atStart = [&](yixShell& shell) {
    unsigned char tid[24] = {};
    note("createTID " + std::to_string(shell.createTID(tid, false)));
    char data[] = "list";
    note("setUserData " + std::to_string(shell.setUserData(tid, 4, data, false, 27)));
    yixVelaMessage datagram;
    datagram.setVelaMsg(yixPlugInDatagram, "one", 3, "YIXRLPEERSVC");
    note("send " + std::to_string(shell.sendRequest(tid, &datagram)));
    bool done = true;
    const int committed = shell.commitCompleting(tid, yixFlush::Wait, &done);
    note("commit " + std::to_string(committed) + (done ? " completed" : " not completed"));
    const auto getUserData = [&] {
      char buffer[8] = {};
      unsigned int length = sizeof buffer;
      note("getUserData " + std::to_string(shell.getUserData(tid, &length, buffer, 27)));
    };
    getUserData();
    std::memcpy(tid_, tid, sizeof tid_);
    note("complete " + std::to_string(shell.complete(tid)));
    getUserData();
  };
  run(script, GetParam().mode, true, GetParam().workQueues);
  ASSERT_TRUE(pollUntil([this] { return notes().size() == 7; })) << testing::PrintToString(notes());
  std::vector<std::string> seen = notes();
  // The Asynchronous mode's dispatcher purges the completed transaction
  // later, its data with it: a look right after the complete may come
  // before or after the purge.
  const bool synchronous = std::string(GetParam().mode) == "Synchronous";
  if (!synchronous && seen.back() == "getUserData 0") seen.back() = "getUserData -1";
  const std::vector<std::string> expected = {
      "createTID 0",   "setUserData 0", "send 0",        "commit 0 not completed",
      "getUserData 0", "complete 0",    "getUserData -1"};
  EXPECT_EQ(seen, expected);
  EXPECT_TRUE(pollUntil([&] { return far.data().size() == 1; })) << far.data().size();
  EXPECT_TRUE(pollUntil([this] { return !transactionStored(); }));
}

// The commit of a taken response writes the transaction's record again only
// where it is still in RESPONSE (Asynchronous): the Synchronous mode's
// responder settled it as it committed the response it took, so nothing is
// put and no flush waited for; the transaction completes all the same.
TEST_P(OutboundCommits, ATakenResponsesCommitRewritesTheRecordOnlyWhereItIsStillInResponse) {
  EchoServer far("YIXRLPEERSERVER");
  ScriptedPlugIn::Script script;
  script.atStart = [&](yixShell& shell) { askPeer(shell); };
  script.onResponse = [&](yixShell& shell, yixTransaction& transaction, yixVelaMessage& message) {
    unsigned char tid[24];
    std::memcpy(tid, transaction.getTID(), sizeof tid);
    const StorageCalls before = storageCalls();
    const int committed = shell.commit(tid);
    const StorageCalls after = storageCalls();
    note(dataOf(message) + " commit " + std::to_string(committed) + " puts " +
         std::to_string(after.puts - before.puts) + " commits " +
         std::to_string(after.commits - before.commits));
    note("complete " + std::to_string(shell.complete(tid)));
  };
  run(script, GetParam().mode, true, GetParam().workQueues);
  ASSERT_TRUE(pollUntil([this] { return notes().size() == 4; })) << testing::PrintToString(notes());
  // Puts are counted where the work queue is a storage queue. Only a unit
  // that holds something is committed on the plug-in's thread (a work queue
  // in memory always commits).
  const bool rewritten = std::string(GetParam().mode) == "Asynchronous" && GetParam().workQueues;
  const bool commits = rewritten || !GetParam().workQueues;
  const std::vector<std::string> expected = {"sendRequest 0", "commit 0",
                                             std::string("re:ask commit 0 puts ") +
                                                 (rewritten ? "1" : "0") + " commits " +
                                                 (commits ? "1" : "0"),
                                             "complete 0"};
  EXPECT_EQ(notes(), expected);
  EXPECT_TRUE(pollUntil([this] { return !transactionStored(); }));
}

// A plug-in that completes an outbound transaction right after the commit
// of its taken response lets the Synchronous mode's responder remove it in
// the unit that takes the response: the plug-in's thread then neither
// takes the record nor commits again. Elsewhere the commit is as before and
// the complete does the rest. Either way the transaction is gone.
TEST_P(OutboundCommits, ACommitThatCompletesRemovesTheTransactionWithItsTakenResponse) {
  EchoServer far("YIXRLPEERSERVER");
  struct Cost {
    int gets = 0;
    int commits = 0;
  };
  std::vector<Cost> costs;
  ScriptedPlugIn::Script script;
  script.atStart = [&](yixShell& shell) {
    askPeer(shell);
    askPeer(shell);
  };
  script.onResponse = [&](yixShell& shell, yixTransaction& transaction, yixVelaMessage&) {
    unsigned char tid[24];
    std::memcpy(tid, transaction.getTID(), sizeof tid);
    // The first response is committed and completed apart, the second together.
    const bool together = !costs.empty();
    const StorageCalls before = storageCalls();
    bool done = false;
    const int committed =
        together ? shell.commitCompleting(tid, yixFlush::Wait, &done) : shell.commit(tid);
    const int completed = done ? 0 : shell.complete(tid);
    const StorageCalls after = storageCalls();
    costs.push_back({after.gets - before.gets, after.commits - before.commits});
    note(std::string(together ? "together " : "apart ") + std::to_string(committed) + " " +
         std::to_string(completed) + (done ? " completed with the commit" : ""));
    note(completeAgain(shell, tid, GetParam().mode));
  };
  run(script, GetParam().mode, true, GetParam().workQueues);
  ASSERT_TRUE(pollUntil([this] { return notes().size() == 8; })) << testing::PrintToString(notes());
  const bool synchronous = std::string(GetParam().mode) == "Synchronous";
  const std::vector<std::string> expected = {
      "sendRequest 0",
      "commit 0",
      "sendRequest 0",
      "commit 0",
      "apart 0 0",
      "again refused",
      std::string("together 0 0") + (synchronous ? " completed with the commit" : ""),
      "again refused"};
  EXPECT_EQ(notes(), expected);
  ASSERT_EQ(costs.size(), 2u);
  const Cost& apart = costs[0];
  const Cost& together = costs[1];
  if (synchronous) {
    // The complete's own unit and, where records are stored, its take; a
    // stored work queue's commit then leaves the plug-in's thread nothing.
    EXPECT_EQ(together.commits, apart.commits - 1);
    if (GetParam().workQueues) {
      EXPECT_EQ(together.commits, 0);
    }
    EXPECT_LT(together.gets, apart.gets + (GetParam().workQueues ? 0 : 1));
  } else {
    EXPECT_EQ(together.commits, apart.commits);
    EXPECT_EQ(together.gets, apart.gets);
  }
  EXPECT_TRUE(pollUntil([this] { return !transactionStored(); }));
}

// Records of ids the transaction lists already are replaced where they
// stand; a new id joins the list; an empty record stays an empty record.
TEST_P(OutboundCommits, UserDataIsReplacedUnderItsIdAndNewIdsJoinTheTransaction) {
  ScriptedPlugIn::Script script;
  script.atStart = [&](yixShell& shell) {
    unsigned char tid[24] = {};
    note("createTID " + std::to_string(shell.createTID(tid, false)));
    struct Step {
      unsigned long id;
      std::string data;
    };
    const Step steps[] = {{27, "first"}, {27, "second"}, {28, "other"}, {27, "third"}, {28, ""}};
    for (const Step& step : steps) {
      std::string data = step.data;
      if (shell.setUserData(tid, static_cast<unsigned int>(data.size()), data.data(), false,
                            step.id) != 0)
        note("setUserData " + std::to_string(step.id) + " failed " + hex(shell.getStatus()));
    }
    for (unsigned long id : {27ul, 28ul, 29ul}) {
      char buffer[16] = {};
      unsigned int length = sizeof buffer;
      const int got = shell.getUserData(tid, &length, buffer, id);
      note(std::to_string(id) + " " + std::to_string(got) + " " +
           (got == 0 ? std::string(buffer, length) : std::string()));
    }
    note("complete " + std::to_string(shell.complete(tid)));
  };
  run(script, GetParam().mode, true, GetParam().workQueues);
  ASSERT_TRUE(pollUntil([this] { return notes().size() == 5; })) << testing::PrintToString(notes());
  const std::vector<std::string> expected = {"createTID 0", "27 0 third", "28 0 ", "29 -1 ",
                                             "complete 0"};
  EXPECT_EQ(notes(), expected);
}

// The purge of a completed transaction, on another connection, may take its
// records between the shell's look at the transaction and its look at the
// record: the data is then not stored, and the plug-in goes on.
TEST_P(OutboundCommits, UserDataPurgedWhileItIsReadIsNotStoredAndThePlugInGoesOn) {
  ScriptedPlugIn::Script script;
  script.atStart = [&](yixShell& shell) {
    unsigned char tid[24] = {};
    note("createTID " + std::to_string(shell.createTID(tid, false)));
    char data[] = "kept";
    note("setUserData " + std::to_string(shell.setUserData(tid, 4, data, false, 27)));
    beforePlugInDataPeek([&] {
      HPYL own = connectClient("YIXRLPEERCLIENT");
      yixStorage purge(dispatcher_->descriptor());
      const int opened = purge.open(own);
      PYLSYNC sync = localSync();
      yixTransaction transaction(tid);
      yixPlugInData record(tid, 27);
      const int taken = purge.read(false, own, &transaction, kYixSelectTid | kYixSelectCid, &sync);
      const int dropped = purge.read(false, own, &record, kYixSelectTid | kYixSelectCid, &sync);
      note("purged " + std::to_string(opened) + " " + std::to_string(taken) + " " +
           std::to_string(dropped) + " " + std::to_string(purge.commit(own, &sync)));
      purge.close(own);
      pylTerminate(&own);
    });
    char buffer[8] = {};
    unsigned int length = sizeof buffer;
    const int got = shell.getUserData(tid, &length, buffer, 27);
    note("getUserData " + std::to_string(got) + " " + hex(shell.getStatus()));
    unsigned char next[24] = {};
    note("next createTID " + std::to_string(shell.createTID(next, false)));
  };
  run(script, GetParam().mode, true, GetParam().workQueues);
  ASSERT_TRUE(pollUntil([this] { return notes().size() == 5; })) << testing::PrintToString(notes());
  const std::vector<std::string> expected = {"createTID 0", "setUserData 0", "purged 0 0 0 0",
                                             "getUserData -1 " + hex(0x8000005f),
                                             "next createTID 0"};
  EXPECT_EQ(notes(), expected);
}

// A new transaction is stored when the shell next works on the work queue.
// Where the request waits in memory for the commit (Synchronous), the
// record is stored once, as it was made, and the commit stores what
// follows; where the request is written at once (Asynchronous), the
// creation is committed first, then the request with its status.
TEST_P(OutboundCommits, ACreatedTransactionIsStoredBeforeTheFirstRequestSentOnIt) {
  EchoServer far("YIXRLPEERSERVER");
  ScriptedPlugIn::Script script;
  script.atStart = [&](yixShell& shell) {
    unsigned char tid[24] = {};
    const StorageCalls start = storageCalls();
    const int created = shell.createTID(tid, false);
    const StorageCalls made = storageCalls();
    yixVelaMessage datagram;
    datagram.setVelaMsg(yixPlugInDatagram, "one", 3, "YIXRLPEERSVC");
    const int sent = shell.sendRequest(tid, &datagram);
    const StorageCalls after = storageCalls();
    note("createTID " + std::to_string(created) + " commits " +
         std::to_string(made.commits - start.commits));
    note("sendRequest " + std::to_string(sent) + " commits " +
         std::to_string(after.commits - made.commits));
    note("commit " + std::to_string(shell.commit(tid)));
    note("complete " + std::to_string(shell.complete(tid)));
  };
  run(script, GetParam().mode, true, GetParam().workQueues);
  ASSERT_TRUE(pollUntil([this] { return notes().size() == 4; })) << testing::PrintToString(notes());
  const bool inMemory = std::string(GetParam().mode) == "Synchronous";
  const std::vector<std::string> expected = {
      "createTID 0 commits 0", std::string("sendRequest 0 commits ") + (inMemory ? "1" : "2"),
      "commit 0", "complete 0"};
  EXPECT_EQ(notes(), expected);
  EXPECT_TRUE(pollUntil([&] { return far.data().size() == 1; })) << far.data().size();
}

// Where the requests wait in memory for the commit (Synchronous), sending
// them on a stored transaction stores nothing: the commit that hands them
// over stores what follows, and a restart before it finds the record as a
// restart would leave it anyway (INIT). Where it is written at once
// (Asynchronous), the send commits it with the new status.
TEST_P(OutboundCommits, RequestsKeptForTheCommitStoreNothingBeforeIt) {
  EchoServer far("YIXRLPEERSERVER");
  ScriptedPlugIn::Script script;
  script.atStart = [&](yixShell& shell) {
    unsigned char tid[24] = {};
    note("createTID " + std::to_string(shell.createTID(tid, false)));
    // Other work of the shell stores the created transaction first.
    unsigned int count = 0;
    unsigned long values[1] = {};
    note("getStatus " + std::to_string(shell.getStatus(tid, &count, values)));
    const StorageCalls before = storageCalls();
    yixVelaMessage datagram;
    datagram.setVelaMsg(yixPlugInDatagram, "one", 3, "YIXRLPEERSVC");
    const int sent = shell.sendRequest(tid, &datagram);
    note("sendRequest " + std::to_string(sent) + " commits " +
         std::to_string(storageCalls().commits - before.commits));
    note("commit " + std::to_string(shell.commit(tid)));
    note("complete " + std::to_string(shell.complete(tid)));
  };
  run(script, GetParam().mode, true, GetParam().workQueues);
  ASSERT_TRUE(pollUntil([this] { return notes().size() == 5; })) << testing::PrintToString(notes());
  const bool inMemory = std::string(GetParam().mode) == "Synchronous";
  const std::vector<std::string> expected = {
      "createTID 0", "getStatus 0", std::string("sendRequest 0 commits ") + (inMemory ? "0" : "1"),
      "commit 0", "complete 0"};
  EXPECT_EQ(notes(), expected);
  EXPECT_TRUE(pollUntil([&] { return far.data().size() == 1; })) << far.data().size();
}

// Two datagrams sent before one commit: the second finds the transaction
// in REQUEST and leaves it there, and the commit hands both over. Where the
// datagrams are written at once (Asynchronous) the second send takes the
// transaction's record for update, and it must stay in the work queue.
TEST_P(OutboundCommits, TwoDatagramsSentBeforeOneCommitAreBothDelivered) {
  EchoServer far("YIXRLPEERSERVER");
  const std::vector<std::string> datagrams = {"one", "two"};
  ScriptedPlugIn::Script script;
  script.atStart = [&](yixShell& shell) {
    unsigned char tid[24] = {};
    note("createTID " + std::to_string(shell.createTID(tid, false)));
    for (const std::string& text : datagrams) {
      yixVelaMessage datagram;
      datagram.setVelaMsg(yixPlugInDatagram, text.data(), static_cast<uint32_t>(text.size()),
                          "YIXRLPEERSVC");
      const int sent = shell.sendRequest(tid, &datagram);
      note("sendRequest " + std::to_string(sent) + " " + hex(shell.getStatus()));
    }
    const int committed = shell.commit(tid);
    note("commit " + std::to_string(committed) + " " + hex(shell.getStatus()));
    const int completed = shell.complete(tid);
    note("complete " + std::to_string(completed) + " " + hex(shell.getStatus()));
  };
  run(script, GetParam().mode, true, GetParam().workQueues);
  ASSERT_TRUE(pollUntil([this] { return notes().size() == 5; })) << testing::PrintToString(notes());
  const std::vector<std::string> expected = {
      "createTID 0", "sendRequest 0 " + hex(kInProgress), "sendRequest 0 " + hex(kInProgress),
      "commit 0 " + hex(kDismissalFailed), "complete 0 " + hex(kInProgress)};
  EXPECT_EQ(notes(), expected);
  EXPECT_TRUE(pollUntil([&] { return far.data().size() == datagrams.size(); }))
      << far.data().size();
  EXPECT_TRUE(far.data() == datagrams);
}

// Transactions created one after another are stored together, before any
// other work of the shell; their TIDs are known to the shell at once.
TEST_P(OutboundCommits, TransactionsCreatedTogetherAreStoredInOneCommitBeforeOtherWork) {
  ScriptedPlugIn::Script script;
  script.atStart = [&](yixShell& shell) {
    unsigned char tids[3][24] = {};
    const StorageCalls start = storageCalls();
    for (auto& tid : tids) note("createTID " + std::to_string(shell.createTID(tid, false)));
    unsigned char again[24];
    std::memcpy(again, tids[1], sizeof again);
    const int twice = shell.createTID(again, false);
    note("again " + std::to_string(twice) + " " + hex(shell.getStatus()));
    const StorageCalls made = storageCalls();
    char data[] = "list";
    const int kept = shell.setUserData(tids[1], 4, data, false, 27);
    const StorageCalls after = storageCalls();
    note("commits " + std::to_string(made.commits - start.commits) + " then " +
         std::to_string(after.commits - made.commits) + " setUserData " + std::to_string(kept));
    char buffer[8] = {};
    unsigned int length = sizeof buffer;
    const int got = shell.getUserData(tids[1], &length, buffer, 27);
    note("getUserData " + std::to_string(got) + " " + std::string(buffer, length));
    for (auto& tid : tids) note("complete " + std::to_string(shell.complete(tid)));
  };
  run(script, GetParam().mode, true, GetParam().workQueues);
  ASSERT_TRUE(pollUntil([this] { return notes().size() == 9; })) << testing::PrintToString(notes());
  const std::vector<std::string> expected = {"createTID 0",
                                             "createTID 0",
                                             "createTID 0",
                                             "again -1 " + hex(0x8000005f),
                                             "commits 0 then 2 setUserData 0",
                                             "getUserData 0 list",
                                             "complete 0",
                                             "complete 0",
                                             "complete 0"};
  EXPECT_EQ(notes(), expected);
}

// Records of several transactions stored together take one commit, known
// ids replaced and new ones joining their transactions, several of one
// transaction too; a TID and id named twice, or a TID the work queue does
// not hold, store none of them.
TEST_P(OutboundCommits, UserDataOfSeveralTransactionsIsStoredInOneCommit) {
  ScriptedPlugIn::Script script;
  script.atStart = [&](yixShell& shell) {
    unsigned char tids[3][24] = {};
    for (auto& tid : tids) shell.createTID(tid, false);
    char old[] = "old";
    note("setUserData " + std::to_string(shell.setUserData(tids[0], 3, old, false, 27)));
    auto together = [&](std::vector<yixShell::UserData> records) {
      const StorageCalls before = storageCalls();
      const int stored = shell.setUserDataTogether(records.data(), records.size());
      const StorageCalls after = storageCalls();
      note("together " + std::to_string(stored) + " " +
           (stored == 0 ? std::string("commits ") + std::to_string(after.commits - before.commits)
                        : hex(shell.getStatus())));
    };
    unsigned char unknown[24];
    std::memset(unknown, 'U', sizeof unknown);
    together({{tids[0], 28, "no", 2}, {tids[1], 27, "no", 2}, {tids[0], 28, "no", 2}});
    together({{tids[1], 27, "no", 2}, {unknown, 27, "no", 2}});
    together({{tids[0], 27, "one", 3},
              {tids[1], 27, "two", 3},
              {tids[0], 28, "new", 3},
              {tids[2], 28, "three", 5},
              {tids[2], 29, "more", 4}});
    for (int n = 0; n < 3; ++n) {
      for (unsigned long id : {27ul, 28ul, 29ul}) {
        char buffer[8] = {};
        unsigned int length = sizeof buffer;
        if (shell.getUserData(tids[n], &length, buffer, id) == 0)
          note(std::to_string(n) + " " + std::to_string(id) + " " + std::string(buffer, length));
      }
    }
    for (auto& tid : tids) shell.complete(tid);
    note("done");
  };
  run(script, GetParam().mode, true, GetParam().workQueues);
  ASSERT_TRUE(pollUntil([this] { return notes().size() == 10; }))
      << testing::PrintToString(notes());
  const std::vector<std::string> expected = {"setUserData 0",
                                             "together -1 " + hex(0x80000059),
                                             "together -1 " + hex(0x8000005f),
                                             "together 0 commits 1",
                                             "0 27 one",
                                             "0 28 new",
                                             "1 27 two",
                                             "2 28 three",
                                             "2 29 more",
                                             "done"};
  EXPECT_EQ(notes(), expected);
}

// A record given with its bytes is stored from them, taken instead of
// copied, and reads back whole.
TEST_P(OutboundCommits, UserDataGivenWithItsBytesIsTakenAndReadsBackWhole) {
  ScriptedPlugIn::Script script;
  script.atStart = [&](yixShell& shell) {
    unsigned char tid[24] = {};
    shell.createTID(tid, false);
    constexpr size_t kLength = 64 * 1024;
    std::vector<uint8_t> bytes;
    bytes.reserve(kLength + yixPlugInData::kHeadBytes);
    for (size_t i = 0; i < kLength; ++i) bytes.push_back(static_cast<uint8_t>(i * 13));
    const std::vector<uint8_t> expected = bytes;
    const yixShell::UserData record{tid, 30, bytes.data(), kLength, &bytes};
    const int stored = shell.setUserDataTogether(&record, 1);
    note("together " + std::to_string(stored) + " left " + std::to_string(bytes.size()));
    std::vector<uint8_t> back(kLength);
    unsigned int length = kLength;
    const int read = shell.getUserData(tid, &length, back.data(), 30);
    note("read " + std::to_string(read) + (back == expected ? " same" : " other"));
    shell.complete(tid);
    note("done");
  };
  run(script, GetParam().mode, true, GetParam().workQueues);
  ASSERT_TRUE(pollUntil([this] { return notes().size() == 3; })) << testing::PrintToString(notes());
  const std::vector<std::string> expected = {"together 0 left 0", "read 0 same", "done"};
  EXPECT_EQ(notes(), expected);
}

// A plug-in that ends right after a create leaves the transaction stored,
// as a create stored at once would.
TEST_F(ShellExceptionTest, ATransactionCreatedLastIsStoredWhenThePlugInEnds) {
  ScriptedPlugIn::Script script;
  script.endAfterStart = true;
  script.atStart = [&](yixShell& shell) {
    unsigned char tid[24] = {};
    note("createTID " + std::to_string(shell.createTID(tid, false)));
    std::memcpy(tid_, tid, sizeof tid_);
  };
  run(script, "Synchronous", true, "1");
  ASSERT_TRUE(pollUntil([this] { return notes().size() == 1; }));
  EXPECT_EQ(notes()[0], "createTID 0");
  EXPECT_TRUE(pollUntil([this] { return transactionStored(); }));
}

std::string commitCaseName(const testing::TestParamInfo<CommitCase>& info) {
  return std::string(info.param.mode) + (info.param.workQueues ? "Stored" : "InMemory");
}

// Both modes that hand work over, each over a work queue in memory and a
// stored one.
const auto kCommitCases =
    ::testing::Values(CommitCase{"Synchronous", nullptr}, CommitCase{"Asynchronous", nullptr},
                      CommitCase{"Synchronous", "1"}, CommitCase{"Asynchronous", "1"});

INSTANTIATE_TEST_SUITE_P(Modes, OutboundCommits, kCommitCases, commitCaseName);

// A work queue whose cache holds no record, so every look at a record is a
// get of the storage queue.
class UncachedCompletes : public ShellExceptionTest,
                          public ::testing::WithParamInterface<const char*> {
 protected:
  UncachedCompletes() { cacheSize_ = "10"; }
};

// The completion of a transaction whose record is not the current one
// takes the record at once: the take finds its status, and no get looks at
// it first.
TEST_P(UncachedCompletes, ACompletionTakesTheRecordWithoutLookingAtItFirst) {
  ScriptedPlugIn::Script script;
  script.atStart = [&](yixShell& shell) {
    unsigned char tids[2][24] = {};
    for (auto& tid : tids) note("createTID " + std::to_string(shell.createTID(tid, false)));
    // The first take also learns how the storage queue selects.
    note("complete " + std::to_string(shell.complete(tids[0])));
    const StorageCalls before = storageCalls();
    const int completed = shell.complete(tids[1]);
    const StorageCalls after = storageCalls();
    note("complete " + std::to_string(completed) + " gets " +
         std::to_string(after.gets - before.gets) + " commits " +
         std::to_string(after.commits - before.commits));
  };
  run(script, GetParam(), false, "1");
  ASSERT_TRUE(pollUntil([this] { return notes().size() == 4; })) << testing::PrintToString(notes());
  const std::vector<std::string> expected = {"createTID 0", "createTID 0", "complete 0",
                                             "complete 0 gets 1 commits 1"};
  EXPECT_EQ(notes(), expected);
}

// A status that does not allow the completion leaves the record and the
// held datagram as they were: the transaction completes after its commit.
TEST_P(UncachedCompletes, ACompletionItsStatusRefusesLeavesTheTransactionToItsCommit) {
  EchoServer far("YIXRLPEERSERVER");
  ScriptedPlugIn::Script script;
  script.atStart = [&](yixShell& shell) {
    unsigned char tids[2][24] = {};
    for (auto& tid : tids) note("createTID " + std::to_string(shell.createTID(tid, false)));
    note("complete " + std::to_string(shell.complete(tids[0])));
    yixVelaMessage datagram;
    datagram.setVelaMsg(yixPlugInDatagram, "held", 4, "YIXRLPEERSVC");
    note("sendRequest " + std::to_string(shell.sendRequest(tids[1], &datagram)));
    const int refused = shell.complete(tids[1]);
    note("complete " + std::to_string(refused) + " " + hex(shell.getStatus()));
    note("commit " + std::to_string(shell.commit(tids[1])));
    note("complete " + std::to_string(shell.complete(tids[1])));
    std::memcpy(tid_, tids[1], sizeof tid_);
    unsigned char unknown[24];
    std::memset(unknown, 'U', sizeof unknown);
    const int missing = shell.complete(unknown);
    note("complete " + std::to_string(missing) + " " + hex(shell.getStatus()));
  };
  run(script, GetParam(), true, "1");
  ASSERT_TRUE(pollUntil([this] { return notes().size() == 8; })) << testing::PrintToString(notes());
  const std::vector<std::string> expected = {"createTID 0",
                                             "createTID 0",
                                             "complete 0",
                                             "sendRequest 0",
                                             "complete -1 " + hex(kNotNow),
                                             "commit 0",
                                             "complete 0",
                                             "complete -1 " + hex(0x8000005f)};
  EXPECT_EQ(notes(), expected);
  EXPECT_TRUE(pollUntil([&] { return far.data().size() == 1; })) << far.data().size();
  EXPECT_TRUE(far.data() == std::vector<std::string>{"held"});
  EXPECT_TRUE(pollUntil([this] { return !transactionStored(); }));
}

// Transactions completed together leave the work queue in one commit where
// each record is taken at once (Synchronous), or are stored COMPLETE in one
// commit for their owners to remove (Asynchronous). When one of them
// refuses, the others still complete, each on its own, and the one refused
// stays for its commit.
TEST_P(UncachedCompletes, TransactionsCompletedTogetherInOneCommit) {
  EchoServer far("YIXRLPEERSERVER");
  const bool takes = std::string(GetParam()) == "Synchronous";
  unsigned char together[3][24] = {};
  ScriptedPlugIn::Script script;
  script.atStart = [&](yixShell& shell) {
    unsigned char tids[6][24] = {};
    for (auto& tid : tids) note("createTID " + std::to_string(shell.createTID(tid, false)));
    note("complete " + std::to_string(shell.complete(tids[0])));
    char kept[] = "kept";
    note("setUserData " + std::to_string(shell.setUserData(tids[1], 4, kept, 30)));
    unsigned char three[3 * 24];
    for (int i = 0; i < 3; ++i) std::memcpy(three + i * 24, tids[1 + i], 24);
    std::memcpy(together, three, sizeof together);
    const StorageCalls before = storageCalls();
    const int completed = shell.completeTogether(three, 3);
    const StorageCalls after = storageCalls();
    note("together " + std::to_string(completed) + " commits " +
         std::to_string(after.commits - before.commits));
    yixVelaMessage datagram;
    datagram.setVelaMsg(yixPlugInDatagram, "held", 4, "YIXRLPEERSVC");
    note("sendRequest " + std::to_string(shell.sendRequest(tids[5], &datagram)));
    unsigned char mixed[2 * 24];
    std::memcpy(mixed, tids[4], 24);
    std::memcpy(mixed + 24, tids[5], 24);
    const int refused = shell.completeTogether(mixed, 2);
    note("together " + std::to_string(refused) + " " + hex(shell.getStatus()));
    if (takes) {
      for (int i = 1; i <= 4; ++i) {
        const int again = shell.complete(tids[i]);
        note("again " + std::to_string(again) + " " + hex(shell.getStatus()));
      }
      char back[8] = {};
      unsigned int length = sizeof back;
      note("user data left " + std::to_string(shell.getUserData(tids[1], &length, back, 30) == 0));
    }
    note("commit " + std::to_string(shell.commit(tids[5])));
    note("complete " + std::to_string(shell.complete(tids[5])));
    std::memcpy(tid_, tids[5], sizeof tid_);
  };
  run(script, GetParam(), true, "1");
  std::vector<std::string> expected = {"createTID 0",
                                       "createTID 0",
                                       "createTID 0",
                                       "createTID 0",
                                       "createTID 0",
                                       "createTID 0",
                                       "complete 0",
                                       "setUserData 0",
                                       "together 0 commits 1",
                                       "sendRequest 0",
                                       "together -1 " + hex(kNotNow)};
  if (takes) {
    for (int i = 1; i <= 4; ++i) expected.push_back("again -1 " + hex(0x8000005f));
    expected.push_back("user data left 0");
  }
  expected.push_back("commit 0");
  expected.push_back("complete 0");
  ASSERT_TRUE(pollUntil([&] { return notes().size() == expected.size(); }))
      << testing::PrintToString(notes());
  EXPECT_EQ(notes(), expected);
  EXPECT_TRUE(pollUntil([&] { return far.data().size() == 1; })) << far.data().size();
  EXPECT_TRUE(pollUntil([this] { return !transactionStored(); }));
  // Those stored COMPLETE leave with their owner's removal.
  for (const auto& tid : together) {
    std::memcpy(tid_, tid, sizeof tid_);
    EXPECT_TRUE(pollUntil([this] { return !transactionStored(); }));
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, UncachedCompletes, ::testing::Values("Synchronous", "Asynchronous"),
                         modeName);

// A work queue whose cache holds only a few transaction records.
class SetRoom : public ShellExceptionTest {
 protected:
  SetRoom() { cacheSize_ = "1000"; }
};

// A set's transactions looked at again at its end are read from the cache
// while the shell keeps room for the set, and from the storage queue once
// a cache of the configured size has dropped them.
TEST_F(SetRoom, ASetsRecordsStayCachedWhileItsRoomIsHeld) {
  constexpr int kSet = 40;
  ScriptedPlugIn::Script script;
  script.atStart = [&](yixShell& shell) {
    for (const bool held : {false, true}) {
      const uint32_t room = held ? shell.holdRoomForSet(kSet) : 0;
      std::vector<std::array<unsigned char, 24>> tids(kSet);
      for (auto& tid : tids) shell.createTID(tid.data(), false);
      int refused = 0;
      const StorageCalls before = storageCalls();
      for (auto& tid : tids) {
        unsigned int count = 4;
        unsigned long values[5] = {};
        if (shell.getStatus(tid.data(), &count, values) != 0) ++refused;
      }
      const StorageCalls after = storageCalls();
      const int gets = after.gets - before.gets;
      note(std::string(held ? "held" : "configured") + " refused " + std::to_string(refused) +
           (gets == 0          ? " no gets"
            : gets >= kSet / 2 ? " most read again"
                               : " some read again"));
      shell.releaseRoomForSet(room);
      shell.completeTogether(tids.front().data(), tids.size());
    }
    note(std::string("room ") + (shell.holdRoomForSet(0) == 0 ? "none for none" : "some"));
  };
  run(script, "Synchronous", false, "1");
  ASSERT_TRUE(pollUntil([this] { return notes().size() == 3; })) << testing::PrintToString(notes());
  const std::vector<std::string> expected = {"configured refused 0 most read again",
                                             "held refused 0 no gets", "room none for none"};
  EXPECT_EQ(notes(), expected);
}

// Records of another transaction kept for the commit of a taken response.
// Where the responder holds the response (Synchronous) and the records
// replace ones their transaction lists, the responder's commit writes them
// with the take: the plug-in's own connection puts nothing. A record of a
// new id, or another mode, is stored by the plug-in's connection before the
// commit. Either way every record reads back and the response is taken
// once; a later call for the same commit replaces what an earlier kept.
struct KeptCase {
  const char* name;
  std::vector<std::pair<unsigned long, std::string>> records;
  bool replacesOnly;
  std::vector<std::string> reads;
};

void PrintTo(const KeptCase& c, std::ostream* out) { *out << c.name; }

class KeptForCommit : public ShellExceptionTest,
                      public ::testing::WithParamInterface<std::tuple<CommitCase, KeptCase>> {
 protected:
  void runCase(const CommitCase& mode, const KeptCase& kept) {
    EchoServer far("YIXRLPEERSERVER");
    unsigned char other[24] = {};
    ScriptedPlugIn::Script script;
    script.atStart = [&](yixShell& shell) {
      shell.createTID(other, false);
      char old[] = "old";
      note("setUserData " + std::to_string(shell.setUserData(other, 3, old, false, 27)));
      askPeer(shell);
    };
    script.onResponse = [&](yixShell& shell, yixTransaction& transaction, yixVelaMessage& message) {
      unsigned char tid[24];
      std::memcpy(tid, transaction.getTID(), sizeof tid);
      unsigned char unknown[24];
      std::memset(unknown, 'U', sizeof unknown);
      const yixShell::UserData refused{unknown, 27, "no", 2};
      const int refusal = shell.setUserDataWithCommit(tid, &refused, 1);
      note("refused " + std::to_string(refusal) + " " + hex(shell.getStatus()));
      const yixShell::UserData replaced{other, 29, "gone", 4};
      shell.setUserDataWithCommit(tid, &replaced, 1);
      std::vector<yixShell::UserData> records;
      for (const auto& [id, data] : kept.records)
        records.push_back({other, id, data.data(), static_cast<unsigned int>(data.size())});
      note("kept " +
           std::to_string(shell.setUserDataWithCommit(tid, records.data(), records.size())));
      const StorageCalls before = storageCalls();
      const int committed = shell.commit(tid);
      const StorageCalls after = storageCalls();
      note(dataOf(message) + " commit " + std::to_string(committed) +
           (after.puts == before.puts ? " own puts none" : " own puts some"));
      for (unsigned long id : {27ul, 28ul, 29ul}) {
        char buffer[8] = {};
        unsigned int length = sizeof buffer;
        if (shell.getUserData(other, &length, buffer, id) == 0)
          note(std::to_string(id) + " " + std::string(buffer, length));
      }
      note("complete " + std::to_string(shell.complete(tid)));
    };
    run(script, mode.mode, true, mode.workQueues);
    const size_t count = 7 + kept.reads.size();
    ASSERT_TRUE(pollUntil([&] { return notes().size() == count; }))
        << testing::PrintToString(notes());
    // Puts are counted where the work queue is a storage queue.
    const bool counted = mode.workQueues != nullptr;
    const bool handed = std::string(mode.mode) == "Synchronous" && kept.replacesOnly;
    std::vector<std::string> expected = {
        "setUserData 0",
        "sendRequest 0",
        "commit 0",
        "refused -1 " + hex(0x8000005f),
        "kept 0",
        std::string("re:ask commit 0 own puts ") + (counted && !handed ? "some" : "none")};
    expected.insert(expected.end(), kept.reads.begin(), kept.reads.end());
    expected.push_back("complete 0");
    EXPECT_EQ(notes(), expected);
    EXPECT_TRUE(pollUntil([this] { return !transactionStored(); }));
  }
};

TEST_P(KeptForCommit, UserDataKeptForAResponsesCommitIsStoredWithIt) {
  runCase(std::get<0>(GetParam()), std::get<1>(GetParam()));
}

const KeptCase kKeptCases[] = {
    {"Replacement", {{27, "new"}}, true, {"27 new"}},
    {"NewId", {{27, "new"}, {28, "more"}}, false, {"27 new", "28 more"}},
};

std::string keptCaseName(const testing::TestParamInfo<std::tuple<CommitCase, KeptCase>>& info) {
  const CommitCase& mode = std::get<0>(info.param);
  return std::string(mode.mode) + (mode.workQueues ? "Stored" : "InMemory") +
         std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Modes, KeptForCommit,
                         ::testing::Combine(kCommitCases, ::testing::ValuesIn(kKeptCases)),
                         keptCaseName);

// An inbound request's user data kept in memory is stored by its commit.
// Where the importer holds the request until the commit (Synchronous), it
// writes the data in the unit that takes the request: the plug-in's own
// connection puts nothing, and a stop before that commit leaves neither.
class InboundCommits : public OutboundCommits {};

TEST_P(InboundCommits, UserDataKeptInMemoryIsStoredWithTheCommitThatTakesTheRequest) {
  ScriptedPlugIn::Script script;
  script.onRequest = [&](yixShell& shell, yixTransaction& transaction, yixVelaMessage& message) {
    unsigned char tid[24];
    std::memcpy(tid, transaction.getTID(), sizeof tid);
    std::string data = "kept:" + dataOf(message);
    note("setUserData " + std::to_string(shell.setUserData(
                              tid, static_cast<unsigned int>(data.size()), data.data(), true, 27)));
    yixVelaMessage response;
    response.setVelaMsg(yixPlugInResponse, "re", 2, nullptr);
    note("sendResponse " + std::to_string(shell.sendResponse(tid, &response)));
    const StorageCalls before = storageCalls();
    const int committed = shell.commit(tid);
    const StorageCalls after = storageCalls();
    note("commit " + std::to_string(committed) + " puts " +
         std::to_string(after.puts - before.puts));
    char buffer[16] = {};
    unsigned int length = sizeof buffer;
    const int got = shell.getUserData(tid, &length, buffer, 27);
    note("getUserData " + std::to_string(got) + " " + std::string(buffer, got == 0 ? length : 0));
    note("complete " + std::to_string(shell.complete(tid)));
  };
  run(script, GetParam().mode, false, GetParam().workQueues);
  ASSERT_TRUE(plugInMade());
  send("one");
  EXPECT_EQ(answer(), "re");
  ASSERT_TRUE(pollUntil([this] { return notes().size() == 5; })) << testing::PrintToString(notes());
  // Puts are counted where the work queue is a storage queue; there the
  // shell's own unit writes the record and the transaction's list, unless
  // the importer took the data.
  const bool ownUnit = GetParam().workQueues && std::string(GetParam().mode) == "Asynchronous";
  const std::vector<std::string> expected = {"setUserData 0", "sendResponse 0",
                                             std::string("commit 0 puts ") + (ownUnit ? "2" : "0"),
                                             "getUserData 0 kept:one", "complete 0"};
  EXPECT_EQ(notes(), expected);
}

// A received datagram the plug-in completes right after its commit leaves
// the work queue in the unit where the Synchronous mode's importer takes
// it: the plug-in's thread neither looks at the record nor takes it, and
// commits nothing of its own. A transaction that lists data of the
// plug-in's stays for the complete, which takes that data too; elsewhere
// the complete follows as before. Either way the transaction is gone.
TEST_P(InboundCommits, ACommitThatCompletesRemovesTheTransactionWithTheTakenDatagram) {
  const bool synchronous = std::string(GetParam().mode) == "Synchronous";
  ScriptedPlugIn::Script script;
  script.onRequest = [&](yixShell& shell, yixTransaction& transaction, yixVelaMessage& message) {
    unsigned char tid[24];
    std::memcpy(tid, transaction.getTID(), sizeof tid);
    const std::string data = dataOf(message);
    if (data == "listed") {
      char kept[] = "kept";
      shell.setUserData(tid, 4, kept, false, 27);
    }
    const StorageCalls before = storageCalls();
    bool done = false;
    const int committed = shell.commitCompleting(tid, yixFlush::Wait, &done);
    const int rest = done ? 0 : shell.complete(tid);
    const StorageCalls after = storageCalls();
    const bool quiet = after.gets == before.gets && after.commits == before.commits;
    note(data + " " + std::to_string(committed) + " " + std::to_string(rest) +
         (done ? " completed with the commit" : " completed after it") + (quiet ? " quietly" : ""));
    // The Asynchronous mode's dispatcher purges a completed transaction in
    // its own time, so only the Synchronous mode's is gone at once.
    note(synchronous ? "again " + std::to_string(shell.complete(tid)) : "left to the purge");
  };
  run(script, GetParam().mode, false, GetParam().workQueues);
  ASSERT_TRUE(plugInMade());
  vela_test::putFarRequest(hpyl_, sync_, "YIXRLSVC", "alone", {.datagram = true});
  ASSERT_TRUE(pollUntil([this] { return notes().size() == 2; })) << testing::PrintToString(notes());
  vela_test::putFarRequest(hpyl_, sync_, "YIXRLSVC", "listed", {.datagram = true});
  ASSERT_TRUE(pollUntil([this] { return notes().size() == 4; })) << testing::PrintToString(notes());
  // Calls are counted where the work queue is a storage queue.
  const std::string together = std::string("alone 0 0 completed with the commit") +
                               (GetParam().workQueues ? " quietly" : "");
  const std::string again = synchronous ? "again -1" : "left to the purge";
  const std::vector<std::string> expected = {
      synchronous ? together : "alone 0 0 completed after it", again,
      "listed 0 0 completed after it", again};
  EXPECT_EQ(notes(), expected);
}

INSTANTIATE_TEST_SUITE_P(Modes, InboundCommits, kCommitCases, commitCaseName);

// Records stored together that leave their flush to a later durable
// commit: each record's put says so, and so does the write of the
// transaction's list of ids that names a new one. Either way the records
// read back.
struct FlushCase {
  const char* name;
  unsigned long id;  // 27 is listed already, 28 is new
  yixFlush flush;
  int puts;
  int flushLater;
};

void PrintTo(const FlushCase& c, std::ostream* out) { *out << c.name; }

class FlushOfUserData : public ShellExceptionTest,
                        public ::testing::WithParamInterface<FlushCase> {};

TEST_P(FlushOfUserData, EachRecordsPutLeavesItsFlushAsAsked) {
  const FlushCase& c = GetParam();
  ScriptedPlugIn::Script script;
  script.atStart = [&](yixShell& shell) {
    unsigned char tid[24] = {};
    shell.createTID(tid, false);
    char old[] = "old";
    note("setUserData " + std::to_string(shell.setUserData(tid, 3, old, false, 27)));
    yixShell::UserData record{tid, c.id, "new", 3};
    record.flush = c.flush;
    const StorageCalls before = storageCalls();
    const int stored = shell.setUserDataTogether(&record, 1);
    const StorageCalls after = storageCalls();
    note("together " + std::to_string(stored) + " puts " +
         std::to_string(after.puts - before.puts) + " later " +
         std::to_string(after.flushLater - before.flushLater));
    char buffer[8] = {};
    unsigned int length = sizeof buffer;
    const int read = shell.getUserData(tid, &length, buffer, c.id);
    note("read " + std::to_string(read) + " " + std::string(buffer, read == 0 ? length : 0));
    shell.complete(tid);
  };
  run(script, "Synchronous", true, "1");
  ASSERT_TRUE(pollUntil([this] { return notes().size() == 3; })) << testing::PrintToString(notes());
  const std::vector<std::string> expected = {
      "setUserData 0",
      "together 0 puts " + std::to_string(c.puts) + " later " + std::to_string(c.flushLater),
      "read 0 new"};
  EXPECT_EQ(notes(), expected);
}

INSTANTIATE_TEST_SUITE_P(Records, FlushOfUserData,
                         ::testing::Values(FlushCase{"ListedWaits", 27, yixFlush::Wait, 1, 0},
                                           FlushCase{"NewWaits", 28, yixFlush::Wait, 2, 0},
                                           FlushCase{"ListedLater", 27, yixFlush::Later, 1, 1},
                                           FlushCase{"NewLater", 28, yixFlush::Later, 2, 2}),
                         [](const testing::TestParamInfo<FlushCase>& info) {
                           return std::string(info.param.name);
                         });

// A created transaction is stored with the shell's next work on the work
// queue; its record's put leaves its flush to a later durable commit only
// when the creator asked so, with the records on a connection of their own
// too: that store's commit lets no message go.
struct CreatedCase {
  const char* name;
  const char* mode;
  bool ownElement;
  yixFlush asked;
  int flushLater;
};

void PrintTo(const CreatedCase& c, std::ostream* out) { *out << c.name; }

class FlushOfCreated : public ShellExceptionTest,
                       public ::testing::WithParamInterface<CreatedCase> {};

TEST_P(FlushOfCreated, TheCreatedRecordsPutLeavesItsFlushAsAsked) {
  const CreatedCase& c = GetParam();
  ScriptedPlugIn::Script script;
  script.atStart = [&](yixShell& shell) {
    unsigned char tid[24] = {};
    note("createTID " + std::to_string(shell.createTID(tid, false, c.asked)));
    const StorageCalls before = storageCalls();
    unsigned long values[5] = {};
    unsigned int count = 5;
    const int read = shell.getStatus(tid, &count, values);
    const StorageCalls after = storageCalls();
    note("getStatus " + std::to_string(read) + " puts " + std::to_string(after.puts - before.puts) +
         " later " + std::to_string(after.flushLater - before.flushLater));
    shell.complete(tid);
  };
  if (c.ownElement) workQueueElement_ = "YIXRLWQELEM";
  run(script, c.mode, true, "1");
  ASSERT_TRUE(pollUntil([this] { return notes().size() == 2; })) << testing::PrintToString(notes());
  const std::vector<std::string> expected = {
      "createTID 0", "getStatus 0 puts 1 later " + std::to_string(c.flushLater)};
  EXPECT_EQ(notes(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Records, FlushOfCreated,
    ::testing::Values(CreatedCase{"Waits", "Synchronous", false, yixFlush::Wait, 0},
                      CreatedCase{"Later", "Synchronous", false, yixFlush::Later, 1},
                      CreatedCase{"OwnElementWaits", "Synchronous", true, yixFlush::Wait, 0},
                      CreatedCase{"OwnElementLater", "Synchronous", true, yixFlush::Later, 1},
                      CreatedCase{"OwnElementAsynchronousLater", "Asynchronous", true,
                                  yixFlush::Later, 1}),
    [](const testing::TestParamInfo<CreatedCase>& info) { return std::string(info.param.name); });

// Over storage queues the work queue's cache holds copies of the records.
// A plug-in's own data is not among them once the unit that stored it is
// committed: a request of many files stores a record a file, which would
// otherwise stay in memory as long as the request. It still reads back,
// from the storage queue.
class CachedUserData : public OutboundCommits {
 protected:
  // The cache's records once every transaction's data is stored.
  std::atomic<uint32_t> cached_{0};
};

TEST_P(CachedUserData, LeavesTheCacheWithTheUnitThatStoredIt) {
  constexpr int kTransactions = 20;
  const std::string data(1084, 'f');
  ScriptedPlugIn::Script script;
  script.atStart = [&](yixShell& shell) {
    std::vector<std::array<unsigned char, 24>> tids(kTransactions);
    for (auto& tid : tids) {
      shell.createTID(tid.data(), false);
      // Stored, then replaced under its id.
      shell.setUserData(tid.data(), static_cast<unsigned>(data.size()),
                        const_cast<char*>(data.data()), false, 27);
      shell.setUserData(tid.data(), static_cast<unsigned>(data.size()),
                        const_cast<char*>(data.data()), false, 27);
    }
    cached_ = dispatcher_->descriptor()->cache()->itemCount();
    for (auto& tid : tids) {
      std::string back(data.size(), '\0');
      unsigned int length = static_cast<unsigned>(back.size());
      const int got = shell.getUserData(tid.data(), &length, back.data(), 27);
      note("getUserData " + std::to_string(got) + (back == data ? " same" : " other"));
    }
  };
  run(script, GetParam().mode, true, GetParam().workQueues);
  ASSERT_TRUE(pollUntil([this] { return notes().size() == kTransactions; }));
  EXPECT_EQ(notes(), std::vector<std::string>(kTransactions, "getUserData 0 same"));
  // The transactions' own records only.
  EXPECT_EQ(cached_.load(), static_cast<uint32_t>(kTransactions));
}

INSTANTIATE_TEST_SUITE_P(Stored, CachedUserData,
                         ::testing::Values(CommitCase{"Synchronous", "1"},
                                           CommitCase{"Asynchronous", "1"}),
                         commitCaseName);

// A failed outbound transaction: its request was stored, then the
// messaging core reported the transaction as failed (type 25).
class FailedTransaction : public ShellExceptionTest,
                          public ::testing::WithParamInterface<yixErrorAction> {};

TEST_P(FailedTransaction, ThePlugInsAnswerDecidesWhatBecomesOfItsMessages) {
  const yixErrorAction answerGiven = GetParam();
  ScriptedPlugIn::Script script;
  script.atStart = [&](yixShell& shell) {
    unsigned char tid[24] = {};
    sendNewRequest(shell, tid, "lost", "YIXRLNOSUCHSVC");
  };
  script.onFailure = [&](yixTransaction& transaction, bool* complete) {
    note("failed " + std::to_string(transaction.getStatus()));
    *complete = false;
    return answerGiven;
  };
  run(script, "Asynchronous", true);
  ASSERT_TRUE(pollUntil([this] { return sent_.load(); }));
  ASSERT_TRUE(requestStored());
  auto* failure = new yixMessageEvent;
  failure->type = YIX_TRANSACTION_FAILURE;
  std::memcpy(failure->tid, tid_, sizeof failure->tid);
  ASSERT_EQ(0, dispatcher_->event(failure, false));
  ASSERT_TRUE(pollUntil([this] { return notes().size() == 2; })) << testing::PrintToString(notes());
  const std::vector<std::string> expected = {"sendRequest 0",
                                             "failed " + std::to_string(yixXactRequest)};
  EXPECT_EQ(notes(), expected);
  if (answerGiven == yixErrorRollback) {
    // Left as they were: the request stays stored.
    EXPECT_TRUE(requestStored());
  } else {
    // Discarded, or jettisoned by the client.
    EXPECT_TRUE(pollUntil([this] { return !requestStored(); }));
  }
}

std::string answerName(const testing::TestParamInfo<yixErrorAction>& info) {
  static const char* const names[] = {"Retry", "Jettison", "Rollback"};
  return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Answers, FailedTransaction,
                         ::testing::Values(yixErrorRetry, yixErrorJettison, yixErrorRollback),
                         answerName);

}  // namespace
}  // namespace yix_test
