// A sender killed after a datagram's commit and before its complete, held
// there by a debugger's breakpoint on the shell's complete: its restart
// ends the committed transaction whose datagram has gone, and once the
// request has ended a clean restart of either connector finds no
// transaction of it.
#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "restart_passes.h"

namespace ft_process {
namespace {

// The debugger on PATH, or "" without one.
std::string debugger() {
  const char* path = getenv("PATH");
  std::stringstream folders(path != nullptr ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const std::filesystem::path gdb = std::filesystem::path(folder) / "gdb";
    if (access(gdb.c_str(), X_OK) == 0) return gdb.string();
  }
  return "";
}

class KilledAfterACommit : public RestartPasses<TransferConnectors> {};

TEST_F(KilledAfterACommit, TheRestartEndsTheDatagramsTransactionWhoseMessageWent) {
  const std::string gdb = debugger();
  if (gdb.empty()) GTEST_SKIP() << "no gdb to hold the sender between commit and complete";
  const std::string large = makeContents(kLargeFile, 71, false);
  putFile("held.bin", large);
  startBoth();
  const pid_t client =
      peers_->start("wubxfer-held", documentCommand("*", 600, "<Transactional>No</Transactional>"));
  // Inside the file its request is out and answered: the next complete
  // the sender makes is that of a datagram it has just committed. Held
  // still, the sender sends no more before the debugger is in.
  ASSERT_TRUE(within(kPatience, [&] { return largestFile(receivePath()) >= kLargeFile / 4; }));
  ASSERT_EQ(kill(running_[0], SIGSTOP), 0);
  const pid_t gdbRun = peers_->start(
      "gdb", {gdb, "-nx", "-batch", "-p", std::to_string(running_[0]), "-ex", "set pagination off",
              // The stop it was held by is not passed on: it goes on.
              "-ex", "handle SIGSTOP nostop noprint nopass", "-ex", "break yixShell::complete",
              "-ex", "continue", "-ex", "kill"});
  int gdbStatus = 0;
  EXPECT_TRUE(peers_->finishWithin(gdbRun, kPatience, gdbStatus)) << peers_->output("gdb");
  if (peers_->output("gdb").find("ptrace: Operation not permitted") != std::string::npos) {
    kill(running_[0], SIGCONT);
    GTEST_SKIP() << "this machine lets no debugger attach: " << peers_->output("gdb");
  }
  ASSERT_NE(peers_->output("gdb").find("hit Breakpoint 1"), std::string::npos)
      << peers_->output("gdb");
  killConnector("FTSend");
  startConnector("FTSend");
  const std::string first = restartPass("FTSend");
  EXPECT_NE(first.find("Outbound Commit"), std::string::npos) << first;
  const int status = peers_->finish(client);
  const std::string shown = peers_->output("wubxfer-held");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
  EXPECT_EQ(listedStatus(shown, "held.bin"), "WUB_Success") << shown;
  EXPECT_TRUE(holdsBytes(receivePath() + "/held.bin", large));
  for (const char* name : {"FTSend", "FTReceive"}) {
    SCOPED_TRACE(name);
    const std::string output = restarted(name);
    EXPECT_EQ(timesIn(output, "Outbound "), 0) << output;
    EXPECT_EQ(timesIn(output, "Inbound "), 0) << output;
  }
}

}  // namespace
}  // namespace ft_process
