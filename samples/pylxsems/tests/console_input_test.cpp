// The console when it can no longer wait for its commands: it ends with the
// reason instead of trying again at once for ever.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "vela_test/peer_processes.h"

namespace {

constexpr std::chrono::seconds kPatience{30};

TEST(ConsoleInput, AWaitThatFailsEndsTheConsoleWithTheReason) {
  char made[] = "/tmp/pylxsems_input.XXXXXX";
  ASSERT_NE(mkdtemp(made), nullptr);
  const std::string folder = made;
  const std::string events = folder + "/events";
  ASSERT_EQ(mkfifo(events.c_str(), 0600), 0);
  {
    vela_test::PeerProcesses peers(folder);
    // The leak check at the end would need a file it can no longer open.
    const pid_t console = peers.start(
        "console", {"/bin/sh", "-c",
                    "ASAN_OPTIONS=detect_leaks=0 exec " + std::string(PYLXSEMS) + " < " + events});
    const int input = open(events.c_str(), O_WRONLY);
    ASSERT_GE(input, 0);
    // Once it has answered a line it is in its loop.
    ASSERT_EQ(write(input, "bogus\n", 6), 6);
    ASSERT_TRUE(peers.waitForOutput(console, "console", "unknown: bogus\n", kPatience))
        << peers.output("console");
    // No descriptor allowed: its next wait for input fails.
    const rlimit none{0, 0};
    ASSERT_EQ(prlimit(console, RLIMIT_NOFILE, &none, nullptr), 0);
    ASSERT_EQ(write(input, "\n", 1), 1);
    int status = 0;
    EXPECT_TRUE(peers.finishWithin(console, kPatience, status)) << "the console did not end";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_NE(peers.output("console").find("pylxsems: the commands cannot be awaited: "),
              std::string::npos)
        << peers.output("console");
    close(input);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
