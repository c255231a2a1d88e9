#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/pidfd.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Those the tool does not ignore: one a shell set aside for a background
// run stays set aside for the child too.
sigset_t stopSignals() {
  sigset_t stops;
  sigemptyset(&stops);
  for (const int stop : kStopSignals) {
    struct sigaction now {};
    if (sigaction(stop, nullptr, &now) == 0 && now.sa_handler != SIG_IGN) sigaddset(&stops, stop);
  }
  return stops;
}

// Waits for the child's end, passing each stop signal the tool gets on to
// it. The signals are read from a descriptor, not caught, and sent through
// the child's own process descriptor, which no other process can take
// over; the child is reaped only after. Without those descriptors the wait
// passes nothing on.
void awaitEndPassingStops(pid_t child, const sigset_t& stops) {
  const int process = pidfd_open(child, 0);
  const int signals = signalfd(-1, &stops, SFD_CLOEXEC | SFD_NONBLOCK);
  if (process >= 0 && signals >= 0) {
    pollfd waits[] = {{process, POLLIN, 0}, {signals, POLLIN, 0}};
    for (;;) {
      if (poll(waits, std::size(waits), -1) < 0) {
        if (errno == EINTR) continue;
        break;
      }
      if ((waits[1].revents & POLLIN) != 0) {
        signalfd_siginfo got{};
        while (read(signals, &got, sizeof got) == static_cast<ssize_t>(sizeof got))
          pidfd_send_signal(process, static_cast<int>(got.ssi_signo), nullptr, 0);
      }
      if (waits[0].revents != 0) break;
    }
  }
  if (signals >= 0) close(signals);
  if (process >= 0) close(process);
}

}  // namespace

int yixRunAndWait(const std::vector<std::string>& argv) {
  if (argv.empty() || argv[0].empty()) return -1;
  std::vector<char*> words;
  for (const std::string& word : argv) words.push_back(const_cast<char*>(word.c_str()));
  words.push_back(nullptr);
  std::fflush(nullptr);
  // Held back from the spawn on: one that comes before the wait is taken
  // is still pending for it.
  const sigset_t stops = stopSignals();
  sigset_t before;
  sigprocmask(SIG_BLOCK, &stops, &before);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setsigmask(&attributes, &before);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, words[0], nullptr, &attributes, words.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) {
    sigprocmask(SIG_SETMASK, &before, nullptr);
    std::printf("Error: %s could not be run: %s.\n", words[0], osl::cStrerror(spawned));
    return -1;
  }
  awaitEndPassingStops(child, stops);
  int status = 0;
  pid_t reaped;
  while ((reaped = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
  }
  // A stop signal that came after the child's end ends the tool as it would
  // have without a child.
  sigprocmask(SIG_SETMASK, &before, nullptr);
  if (reaped < 0) return -1;
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    const char* name = sigabbrev_np(signal);
    std::printf("Error: %s was ended by signal %d (SIG%s).\n", words[0], signal, name ? name : "?");
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
