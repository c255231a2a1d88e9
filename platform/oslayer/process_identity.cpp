#include "oslayer/process_identity.h"

#include "oslayer/process.h"

#include <errno.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <string>

namespace osl {
namespace {

struct StatFields {
  char state = 0;
  int64_t start = -1;
};

// /proc/<pid>/stat: the command name in parentheses may hold blanks, so the
// fields are counted after its closing parenthesis.
bool readStat(int64_t pid, StatFields& out) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!file || !std::getline(file, line)) return false;
  const size_t close = line.rfind(')');
  if (close == line.npos) return false;
  std::istringstream fields(line.substr(close + 1));
  std::string field;
  for (int index = 3; fields >> field; ++index) {
    if (index == 3) out.state = field.empty() ? 0 : field[0];
    if (index == 22) {
      out.start = std::stoll(field);
      return true;
    }
  }
  return false;
}

ProcessIdentity identityNow() {
  ProcessIdentity identity;
  identity.pid = getpid();
  StatFields stat;
  if (readStat(identity.pid, stat)) identity.start = stat.start;
  return identity;
}

std::atomic<bool> forked{false};

// Whether a process runs under the id and its start passes `matches`. A
// /proc entry that cannot be read (no descriptor left, hidden by the mount)
// is not a process gone: only the kernel's "no such process" is, since what
// a dead process owned is removed on this answer.
template <class Matches>
bool runsWithStart(int64_t pid, Matches matches) {
  if (pid <= 0) return false;
  StatFields stat;
  if (!readStat(pid, stat)) return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
  if (stat.state == 'Z' || stat.state == 'X') return false;
  return matches(stat.start);
}

}  // namespace

ProcessIdentity thisProcess() {
  // Known once, not asked of the kernel on every put and get; a forked
  // child is another owner and asks each time.
  static const ProcessIdentity self = [] {
    pthread_atfork(nullptr, nullptr, [] { forked.store(true, std::memory_order_relaxed); });
    return identityNow();
  }();
  if (forked.load(std::memory_order_relaxed) && self.pid != getpid()) return identityNow();
  return self;
}

bool processAlive(const ProcessIdentity& owner) {
  // The caller's own id needs no look at /proc: the id is this process's,
  // so the owner is this process or one that ended before it started. A
  // waiting get asks this of its own units at every look.
  if (owner.pid == getpid()) return owner.start > 0 && owner.start == thisProcess().start;
  return runsWithStart(owner.pid, [&](int64_t start) { return start == owner.start; });
}

int64_t processStartTime(int64_t pid) {
  StatFields stat;
  if (pid <= 0 || !readStat(pid, stat) || stat.state == 'Z' || stat.state == 'X') return -1;
  return stat.start;
}

bool processRanAt(int64_t pid, int64_t seconds) {
  constexpr int64_t kSlackSeconds = 2;
  return runsWithStart(pid, [&](int64_t ticks) {
    timespec wall{};
    timespec sinceBoot{};
    clock_gettime(CLOCK_REALTIME, &wall);
    clock_gettime(CLOCK_BOOTTIME, &sinceBoot);
    const int64_t perSecond = sysconf(_SC_CLK_TCK) > 0 ? sysconf(_SC_CLK_TCK) : 100;
    const int64_t started = wall.tv_sec - sinceBoot.tv_sec + ticks / perSecond;
    return started <= seconds + kSlackSeconds;
  });
}

std::string bootStamp() {
  std::ifstream file("/proc/sys/kernel/random/boot_id");
  std::string stamp;
  std::getline(file, stamp);
  return stamp;
}

}  // namespace osl
