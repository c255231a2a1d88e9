// The synchronizer and its shell inside a real dispatcher: a server's role
// threads over pylmqs5 receive a far client's requests, the dispatcher
// hands them to the synchronizer, and an echo plug-in answers, commits and
// completes each through the shell.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "synchronizer/plugin_synchronizer.h"
#include "synchronizer/tests/synchronizer_fixture.h"

namespace yix_test {
namespace {

class EchoByMode : public PlugInSynchronizerTest,
                   public ::testing::WithParamInterface<const char*> {};

TEST_P(EchoByMode, EveryRequestIsAnsweredOnceAndLeavesTheWorkQueue) {
  startDispatcher(GetParam());
  ASSERT_TRUE(plugInRuns());
  constexpr int kRequests = 20;
  for (int i = 0; i < kRequests; ++i) send("q" + std::to_string(i));
  std::multiset<std::string> answers;
  for (int i = 0; i < kRequests; ++i) answers.insert(answer());
  std::multiset<std::string> expected;
  for (int i = 0; i < kRequests; ++i) expected.insert("re:q" + std::to_string(i));
  EXPECT_EQ(answers, expected);
  EchoPlugIn* plugIn = library_.last;
  ASSERT_NE(plugIn, nullptr);
  for (const std::string& note : plugIn->notes()) EXPECT_EQ(note, "answer 0 0 0");
  EXPECT_TRUE(pollUntil([this] { return element_->GetMsgsFlowed() == kRequests; }))
      << element_->GetMsgsFlowed();
}

// The shell keeps a handed-over response as it is; it arrives whole, a
// response too large for a copy to pass unnoticed as well as a short one.
TEST_P(EchoByMode, AResponseHandedOverIsDeliveredWhole) {
  library_.handsOver = true;
  startDispatcher(GetParam());
  ASSERT_TRUE(plugInRuns());
  std::string large(3 * yixMessage::kPutRoom + 7, '\0');
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>('a' + i % 23);
  send("short");
  send(large);
  std::multiset<std::string> answers;
  for (int i = 0; i < 2; ++i) answers.insert(answer());
  EXPECT_EQ(answers, (std::multiset<std::string>{"re:short", "re:" + large}));
  EchoPlugIn* plugIn = library_.last;
  ASSERT_NE(plugIn, nullptr);
  // The answer is out with the commit, before the completion is noted.
  EXPECT_TRUE(pollUntil([plugIn] { return plugIn->notes().size() == 2; }));
  EXPECT_EQ(plugIn->notes(), (std::vector<std::string>{"answer 0 0 0", "answer 0 0 0"}));
}

INSTANTIATE_TEST_SUITE_P(Modes, EchoByMode,
                         ::testing::Values("Synchronous", "Asynchronous", "Coupled",
                                           "Interlocked"));

TEST_F(PlugInSynchronizerTest, ShellCallsInsideReceiveRequestAreCheckedFirst) {
  constexpr unsigned long kUnwritten = 0xA5A5A5A5;
  struct Seen {
    int dispatch = 0;
    unsigned long dispatchError = 0;
    int status = 0;
    unsigned int count = 99;
    unsigned long statusError = 0;
    unsigned long firstValue = 0;
    // Room for the request's code: count 1 and two values.
    int statusWithRoom = 0;
    unsigned int countWithRoom = 0;
    unsigned long roomValues[3] = {};
    int wrongKind = 0;
    unsigned long wrongKindError = 0;
    int suspend = 0;
    unsigned long suspendError = 0;
  };
  auto seen = std::make_shared<Seen>();
  library_.probe = [seen](yixShell& shell, unsigned char* tid) {
    seen->dispatch = shell.dispatch(1, nullptr);
    seen->dispatchError = shell.getStatus();
    unsigned long values[1] = {kUnwritten};
    seen->count = 0;
    seen->status = shell.getStatus(tid, &seen->count, values);
    seen->statusError = shell.getStatus();
    seen->firstValue = values[0];
    seen->roomValues[0] = seen->roomValues[1] = seen->roomValues[2] = kUnwritten;
    seen->countWithRoom = 1;
    seen->statusWithRoom = shell.getStatus(tid, &seen->countWithRoom, seen->roomValues);
    yixVelaMessage request;
    request.setVelaMsg(yixPlugInRequest, "x", 1, nullptr);
    seen->wrongKind = shell.sendResponse(tid, &request);
    seen->wrongKindError = shell.getStatus();
    long zero = 0;
    seen->suspend = shell.suspend(&zero);
    seen->suspendError = shell.getStatus();
  };
  startDispatcher("Synchronous");
  ASSERT_TRUE(plugInRuns());
  send("probe");
  EXPECT_EQ(answer(), "re:probe");
  EXPECT_EQ(seen->dispatch, -1);
  EXPECT_EQ(seen->dispatchError, kNotNow);
  // One message entry (the request) and no room for its code; the
  // transaction's own code is written all the same.
  EXPECT_EQ(seen->status, -1);
  EXPECT_EQ(seen->count, 1u);
  EXPECT_EQ(seen->statusError, kBadArgument);
  EXPECT_NE(seen->firstValue, kUnwritten);
  // A count of 1 holds the one entry: values[1] gets its code, nothing past.
  EXPECT_EQ(seen->statusWithRoom, 0);
  EXPECT_EQ(seen->countWithRoom, 1u);
  EXPECT_NE(seen->roomValues[0], kUnwritten);
  EXPECT_NE(seen->roomValues[1], kUnwritten);
  EXPECT_EQ(seen->roomValues[2], kUnwritten);
  EXPECT_EQ(seen->wrongKind, -1);
  EXPECT_EQ(seen->wrongKindError, kBadArgument);
  // No suspend was asked for.
  EXPECT_EQ(seen->suspend, -1);
  EXPECT_EQ(seen->suspendError, kNotNow);
}

// An event that carries its message, which a role holds, for a
// transaction the work queue does not hold does not stop the plug-in: it
// is dropped with a warning and the role is told to roll its unit back,
// so the message is not lost; the plug-in answers the next request.
// Without a message such an event is only dropped (stale_event_test).
TEST_F(PlugInSynchronizerTest, AHeldMessageOfATransactionTheWorkQueueDoesNotHoldIsGivenBack) {
  startDispatcher("Asynchronous");
  ASSERT_TRUE(plugInRuns());
  yixServerConfig* server = nullptr;
  ASSERT_TRUE(config_->getServerConfig("SP", &server));
  auto held = std::make_shared<yixVelaMessage>();
  held->setVelaMsg(yixServerRequest, "held", 4, nullptr);
  auto* stray = new yixMessageEvent;
  stray->type = 1;
  stray->origin = yixIdentityOf(&server->getName());
  stray->message = held.get();
  stray->keeper = held;
  std::memcpy(stray->tid, "NO-SUCH-TRANSACTION-0001", sizeof stray->tid);
  ASSERT_EQ(0, dispatcher_->event(stray, false));
  const std::string expected = std::to_string(0x4000000E) +
                               " Shell/PlugIn P dropped the request event of TID "
                               "NO-SUCH-TRANSACTION-0001: its transaction is no longer in the "
                               "work queue";
  EXPECT_TRUE(reportComes(expected)) << testing::PrintToString(taken());
  send("after");
  EXPECT_EQ(answer(), "re:after");
  EXPECT_FALSE(reported(0x8000000C)) << testing::PrintToString(taken());
}

// Also in the modes that receive for themselves, which look at their
// control events between two slices of their wait.
class PauseByMode : public PlugInSynchronizerTest,
                    public ::testing::WithParamInterface<const char*> {};

TEST_P(PauseByMode, APauseSuspendsThePlugInUntilTheContinue) {
  startDispatcher(GetParam());
  ASSERT_TRUE(plugInRuns());
  EchoPlugIn* plugIn = library_.last;
  auto* pause = new yixNameEvent;
  pause->type = 55;
  pause->name = "P";
  ASSERT_EQ(0, dispatcher_->event(pause, false));
  ASSERT_TRUE(pollUntil([&] { return plugIn->suspends == 1; }));
  // Held back while suspended.
  send("held");
  auto* resume = new yixNameEvent;
  resume->type = 59;
  resume->name = "P";
  ASSERT_EQ(0, dispatcher_->event(resume, false));
  EXPECT_EQ(answer(), "re:held");
  const auto notes = plugIn->notes();
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes.front(), "suspend 0");
}

INSTANTIATE_TEST_SUITE_P(Modes, PauseByMode,
                         ::testing::Values("Synchronous", "Coupled", "Interlocked"));

TEST_F(PlugInSynchronizerTest, ALibraryWithoutPlugInIsReportedAndTheSynchronizerLeaves) {
  library_.makes = false;
  startDispatcher("Synchronous");
  EXPECT_TRUE(pollUntil([this] { return reported(0x80000066); }));
  // The dispatcher destroyed it and reported its end.
  EXPECT_TRUE(pollUntil([this] {
    for (const std::string& r : taken())
      if (r == std::to_string(0x19) + " Shell/PlugIn P") return true;
    return false;
  }));
}

// The shell of a Coupled synchronizer, called before its thread runs: the
// calls that need the dispatcher's work queue are refused by the mode, the
// others pass the mode and fail, if at all, for another reason.
TEST_F(PlugInSynchronizerTest, TheCoupledModeRefusesTidsUserDataAndStatusQueries) {
  constexpr unsigned long kNotInMode = 0x8000005e;
  startDispatcher("Synchronous");
  yixfwk::PlugInSynchronizer coupled(element_, KString("YIXRLSERVER"), yixDispatcherConfig::Coupled,
                                     dispatcher_.get(), &library_);
  yixShell& shell = *coupled.shell();
  unsigned char tid[24];
  std::memcpy(tid, "COUPLED-TID-000000000001", sizeof tid);
  yixVelaMessage request;
  request.setVelaMsg(yixPlugInRequest, "x", 1, "YIXRLPEERSVC");
  yixVelaMessage response;
  response.setVelaMsg(yixPlugInResponse, "x", 1, nullptr);
  char data[] = "abc";
  unsigned int length = sizeof data;
  unsigned int count = 1;
  unsigned long values[1] = {};
  struct Call {
    const char* name;
    std::function<int()> run;
    bool refusedByMode;
  };
  const std::vector<Call> calls = {
      {"createTID", [&] { return shell.createTID(tid, false); }, true},
      {"sendRequest", [&] { return shell.sendRequest(tid, &request); }, true},
      {"setUserData", [&] { return shell.setUserData(tid, 3, data, 27); }, true},
      {"getUserData", [&] { return shell.getUserData(tid, &length, data, 27); }, true},
      {"getStatus", [&] { return shell.getStatus(tid, &count, values); }, true},
      {"sendResponse", [&] { return shell.sendResponse(tid, &response); }, false},
      {"commit", [&] { return shell.commit(tid); }, false},
      {"complete", [&] { return shell.complete(tid); }, false},
  };
  for (const Call& call : calls) {
    const int rc = call.run();
    if (call.refusedByMode) {
      EXPECT_EQ(rc, -1) << call.name;
      EXPECT_EQ(shell.getStatus(), kNotInMode) << call.name;
    } else {
      EXPECT_NE(shell.getStatus(), kNotInMode) << call.name;
    }
  }
}

class OutboundByMode : public PlugInSynchronizerTest,
                       public ::testing::WithParamInterface<const char*> {
 protected:
  // Runs the sender plug-in against the service until it noted count
  // results; the notes in order.
  std::vector<std::string> runSender(const char* service, size_t count) {
    library_.make = [this, service](yixExtSysConfig* config, yixShell* shell) {
      return new SenderPlugIn(config, shell, &notes_, &mutex_, service);
    };
    startDispatcher(GetParam(), true);
    EXPECT_TRUE(pollUntil([&] { return notes().size() >= count; }))
        << testing::PrintToString(notes());
    return notes();
  }
  std::vector<std::string> notes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return notes_;
  }
  // The plug-in's commit restored the mode before it noted its result.
  int synchronizerMode() {
    return static_cast<yixfwk::PlugInSynchronizer*>(element_->getSynchronizer())->mode;
  }
  // The plug-in notes here; the base's TearDown ends it first.
  std::mutex mutex_;
  std::vector<std::string> notes_;
};

TEST_P(OutboundByMode, ATransactionCarriesItsUserDataAndGetsItsResponse) {
  EchoServer far("YIXRLPEERSERVER");
  const int mode = std::string(GetParam()) == "Synchronous" ? yixDispatcherConfig::Synchronous
                                                            : yixDispatcherConfig::Asynchronous;
  const std::vector<std::string> expected = {"createTID 0",
                                             "createTID again -1",
                                             "setUserData 26 -1",
                                             "setUserData 27 0",
                                             "getUserData short -1",
                                             "length 3",
                                             "getUserData 0",
                                             "data abc 0",
                                             "sendRequest response -1",
                                             "sendRequest 0",
                                             "commit 0",
                                             "last error 8000005d 0",
                                             "response re:out 0",
                                             "commit response 0",
                                             "complete 0"};
  EXPECT_EQ(runSender("YIXRLPEERSVC", expected.size()), expected);
  EXPECT_EQ(synchronizerMode(), mode);
  EXPECT_EQ(far.data(), std::vector<std::string>{"out"});
}

TEST_P(OutboundByMode, ARequestNobodyServesFailsItsTransactionWithoutHangingTheCommit) {
  const std::vector<std::string> notes = runSender("YIXRLNOSUCHSVC", 12);
  ASSERT_GE(notes.size(), 12u);
  // In the Synchronous mode the commit itself puts the request; in the
  // Asynchronous mode the put happens after the commit.
  const bool atCommit = std::string(GetParam()) == "Synchronous";
  EXPECT_EQ(notes[10], atCommit ? "commit -1" : "commit 0");
  EXPECT_EQ(notes[11], "last error 8000005d 0");
}

INSTANTIATE_TEST_SUITE_P(Modes, OutboundByMode, ::testing::Values("Synchronous", "Asynchronous"));

}  // namespace
}  // namespace yix_test
