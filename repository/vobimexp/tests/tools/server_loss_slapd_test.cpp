// The import and delete programs against a slapd server that goes away in
// the middle of their run: each fails, and the count it prints is what the
// directory holds or lost by then, so that a user knows what is left.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "harness/repository_base.h"
#include "harness/run_harness.h"
#include "slapd_test/slapd_server.h"

namespace server_loss {

constexpr const char* kPassword = "loss-secret-17";
constexpr const char* kNamespaces = "dc=Namespace,dc=Vela,dc=test";
constexpr int kFormats = 4000;

// The entries below the repository's namespaces, read as the root DN (whom
// no size limit holds).
long countEntries(const slapd_test::SlapdSettings& server) {
  const std::string command = "ldapsearch -x -LLL -o ldif-wrap=no -H " + server.url + " -D " +
                              server.rootDn + " -w " + server.rootPassword + " -b " + kNamespaces +
                              " dn 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  long count = 0;
  char line[4096];
  while (pipe && std::fgets(line, sizeof line, pipe.get()))
    if (std::string(line).rfind("dn:", 0) == 0) ++count;
  return count;
}

// The number the tool printed before "entries <what>"; nothing without one.
std::optional<long> printedCount(const std::string& out, const std::string& what) {
  std::smatch match;
  if (!std::regex_search(out, match, std::regex("\n *([0-9]+) entries " + what + "\n")))
    return std::nullopt;
  return std::stol(match[1]);
}

class ServerLossTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(slapd_test::ldapModify(server.settings(), harness::kBase, true), 0);
    folder = std::filesystem::temp_directory_path() / ("vobloss-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream text(folder + "/many.xml");
    text << "<VelaDirectory><Namespace name=\"many\"><MessageFormats>";
    for (int i = 0; i < kFormats; ++i) text << "<String name=\"s" << i << "\" format=\"text\"/>";
    text << "</MessageFormats></Namespace></VelaDirectory>";
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // Runs the tool and stops the server once it has completed `after` more
  // operations of the kind (the monitor's name), while the tool still runs.
  // The tool is held still (SIGSTOP) whenever the count is read, and from
  // the read that reaches `after` until the server has stopped, so however
  // slow the machine, it cannot finish in between.
  harness::Result runAndStopServer(const char* tool, std::vector<std::string> args,
                                   const char* operation, long long after) {
    const std::vector<std::string> conn{
        "-h",   "127.0.0.1",       "-p", std::to_string(server.port()),
        "-ctx", harness::kContext, "-D", server.settings().rootDn,
        "-w",   kPassword};
    args.insert(args.begin(), conn.begin(), conn.end());
    const long long start =
        slapd_test::operationsCompleted(server.settings(), operation).value_or(0);
    harness::Result result;
    std::atomic<pid_t> pid{0};
    std::atomic<int> handle{-1};  // a pidfd: never another process, even once reaped
    std::atomic<bool> ended{false};
    std::thread run([&] {
      result = harness::runProgram(harness::toolPath(tool), args, {"PYLNODENAME=none"}, {}, {},
                                   [&](pid_t started) {
                                     handle = static_cast<int>(syscall(SYS_pidfd_open, started, 0));
                                     pid = started;
                                   });
      ended = true;
    });
    const auto signal = [&](int number) {
      if (handle >= 0) syscall(SYS_pidfd_send_signal, handle.load(), number, nullptr, 0);
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (pid == 0 && !ended && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    bool reached = false;
    while (!ended && std::chrono::steady_clock::now() < deadline) {
      signal(SIGSTOP);
      while (!ended && !heldStill(pid) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      reached = slapd_test::operationsCompleted(server.settings(), operation).value_or(0) >=
                start + after;
      if (reached) break;
      signal(SIGCONT);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the tool's turn
    }
    server.stop();
    signal(SIGCONT);
    run.join();
    if (handle >= 0) close(handle);
    server.start();
    EXPECT_TRUE(reached) << tool << " ended before it had done " << after << " operations";
    return result;
  }

  // Whether the process has stopped (its main thread: the tools run one)
  // or ended.
  static bool heldStill(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    const size_t name = line.rfind(')');
    if (name == std::string::npos || name + 2 >= line.size()) return true;
    const char state = line[name + 2];
    return state == 'T' || state == 't' || state == 'Z' || state == 'X';
  }

  slapd_test::SlapdServer server{kPassword};
  std::string folder;
};

TEST_F(ServerLossTest, InterruptedImportAndDeleteFailAndCountWhatTheyDid) {
  const long before = countEntries(server.settings());
  const harness::Result imported =
      runAndStopServer("vobimp", {"-f", folder + "/many.xml", "-q"}, "Add", 300);
  EXPECT_EQ(imported.code, 1) << imported.out;
  EXPECT_NE(imported.out.find("Import has finished with error\n"), std::string::npos)
      << imported.out;
  EXPECT_EQ(imported.out.find("successfully"), std::string::npos) << imported.out;
  const long stored = countEntries(server.settings());
  ASSERT_GT(stored, before + 100);
  ASSERT_LT(stored, before + kFormats) << "the import ended before the server went away";
  EXPECT_NE(printedCount(imported.out, "added"), std::nullopt) << imported.out;

  const harness::Result deleted = runAndStopServer("vobdel", {"-ns", "many", "-q"}, "Delete", 50);
  EXPECT_EQ(deleted.code, 1) << deleted.out;
  EXPECT_NE(deleted.out.find("Delete has finished with error\n"), std::string::npos) << deleted.out;
  const long left = countEntries(server.settings());
  ASSERT_LE(left, stored - 50);
  ASSERT_GT(left, before) << "the deletion ended before the server went away";
  // The delete in flight when the server stopped may be done without its
  // answer reaching the tool: the count may be one short, never more.
  const std::optional<long> printed = printedCount(deleted.out, "deleted");
  ASSERT_NE(printed, std::nullopt) << deleted.out;
  EXPECT_GE(*printed, stored - left - 1) << deleted.out;
  EXPECT_LE(*printed, stored - left) << deleted.out;
}

}  // namespace server_loss
