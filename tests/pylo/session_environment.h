// The set-up of the object API's session tests: a fresh home with the LDIF
// directory (read by the directory exit pylldap) and a fresh folder for the
// embedded queue manager behind pylmqs5; peers started as processes.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace pylo_test {

// The messages of these tests: the directory's binary format, not persistent.
constexpr const char* kFormat = "OMREQ";
constexpr int kWaitMillis = 20000;

class SessionEnvironment {
 public:
  SessionEnvironment() {
    char pattern[] = "/tmp/pylo-sessions-XXXXXX";
    home_ = mkdtemp(pattern);
    std::filesystem::create_directories(home_ + "/etc");
    std::filesystem::create_directories(home_ + "/ffdc");
    std::filesystem::copy_file(PYLO_TEST_LDIF, home_ + "/etc/pylo.ldif");
    setenv("ORVANE_QUVO_HOME", home_.c_str(), 1);
    setenv("PYLDIR", ("file://" + home_ + "/etc/pylo.ldif/cn=context,o=demo").c_str(), 1);
    setenv("PYLDIREXITS", "pylldap", 1);
    setenv("PYLNODENAME", "OMNODE", 1);
    setenv("PYLMQS_QMGRDIR", home_.c_str(), 1);
    setenv("PYLFAILURETRACEDIR", (home_ + "/ffdc").c_str(), 1);
    setenv("NLS1_LOCALEDIR", "/usr/share/locale", 1);
  }
  SessionEnvironment(const SessionEnvironment&) = delete;
  SessionEnvironment& operator=(const SessionEnvironment&) = delete;
  ~SessionEnvironment() {
    for (pid_t pid : running_) kill(pid, SIGKILL), waitpid(pid, nullptr, 0);
    std::filesystem::remove_all(home_);
  }

  // Starts `program` with `args`; its output goes to <home>/<tag>.out.
  pid_t start(const std::string& tag, std::vector<std::string> args) {
    const std::string out = home_ + "/" + tag + ".out";
    const pid_t pid = fork();
    if (pid == 0) {
      const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(fd, 1);
      dup2(fd, 2);
      std::vector<char*> argv;
      for (std::string& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    running_.push_back(pid);
    return pid;
  }
  // The exit status of a peer, once it ended.
  int finish(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    std::erase(running_, pid);
    return status;
  }
  std::string output(const std::string& tag) const {
    std::ifstream in(home_ + "/" + tag + ".out", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Waits until the peer's output holds `text`; false when it ended first
  // or did not get there in time.
  bool waitForOutput(pid_t pid, const std::string& tag, const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < deadline) {
      if (output(tag).find(text) != std::string::npos) return true;
      if (waitpid(pid, nullptr, WNOHANG) == pid) {
        std::erase(running_, pid);
        return output(tag).find(text) != std::string::npos;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  const std::string& home() const { return home_; }

 private:
  std::string home_;
  std::vector<pid_t> running_;
};

}  // namespace pylo_test
