#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "oslayer/c_locale.h"
#include "oslayer/process.h"
#include "tool_common.h"

extern char** environ;

std::string yixProgramFolder() {
  const std::string path = osl::programPath();
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return {};
  return path.substr(0, slash + 1);
}

namespace {

// The signals that ask the tool to end. While it waits they go on to the
// program it runs (the connector stops on each), so that ending the tool
// never leaves that program running without it.
constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile sig_atomic_t runningChild = 0;

void passOn(int signal) {
  if (runningChild > 0) kill(static_cast<pid_t>(runningChild), signal);
}

sigset_t stopSignals() {
  sigset_t stops;
  sigemptyset(&stops);
  for (const int stop : kStopSignals) sigaddset(&stops, stop);
  return stops;
}

// Holds the stop signals back over the spawn until the handlers that pass
// them on are in place; puts the tool's own ways back at its end.
class PassedOnSignals {
 public:
  PassedOnSignals() {
    const sigset_t stops = stopSignals();
    sigprocmask(SIG_BLOCK, &stops, &before_);
  }
  PassedOnSignals(const PassedOnSignals&) = delete;
  PassedOnSignals& operator=(const PassedOnSignals&) = delete;
  ~PassedOnSignals() {
    const sigset_t stops = stopSignals();
    sigprocmask(SIG_BLOCK, &stops, nullptr);
    runningChild = 0;
    if (handled_)
      for (size_t i = 0; i < std::size(kStopSignals); ++i)
        sigaction(kStopSignals[i], &previous_[i], nullptr);
    sigprocmask(SIG_SETMASK, &before_, nullptr);
  }
  // The mask the child starts with: the tool's own before the spawn.
  const sigset_t& childMask() const { return before_; }
  // From now on a stop signal goes to child (until it has ended).
  void passTo(pid_t child) {
    runningChild = child;
    struct sigaction action {};
    action.sa_handler = passOn;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kStopSignals); ++i)
      sigaction(kStopSignals[i], &action, &previous_[i]);
    handled_ = true;
    sigprocmask(SIG_SETMASK, &before_, nullptr);
  }
  // The child has ended: its id may be reused once it is reaped.
  void ended() {
    const sigset_t stops = stopSignals();
    sigprocmask(SIG_BLOCK, &stops, nullptr);
    runningChild = 0;
  }

 private:
  sigset_t before_{};
  struct sigaction previous_[std::size(kStopSignals)]{};
  bool handled_ = false;
};

// The child's end, seen before it is reaped so that no signal passed on
// can reach another process given its id.
bool awaitEnd(pid_t child, PassedOnSignals& signals) {
  siginfo_t info{};
  while (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT) != 0) {
    if (errno != EINTR) return false;
  }
  signals.ended();
  return true;
}

}  // namespace

int yixRunAndWait(const std::vector<std::string>& argv) {
  if (argv.empty() || argv[0].empty()) return -1;
  std::vector<char*> words;
  for (const std::string& word : argv) words.push_back(const_cast<char*>(word.c_str()));
  words.push_back(nullptr);
  std::fflush(nullptr);
  PassedOnSignals signals;
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setsigmask(&attributes, &signals.childMask());
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, words[0], nullptr, &attributes, words.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) {
    std::printf("Error: %s could not be run: %s.\n", words[0], osl::cStrerror(spawned));
    return -1;
  }
  signals.passTo(child);
  const bool ended = awaitEnd(child, signals);
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (!ended) return -1;
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    const char* name = sigabbrev_np(signal);
    std::printf("Error: %s was ended by signal %d (SIG%s).\n", words[0], signal, name ? name : "?");
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
