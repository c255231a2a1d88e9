// A response the plug-in still holds while it sends more on the same
// outbound transaction: the commit of those sends delivers them, a rollback
// discards them and a jettison takes them out of processing, and each
// leaves the response (its status then RESPONSE), so that the response's
// own commit later finds it and takes it, and the transaction completes.
// The same holds when the core fails the transaction of those sends and
// the plug-in retries or jettisons them without completing it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "roles/tests/role_fixture.h"
#include "synchronizer/tests/synchronizer_fixture.h"
#include "yixerf/yixerf.h"
#include "yixfw320/yix_except.h"
#include "yixfw320/yix_storage.h"

namespace yix_test {
namespace {

constexpr const char* kPeerService = "YIXRLPEERSVC";
constexpr const char* kMissingService = "YIXRLNOSUCHSVC";
constexpr uint32_t kHeldJettisonCode = 0xA0000201;
constexpr uint32_t kHeldRollbackCode = 0xA0000202;

const yixXcptDesc kHeldDescriptions[] = {
    {kHeldJettisonCode, {0x40, 0x40, 0x40, 0x40, 0x40}, "Jettisoned %1."},
    {kHeldRollbackCode, {0x100, 0x100, 0x100, 0x100, 0x100}, "Rolled back %1."},
    {YIX_END_OF_TABLE,
     {YIX_END_OF_TABLE, YIX_END_OF_TABLE, YIX_END_OF_TABLE, YIX_END_OF_TABLE, YIX_END_OF_TABLE},
     nullptr},
};

// How the plug-in ends the sends it made while it held the response; the
// last two commit a datagram the core cannot put, and answer its failure.
enum class LaterSends { Committed, RolledBack, Jettisoned, FailedRetried, FailedJettisoned };

bool failsInTheCore(LaterSends ending) {
  return ending == LaterSends::FailedRetried || ending == LaterSends::FailedJettisoned;
}

struct HeldCase {
  const char* mode;
  const char* workQueues;
  LaterSends ending;
};

const char* endingName(LaterSends ending) {
  switch (ending) {
    case LaterSends::Committed:
      return "Committed";
    case LaterSends::RolledBack:
      return "RolledBack";
    case LaterSends::Jettisoned:
      return "Jettisoned";
    case LaterSends::FailedRetried:
      return "FailedRetried";
    case LaterSends::FailedJettisoned:
      return "FailedJettisoned";
  }
  return "";
}

void PrintTo(const HeldCase& c, std::ostream* out) {
  *out << c.mode << (c.workQueues ? " stored " : " in memory ") << endingName(c.ending);
}

int endSends(yixShell& shell, unsigned char* tid, LaterSends ending) {
  switch (ending) {
    case LaterSends::Committed:
      return shell.commit(tid);
    case LaterSends::RolledBack:
      return shell.exception(tid, false, kHeldRollbackCode, "more", nullptr, nullptr, nullptr);
    case LaterSends::Jettisoned:
      return shell.exception(tid, false, kHeldJettisonCode, "more", nullptr, nullptr, nullptr);
    case LaterSends::FailedRetried:
    case LaterSends::FailedJettisoned:
      return shell.commit(tid);
  }
  return -1;
}

class HeldResponse : public PlugInSynchronizerTest, public ::testing::WithParamInterface<HeldCase> {
 protected:
  void SetUp() override {
    PlugInSynchronizerTest::SetUp();
    yixExcept::instance().setConnector("SyncTest", "", false, kHeldDescriptions);
  }
  void TearDown() override {
    PlugInSynchronizerTest::TearDown();
    yixExcept::instance().setConnector(nullptr, nullptr, false, nullptr);
  }
  void run(ScriptedPlugIn::Script script) {
    library_.make = [script](yixExtSysConfig* config, yixShell* shell) {
      return new ScriptedPlugIn(config, shell, script);
    };
    startDispatcher(GetParam().mode, true, GetParam().workQueues);
  }
  static int sendOn(yixShell& shell, unsigned char* tid, yix_cid_type kind, const std::string& data,
                    const char* service = kPeerService) {
    yixVelaMessage message;
    message.setVelaMsg(kind, data.data(), static_cast<uint32_t>(data.size()), service);
    return shell.sendRequest(tid, &message);
  }
  // Whether the work queue holds the record of tid_, or a message of the
  // kind under it, as another connection sees it.
  bool stored(yixStorable& item) {
    yixStorage front(dispatcher_->descriptor());
    if (front.open(hpyl_) != 0) return false;
    item.setMID(tid_);
    const bool found = front.peek_first(hpyl_, &item, kYixSelectTid | kYixSelectCid) == 0;
    front.close(hpyl_);
    return found;
  }
  bool transactionStored() {
    yixTransaction record(tid_);
    return stored(record);
  }
  bool responseStored() {
    yixVelaMessage response;
    response.setCID(yixClientResponse);
    return stored(response);
  }
  void commitHeld(yixShell& shell) {
    unsigned char tid[24];
    std::memcpy(tid, tid_, sizeof tid);
    const int committed = shell.commit(tid);
    char code[16];
    std::snprintf(code, sizeof code, "%lx", shell.getStatus());
    note("response commit " + std::to_string(committed) +
         (committed == 0 ? "" : " " + std::string(code)));
    note("complete " + std::to_string(shell.complete(tid)));
  }

  unsigned char tid_[24] = {};
};

TEST_P(HeldResponse, IsTakenByItsOwnCommitAfterTheLaterSendsEnded) {
  EchoServer far("YIXRLPEERSERVER");
  ScriptedPlugIn::Script script;
  script.atStart = [&](yixShell& shell) {
    unsigned char tid[24] = {};
    shell.createTID(tid, false);
    std::memcpy(tid_, tid, sizeof tid_);
    const int sent = sendOn(shell, tid, yixPlugInRequest, "ask");
    note("request " + std::to_string(sent) + " " + std::to_string(shell.commit(tid)));
  };
  script.onResponse = [&](yixShell& shell, yixTransaction& transaction, yixVelaMessage& message) {
    unsigned char tid[24];
    std::memcpy(tid, transaction.getTID(), sizeof tid);
    note(std::string(static_cast<const char*>(message.getData()), message.getSize()));
    // More on the transaction before the response is committed.
    const bool fails = failsInTheCore(GetParam().ending);
    const int sent =
        sendOn(shell, tid, yixPlugInDatagram, "more", fails ? kMissingService : kPeerService);
    note("datagram " + std::to_string(sent) + " " +
         std::to_string(endSends(shell, tid, GetParam().ending)));
    if (!fails) commitHeld(shell);
  };
  // The failure comes as its own event: the response is committed once it
  // has been answered.
  bool answered = false;
  script.onFailure = [&](yixTransaction&, bool* complete) {
    note("failed");
    *complete = false;
    answered = true;
    return GetParam().ending == LaterSends::FailedRetried ? yixErrorRetry : yixErrorJettison;
  };
  script.afterDispatch = [&](yixShell& shell) {
    if (!answered) return;
    answered = false;
    commitHeld(shell);
  };
  run(script);
  std::vector<std::string> expected = {"request 0 0", "re:ask", "datagram 0 0", "response commit 0",
                                       "complete 0"};
  if (failsInTheCore(GetParam().ending)) expected.insert(expected.begin() + 3, "failed");
  ASSERT_TRUE(pollUntil([&] { return notes().size() == expected.size(); }))
      << testing::PrintToString(notes()) << far.data().size();
  EXPECT_EQ(notes(), expected);
  // Only committed sends reach the peer.
  const bool delivered = GetParam().ending == LaterSends::Committed;
  const std::vector<std::string> reached =
      delivered ? std::vector<std::string>{"ask", "more"} : std::vector<std::string>{"ask"};
  EXPECT_TRUE(pollUntil([&] { return far.data().size() == reached.size(); })) << far.data().size();
  EXPECT_EQ(far.data(), reached);
  // Taken with its commit, and the completed transaction purged.
  EXPECT_TRUE(pollUntil([this] { return !transactionStored(); }));
  EXPECT_FALSE(responseStored());
}

std::vector<HeldCase> heldCases() {
  std::vector<HeldCase> cases;
  for (const char* mode : {"Synchronous", "Asynchronous"})
    for (const char* workQueues : {static_cast<const char*>(nullptr), "1"})
      for (LaterSends ending :
           {LaterSends::Committed, LaterSends::RolledBack, LaterSends::Jettisoned,
            LaterSends::FailedRetried, LaterSends::FailedJettisoned})
        // A Synchronous commit waits for the put and fails itself: the core
        // reports a failed transaction only to an Asynchronous one.
        if (!failsInTheCore(ending) || std::strcmp(mode, "Asynchronous") == 0)
          cases.push_back({mode, workQueues, ending});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Modes, HeldResponse, ::testing::ValuesIn(heldCases()),
                         [](const testing::TestParamInfo<HeldCase>& info) {
                           return std::string(info.param.mode) +
                                  (info.param.workQueues ? "Stored" : "InMemory") +
                                  endingName(info.param.ending);
                         });

}  // namespace
}  // namespace yix_test
