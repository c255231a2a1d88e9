// One agent of a name per folder: a second start is refused with the
// holder's process and port while the first holds its claim, and a claim
// whose holder ended, however it ended, is taken over.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "agent_claim.h"
#include "wait_for.h"

namespace {

namespace fs = std::filesystem;
using agentfw::AgentClaim;

std::string contents(const fs::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class ClaimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("agentfw_claim_" + std::to_string(getpid()));
    fs::remove_all(folder_);
    setenv("AGENTFW_RUN_DIR", folder_.c_str(), 1);
  }
  void TearDown() override {
    if (holder_ > 0) {
      kill(holder_, SIGKILL);
      waitpid(holder_, nullptr, 0);
    }
    unsetenv("AGENTFW_RUN_DIR");
    fs::remove_all(folder_);
  }

  // A real process that holds the lock file as a start does, until killed.
  bool holdInAnotherProcess(const fs::path& lock) {
    holder_ = fork();
    if (holder_ == 0) {
      execl("/usr/bin/flock", "flock", "--nonblock", "--no-fork", lock.c_str(), "sleep", "600",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    // Looked at without a claim, whose end would remove the file.
    return holder_ > 0 && agentfw_test::waitFor([&] {
             const int fd = open(lock.c_str(), O_RDONLY | O_CLOEXEC);
             const bool held = fd >= 0 && flock(fd, LOCK_SH | LOCK_NB) != 0;
             if (fd >= 0) close(fd);
             return held;
           });
  }

  fs::path folder_;
  pid_t holder_ = -1;
};

TEST_F(ClaimTest, ASecondStartIsRefusedWithTheHoldersProcessAndPort) {
  std::string error;
  auto first = AgentClaim::take("claimagent", error);
  ASSERT_NE(first, nullptr) << error;
  EXPECT_EQ(fs::status(folder_).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(contents(folder_ / "claimagent.lock"), std::to_string(getpid()) + "\n");
  const std::string said = "claimagent already runs with the folder " + folder_.string() +
                           " (process " + std::to_string(getpid());
  const struct {
    const char* portFile;  // nullptr: none written yet
    std::string tail;
  } cases[] = {
      {nullptr, "); this one does not start"},
      {"4242\n", ", port 4242); this one does not start"},
      {"not a port\n", "); this one does not start"},
  };
  for (const auto& c : cases) {
    if (c.portFile) std::ofstream(folder_ / "claimagent.port") << c.portFile;
    std::string refused;
    EXPECT_EQ(AgentClaim::take("claimagent", refused), nullptr);
    EXPECT_EQ(refused, said + c.tail);
  }
  EXPECT_EQ(contents(folder_ / "claimagent.port"), "not a port\n");
  // Another name is another agent.
  EXPECT_NE(AgentClaim::take("otheragent", error), nullptr) << error;
  first.reset();
  EXPECT_FALSE(fs::exists(folder_ / "claimagent.lock"));
  EXPECT_NE(AgentClaim::take("claimagent", error), nullptr) << error;
}

TEST_F(ClaimTest, AClaimWhoseHolderWasKilledIsTakenOver) {
  fs::create_directories(folder_);
  fs::permissions(folder_, fs::perms::owner_all);
  const fs::path lock = folder_ / "claimagent.lock";
  ASSERT_TRUE(holdInAnotherProcess(lock));
  kill(holder_, SIGKILL);
  waitpid(holder_, nullptr, 0);
  holder_ = -1;
  // Its file stays behind, with what a holder wrote: no matter.
  std::ofstream(lock) << "99999999\n";
  std::string error;
  auto claim = AgentClaim::take("claimagent", error);
  ASSERT_NE(claim, nullptr) << error;
  EXPECT_EQ(contents(lock), std::to_string(getpid()) + "\n");
}

// A folder that cannot be made says so, with the system's reason.
TEST_F(ClaimTest, AFolderThatCannotBeMadeSaysWhy) {
  const fs::path deeper = folder_ / "missing" / "run";
  setenv("AGENTFW_RUN_DIR", deeper.c_str(), 1);
  std::string error;
  EXPECT_EQ(AgentClaim::take("claimagent", error), nullptr);
  EXPECT_EQ(error,
            "agent folder " + deeper.string() + " cannot be made: No such file or directory");
}

TEST_F(ClaimTest, AFolderOthersMayWriteIsRefused) {
  fs::create_directories(folder_);
  fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_write);
  std::string error;
  EXPECT_EQ(AgentClaim::take("claimagent", error), nullptr);
  EXPECT_EQ(error, "agent folder " + folder_.string() +
                       " must be a folder of the agent's user that no one else may write");
  EXPECT_FALSE(fs::exists(folder_ / "claimagent.lock"));
}

}  // namespace
