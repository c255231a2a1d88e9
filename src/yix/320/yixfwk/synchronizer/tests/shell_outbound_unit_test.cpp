// First messages of several outbound transactions committed in one unit of
// the client's work (Synchronous mode): the exporter puts them all and
// commits once, a datagram's transaction may leave the work queue with
// that unit, and a unit the exporter refuses sends nothing, so that each
// committed on its own afterwards arrives once.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "roles/tests/role_fixture.h"
#include "synchronizer/tests/synchronizer_fixture.h"
#include "workqueue/tests/storage_call_counts.h"

namespace yix_test {
namespace {

constexpr const char* kUnitService = "YIXRLPEERSVC";
constexpr unsigned long kUnitTidGone = 0x8000005f;

using UnitTid = std::array<unsigned char, 24>;

class OutboundUnit : public PlugInSynchronizerTest,
                     public ::testing::WithParamInterface<const char*> {
 protected:
  void run(ScriptedPlugIn::Script script) {
    library_.make = [script](yixExtSysConfig* config, yixShell* shell) {
      return new ScriptedPlugIn(config, shell, script);
    };
    startDispatcher("Synchronous", true, GetParam());
  }
  // A new transaction with one message of the kind, sent without commit.
  static UnitTid sendNew(yixShell& shell, yix_cid_type kind, const std::string& data) {
    UnitTid tid{};
    shell.createTID(tid.data(), false);
    sendOn(shell, tid, kind, data);
    return tid;
  }
  static int sendOn(yixShell& shell, UnitTid& tid, yix_cid_type kind, const std::string& data) {
    yixVelaMessage message;
    message.setVelaMsg(kind, data.data(), static_cast<uint32_t>(data.size()), kUnitService);
    return shell.sendRequest(tid.data(), &message);
  }
  // commitInOneUnit of the TIDs, the last one completing; noted with what
  // completed, and the commits that carried its messages kept.
  void commitUnit(yixShell& shell, const std::vector<UnitTid>& tids) {
    std::vector<unsigned char> all;
    for (const UnitTid& tid : tids) all.insert(all.end(), tid.begin(), tid.end());
    bool completing[2] = {false, true};
    bool completed[2] = {true, false};
    const int before = requestCommits(kUnitService);
    const int rc =
        shell.commitInOneUnit(all.data(), tids.size(), yixFlush::Wait, completing, completed);
    commits_ = requestCommits(kUnitService) - before;
    note("unit " + std::to_string(rc) + " " + std::to_string(completed[0]) + " " +
         std::to_string(completed[1]));
  }

  std::atomic<int> commits_{-1};
  std::atomic<int> alone_{-1};
};

// A request and a datagram, each a transaction of its own, go in one
// commit, with fewer commits than the same two committed one by one; the
// datagram's transaction leaves the work queue with it, the request's
// stays for its answer.
TEST_P(OutboundUnit, ARequestAndADatagramGoInOneCommitOfTheClient) {
  ScriptedPlugIn::Script script;
  script.atStart = [this](yixShell& shell) {
    UnitTid request = sendNew(shell, yixPlugInRequest, "q1");
    UnitTid datagram = sendNew(shell, yixPlugInDatagram, "d1");
    const int before = requestCommits(kUnitService);
    bool completed = false;
    const auto requestCommit = shell.commit(request.data());
    const auto datagramCommit = shell.commitCompleting(datagram.data(), yixFlush::Wait, &completed);
    note("alone " + std::to_string(requestCommit) + " " + std::to_string(datagramCommit));
    alone_ = requestCommits(kUnitService) - before;
    commitUnit(shell, {sendNew(shell, yixPlugInRequest, "q2"),
                       datagram = sendNew(shell, yixPlugInDatagram, "d2")});
    const int again = shell.complete(datagram.data());
    note("complete again " + std::to_string(again) +
         (shell.getStatus() == kUnitTidGone ? " gone" : " stored"));
  };
  run(script);
  ASSERT_TRUE(pollUntil([this] { return notes().size() == 3; })) << testing::PrintToString(notes());
  EXPECT_EQ(notes(),
            (std::vector<std::string>{"alone 0 0", "unit 1 0 1", "complete again -1 gone"}));
  // Started once the unit went: the messages wait on its queue.
  EchoServer far("YIXRLPEERSERVER");
  EXPECT_TRUE(pollUntil([&] { return far.data().size() == 4; })) << far.data().size();
  std::vector<std::string> taken = far.data();
  std::sort(taken.begin(), taken.end());
  EXPECT_EQ(taken, (std::vector<std::string>{"d1", "d2", "q1", "q2"}));
  EXPECT_LT(commits_.load(), alone_.load());
  EXPECT_EQ(commits_.load(), 1);
}

// A transaction whose first message went before is no first message: the
// exporter refuses the unit untouched, and each committed on its own then
// arrives once.
TEST_P(OutboundUnit, AUnitWithALaterMessageIsRefusedAndNothingGoesTwice) {
  EchoServer far("YIXRLPEERSERVER");
  ScriptedPlugIn::Script script;
  script.atStart = [this](yixShell& shell) {
    UnitTid earlier = sendNew(shell, yixPlugInDatagram, "d0");
    note("commit " + std::to_string(shell.commit(earlier.data())));
    sendOn(shell, earlier, yixPlugInDatagram, "d1");
    UnitTid next = sendNew(shell, yixPlugInDatagram, "d2");
    commitUnit(shell, {earlier, next});
    // Two statements: the earlier transaction commits first.
    const auto earlierCommit = shell.commit(earlier.data());
    const auto nextCommit = shell.commit(next.data());
    note("each " + std::to_string(earlierCommit) + " " + std::to_string(nextCommit));
  };
  run(script);
  ASSERT_TRUE(pollUntil([this] { return notes().size() == 3; })) << testing::PrintToString(notes());
  EXPECT_EQ(notes(), (std::vector<std::string>{"commit 0", "unit 0 0 0", "each 0 0"}));
  EXPECT_TRUE(pollUntil([&] { return far.data().size() >= 3; })) << far.data().size();
  // Transactions of their own: the far server may take them in any order.
  std::vector<std::string> taken = far.data();
  std::sort(taken.begin(), taken.end());
  EXPECT_EQ(taken, (std::vector<std::string>{"d0", "d1", "d2"}));
}

INSTANTIATE_TEST_SUITE_P(WorkQueues, OutboundUnit, ::testing::Values(nullptr, "1"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param ? "Stored" : "InMemory");
                         });

}  // namespace
}  // namespace yix_test
