// Separate processes exchange messages through the transport exit pylmqs5,
// driven through the messaging function API (qm_peer); the test looks into
// the queue manager itself only to check what is left on the queues.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "qmgr/queue_manager.h"
#include "vela_test/peer_processes.h"

namespace {

class QueueManagerProcesses : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/pylmqs5-procs-XXXXXX";
    folder_ = mkdtemp(pattern);
    // What the peers need: the fixture directory exit and its answers, the
    // node, and this test's queue-manager folder.
    setenv("PYLMQS_QMGRDIR", folder_.c_str(), 1);
    setenv("PYLDIREXITS", "pyltestfixdir", 1);
    setenv("PYL_FIXTURE_DIRECTORY", VELA_TEST_DATA_DIR "/fixture_directory.txt", 1);
    setenv("PYLNODENAME", "QMNODE", 1);
    setenv("NLS1_LOCALEDIR", "/usr/share/locale", 1);
    peers_.emplace(folder_);
  }
  void TearDown() override {
    peers_.reset();
    std::filesystem::remove_all(folder_);
  }

  // Starts qm_peer with `args`; its output goes to <folder>/<tag>.out.
  pid_t start(const std::string& tag, const std::vector<std::string>& args) {
    // Built in place: a string made from the literal and moved into the
    // vector's front makes GCC 12 at -O2 see its copy overrun the object
    // it came from (-Warray-bounds).
    std::vector<std::string> command;
    command.reserve(args.size() + 1);
    command.emplace_back(QM_PEER);
    command.insert(command.end(), args.begin(), args.end());
    return peers_->start(tag, std::move(command));
  }
  int finish(pid_t pid) { return peers_->finish(pid); }
  // Exit status 0, or a failure that shows the peer's output.
  void expectSuccess(pid_t pid, const std::string& tag) {
    const int status = finish(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << tag << ": " << output(tag);
  }
  std::string output(const std::string& tag) const { return peers_->output(tag); }
  static std::string contents(const std::string& path) { return vela_test::fileContents(path); }

  // What waits on a queue, browsed without taking it; empty when nothing.
  std::vector<mqs::MessageRecord> browse(mqs::QueueManager& qm, const std::string& queue) {
    std::vector<mqs::MessageRecord> found;
    mqs::BrowseCursor cursor;
    char buffer[4096];
    for (mqs::GetMode mode = mqs::GetMode::PeekFirst;; mode = mqs::GetMode::PeekNext) {
      mqs::GetRequest request;
      request.queue = queue;
      request.mode = mode;
      request.buffer = buffer;
      request.bufferSize = sizeof buffer;
      request.cursor = &cursor;
      mqs::MessageRecord message;
      if (qm.get(request, message) != mqs::Outcome::Done) return found;
      found.push_back(message);
    }
  }
  void expectQueuesEmpty(std::initializer_list<const char*> queues) {
    mqs::QueueManager qm(folder_, "QMT");
    for (const char* queue : queues) EXPECT_TRUE(browse(qm, queue).empty()) << queue;
  }

  std::string folder_;
  std::optional<vela_test::PeerProcesses> peers_;
};

TEST_F(QueueManagerProcesses, AClientAndAServerExchangeAThousandRequests) {
  const pid_t server = start("server", {"server", "1000"});
  const pid_t client = start("client", {"client", "QMCLIENT1", "1000"});
  expectSuccess(client, "client");
  expectSuccess(server, "server");
  EXPECT_NE(output("client").find("QMCLIENT1 received 1000"), std::string::npos);
  expectQueuesEmpty({"QSRV", "QCL1"});
}

TEST_F(QueueManagerProcesses, FourClientsGetTheirOwnResponsesFromOneServer) {
  const pid_t server = start("server", {"server", "1000"});
  std::vector<pid_t> clients;
  for (int c = 1; c <= 4; ++c)
    clients.push_back(
        start("client" + std::to_string(c), {"client", "QMCLIENT" + std::to_string(c), "250"}));
  for (int c = 1; c <= 4; ++c) expectSuccess(clients[c - 1], "client" + std::to_string(c));
  expectSuccess(server, "server");
  expectQueuesEmpty({"QSRV", "QCL1", "QCL2", "QCL3", "QCL4"});
}

TEST_F(QueueManagerProcesses, AServerKilledBeforeCommitLosesNothing) {
  const pid_t client = start("client", {"client", "QMCLIENT1", "1"});
  const pid_t dying = start("dying", {"server", "0", "die-before-commit"});
  const int status = finish(dying);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << output("dying");
  ASSERT_NE(output("dying").find("got QMCLIENT1-0"), std::string::npos);
  {
    // The waiting client or this open backs the dead server's unit out.
    mqs::QueueManager qm(folder_, "QMT");
    qm.recoverDeadOwners();
    const auto requests = browse(qm, "QSRV");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].backoutCount, 1);
    EXPECT_TRUE(browse(qm, "QCL1").empty());  // its uncommitted response is gone
  }
  const pid_t server = start("server", {"server", "1"});
  expectSuccess(client, "client");
  expectSuccess(server, "server");
  expectQueuesEmpty({"QSRV", "QCL1"});
}

TEST_F(QueueManagerProcesses, RollbackReturnsTheRequestAndDropsTheResponse) {
  const pid_t server = start("server", {"server", "1", "small-buffer-first", "rollback-first"});
  const pid_t client = start("client", {"client", "QMCLIENT1", "1"});
  expectSuccess(client, "client");
  expectSuccess(server, "server");
  expectQueuesEmpty({"QSRV", "QCL1"});
}

// A client whose input queue is "REPLY*" gets a dynamic queue from the
// model; it goes when the client ends.
TEST_F(QueueManagerProcesses, ADynamicReplyQueueServesItsClientAndGoes) {
  setenv("PYLMQS_QMGR", "QMT", 1);  // the host name completes REPLY*@@...
  const pid_t server = start("server", {"server", "20"});
  const pid_t client = start("client", {"client", "QMCLIENTR", "20"});
  expectSuccess(client, "client");
  expectSuccess(server, "server");
  unsetenv("PYLMQS_QMGR");
  mqs::QueueManager qm(folder_, "QMT");
  mqs::Database db(folder_ + "/QMT.qmgr", SQLITE_OPEN_READONLY);
  EXPECT_EQ(db.integer("SELECT count(*) FROM queues WHERE name LIKE 'REPLY/%'"), 0);
}

// Every connection's unit of work ends with the connection, not only the
// thread's last one; a rollback ends only the unit of the connection named.
TEST_F(QueueManagerProcesses, TwoConnectionsOnOneThreadEachEndTheirOwnUnit) {
  expectSuccess(start("two", {"two-connections"}), "two");
  mqs::QueueManager qm(folder_, "QMT");
  qm.recoverDeadOwners();
  std::vector<std::string> found;
  for (const auto& message : browse(qm, "QSRV"))
    found.emplace_back(message.data.begin(), message.data.end());
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].rfind("first", 0), 0u) << found[0];
  EXPECT_EQ(found[1].rfind("third", 0), 0u) << found[1];
}

// A killed client's dynamic reply queue goes, with the response it held.
TEST_F(QueueManagerProcesses, AKilledClientsReplyQueueGoesWithIt) {
  setenv("PYLMQS_QMGR", "QMT", 1);  // the host name completes REPLY*@@...
  const pid_t server = start("server", {"server", "1"});
  const pid_t client = start("client", {"client", "QMCLIENTR", "1", "die-after-response"});
  const int status = finish(client);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << output("client");
  expectSuccess(server, "server");
  unsetenv("PYLMQS_QMGR");
  mqs::QueueManager qm(folder_, "QMT");
  qm.recoverDeadOwners();
  mqs::Database db(folder_ + "/QMT.qmgr", SQLITE_OPEN_READONLY);
  EXPECT_EQ(db.integer("SELECT count(*) FROM queues WHERE name LIKE 'REPLY/%'"), 0);
  EXPECT_EQ(db.integer("SELECT count(*) FROM messages"), 0);
}

// The application's message shows the backout count and a real priority.
TEST_F(QueueManagerProcesses, ARolledBackRequestShowsItsBackoutCount) {
  const pid_t server = start("server", {"server", "0", "rollback-then-check"});
  const pid_t client = start("client", {"client", "QMCLIENT1", "1"});
  expectSuccess(client, "client");
  expectSuccess(server, "server");
}

TEST_F(QueueManagerProcesses, AGetWithoutWaitFindsNothingAtOnce) {
  expectSuccess(start("server", {"server", "0", "no-wait"}), "server");
}

TEST_F(QueueManagerProcesses, AForeignQueueManagerFileIsRefusedByName) {
  std::mt19937 random(11);
  std::string bytes(4096, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  const std::string file = folder_ + "/QMT.qmgr";
  std::ofstream(file, std::ios::binary) << bytes;
  const int status = finish(start("server", {"server", "1"}));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0);
  EXPECT_NE(output("server").find(file), std::string::npos) << output("server");
  EXPECT_EQ(contents(file), bytes);
}

}  // namespace
