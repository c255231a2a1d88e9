// A response the plug-in still holds while it sends more on the same
// outbound transaction: the commit of those sends delivers them and leaves
// the response (its status then RESPONSE), so that the response's own
// commit later finds it and takes it, and the transaction completes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "roles/tests/role_fixture.h"
#include "synchronizer/tests/synchronizer_fixture.h"
#include "yixfw320/yix_except.h"
#include "yixfw320/yix_storage.h"

namespace yix_test {
namespace {

constexpr const char* kPeerService = "YIXRLPEERSVC";

struct HeldCase {
  const char* mode;
  const char* workQueues;
};

void PrintTo(const HeldCase& c, std::ostream* out) {
  *out << c.mode << (c.workQueues ? " stored" : " in memory");
}

class HeldResponse : public PlugInSynchronizerTest, public ::testing::WithParamInterface<HeldCase> {
 protected:
  void SetUp() override {
    PlugInSynchronizerTest::SetUp();
    yixExcept::instance().setConnector("SyncTest", "", false, nullptr);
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
  static int sendOn(yixShell& shell, unsigned char* tid, yix_cid_type kind,
                    const std::string& data) {
    yixVelaMessage message;
    message.setVelaMsg(kind, data.data(), static_cast<uint32_t>(data.size()), kPeerService);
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

  unsigned char tid_[24] = {};
};

TEST_P(HeldResponse, IsTakenByItsOwnCommitAfterACommitOfLaterSends) {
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
    const int sent = sendOn(shell, tid, yixPlugInDatagram, "more");
    note("datagram " + std::to_string(sent) + " " + std::to_string(shell.commit(tid)));
    const int committed = shell.commit(tid);
    char code[16];
    std::snprintf(code, sizeof code, "%lx", shell.getStatus());
    note("response commit " + std::to_string(committed) +
         (committed == 0 ? "" : " " + std::string(code)));
    note("complete " + std::to_string(shell.complete(tid)));
  };
  run(script);
  ASSERT_TRUE(pollUntil([this] { return notes().size() == 5; }))
      << testing::PrintToString(notes()) << far.data().size();
  const std::vector<std::string> expected = {"request 0 0", "re:ask", "datagram 0 0",
                                             "response commit 0", "complete 0"};
  EXPECT_EQ(notes(), expected);
  EXPECT_TRUE(pollUntil([&] { return far.data().size() == 2; })) << far.data().size();
  EXPECT_EQ(far.data(), (std::vector<std::string>{"ask", "more"}));
  // Taken with its commit, and the completed transaction purged.
  EXPECT_TRUE(pollUntil([this] { return !transactionStored(); }));
  EXPECT_FALSE(responseStored());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, HeldResponse,
    ::testing::Values(HeldCase{"Synchronous", nullptr}, HeldCase{"Synchronous", "1"},
                      HeldCase{"Asynchronous", nullptr}, HeldCase{"Asynchronous", "1"}),
    [](const testing::TestParamInfo<HeldCase>& info) {
      return std::string(info.param.mode) + (info.param.workQueues ? "Stored" : "InMemory");
    });

}  // namespace
}  // namespace yix_test
