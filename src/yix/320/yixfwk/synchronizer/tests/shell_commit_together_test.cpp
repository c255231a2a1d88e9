// Responses of several inbound transactions committed together (Synchronous
// mode): the server puts them all and commits them in one unit; what cannot
// go in one unit, or a unit the server refuses, is committed transaction by
// transaction, each answer going out once.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "synchronizer/tests/synchronizer_fixture.h"
#include "workqueue/tests/storage_call_counts.h"
#include "yixfw320/yix_messages.h"

namespace yix_test {
namespace {

using Tid = std::array<unsigned char, 24>;

class CommitTogether : public PlugInSynchronizerTest,
                       public ::testing::WithParamInterface<const char*> {
 protected:
  // What the plug-in does with the first `held` requests, each taken by
  // its own commit, while it handles the next.
  using Answer = std::function<void(yixShell&, std::vector<Tid>&)>;

  // put sends the i-th request; by default the far client's.
  void run(Answer answer, size_t held = 3, std::function<void(size_t)> put = nullptr) {
    library_.make = [this, answer, held](yixExtSysConfig* config, yixShell* shell) {
      made_ = true;
      ScriptedPlugIn::Script script;
      script.onRequest = [this, answer, held](yixShell& plugIn, yixTransaction& transaction,
                                              yixVelaMessage&) {
        Tid tid;
        std::memcpy(tid.data(), transaction.getTID(), tid.size());
        note("commit " + std::to_string(plugIn.commit(tid.data())));
        if (held_.size() == held) {
          answer(plugIn, held_);
          return;
        }
        held_.push_back(tid);
      };
      return new ScriptedPlugIn(config, shell, script);
    };
    startDispatcher("Synchronous", false, GetParam());
    ASSERT_TRUE(pollUntil([this] { return made_.load(); }));
    for (size_t i = 0; i <= held; ++i) {
      if (put)
        put(i);
      else
        send("request " + std::to_string(i + 1));
    }
  }
  bool noted(size_t count) {
    return pollUntil([this, count] { return notes().size() == count; });
  }
  static void respond(yixShell& shell, Tid& tid, const std::string& data) {
    yixVelaMessage response;
    response.setVelaMsg(yixPlugInResponse, data.data(), static_cast<uint32_t>(data.size()),
                        nullptr);
    shell.sendResponse(tid.data(), &response);
  }
  // The commit together of three TIDs from first; notes the results and
  // keeps the commits that carried its responses.
  void commitThree(yixShell& shell, std::vector<Tid>& tids, size_t first = 0) {
    std::vector<unsigned char> all;
    for (size_t i = first; i < first + 3; ++i)
      all.insert(all.end(), tids[i].begin(), tids[i].end());
    int results[3] = {9, 9, 9};
    const int before = responseCommits();
    const int rc = shell.commitTogether(all.data(), 3, yixFlush::Wait, results);
    together_ = responseCommits() - before;
    note("together " + std::to_string(rc) + " " + std::to_string(results[0]) + " " +
         std::to_string(results[1]) + " " + std::to_string(results[2]));
  }
  // The answers the far client gets until the one of the last.
  std::vector<std::string> answersUntil(const std::string& last) {
    std::vector<std::string> got;
    for (int i = 0; i < 8; ++i) {
      got.push_back(answer());
      if (got.back() == last || got.back().empty()) break;
    }
    return got;
  }

  std::vector<Tid> held_;
  // Commits made by committing answers together, and one by one.
  std::atomic<int> together_{-1};
  std::atomic<int> alone_{-1};
  std::atomic<bool> made_{false};
};

// One unit of the server's work puts three answers and commits them, with
// fewer commits than the same three answers committed one by one (one, in
// a work queue held in memory); each transaction then completes.
TEST_P(CommitTogether, ResponsesOfSeveralTransactionsGoInOneCommitOfTheServer) {
  run(
      [this](yixShell& shell, std::vector<Tid>& tids) {
        const int before = responseCommits();
        for (size_t i = 0; i < 3; ++i) {
          respond(shell, tids[i], "a" + std::to_string(i + 1));
          shell.commit(tids[i].data());
        }
        alone_ = responseCommits() - before;
        for (size_t i = 3; i < 6; ++i) respond(shell, tids[i], "a" + std::to_string(i + 1));
        commitThree(shell, tids, 3);
        for (Tid& tid : tids) shell.complete(tid.data());
        note("completed");
      },
      6);
  // Read once the plug-in is done.
  ASSERT_TRUE(noted(9)) << testing::PrintToString(notes());
  EXPECT_EQ(answersUntil("a6"), (std::vector<std::string>{"a1", "a2", "a3", "a4", "a5", "a6"}));
  EXPECT_EQ(notes()[7], "together 0 0 0 0");
  EXPECT_LT(together_.load(), alone_.load());
  if (!GetParam()) {
    EXPECT_EQ(together_.load(), 1);
  }
}

// A transaction that holds no response cannot share the unit: each is
// committed on its own, and each response goes out once.
TEST_P(CommitTogether, ATransactionWithoutAResponseHasEachCommittedOnItsOwn) {
  run([this](yixShell& shell, std::vector<Tid>& tids) {
    respond(shell, tids[0], "a1");
    respond(shell, tids[2], "a3");
    commitThree(shell, tids);
  });
  EXPECT_EQ(answersUntil("a3"), (std::vector<std::string>{"a1", "a3"}));
  ASSERT_TRUE(noted(5)) << testing::PrintToString(notes());
  EXPECT_EQ(notes().back(), "together 0 0 0 0");
}

// The server refuses a unit one of whose transactions is gone from the work
// queue: nothing of it goes out, and each transaction is then committed on
// its own, so the others' answers go out once and the gone one's commit
// fails.
TEST_P(CommitTogether, AUnitTheServerRefusesIsCommittedTransactionByTransaction) {
  run([this](yixShell& shell, std::vector<Tid>& tids) {
    for (size_t i = 0; i < tids.size(); ++i) respond(shell, tids[i], "a" + std::to_string(i + 1));
    // Its record leaves the work queue; the response stays in the shell.
    note("complete " + std::to_string(shell.complete(tids[1].data())));
    commitThree(shell, tids);
  });
  EXPECT_EQ(answersUntil("a3"), (std::vector<std::string>{"a1", "a3"}));
  ASSERT_TRUE(noted(6)) << testing::PrintToString(notes());
  const std::vector<std::string> expected = {"commit 0", "commit 0",   "commit 0",
                                             "commit 0", "complete 0", "together -1 0 -1 0"};
  EXPECT_EQ(notes(), expected);
}

// Answers to two requesters, each with a reply queue of its own, do not
// share a unit: each is committed on its own, and each requester gets its
// own answers once.
TEST_P(CommitTogether, AnswersToTwoRequestersAreCommittedEachOnItsOwn) {
  HPYL other = connectClient("YIXRLNOEAR");
  ASSERT_NE(0u, other);
  PYLSYNC otherSync = localSync();
  run(
      [this](yixShell& shell, std::vector<Tid>& tids) {
        for (size_t i = 0; i < tids.size(); ++i)
          respond(shell, tids[i], "a" + std::to_string(i + 1));
        commitThree(shell, tids);
      },
      3,
      [&](size_t i) {
        const std::string request = "request " + std::to_string(i + 1);
        if (i == 1)
          vela_test::putFarRequest(other, otherSync, "YIXRLSVC", request);
        else
          send(request);
      });
  ASSERT_TRUE(noted(5)) << testing::PrintToString(notes());
  EXPECT_EQ(notes().back(), "together 0 0 0 0");
  EXPECT_EQ(answersUntil("a3"), (std::vector<std::string>{"a1", "a3"}));
  EXPECT_EQ(vela_test::farResponse(other, otherSync), "a2");
  EXPECT_EQ(vela_test::farResponse(other, otherSync, {5, 100}), "");
  if (!GetParam()) {
    EXPECT_GT(together_.load(), 1);
  }
  pylTerminate(&other);
}

INSTANTIATE_TEST_SUITE_P(WorkQueues, CommitTogether, ::testing::Values(nullptr, "1"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param ? "Stored" : "InMemory");
                         });

}  // namespace
}  // namespace yix_test
