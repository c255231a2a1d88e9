// How often a thread of this process has been woken, as the kernel counts
// it, for tests that bound the wake-ups of a thread while nothing is due.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace vela_test {

// The context switches so far (voluntary and not) of the thread whose
// status file is at `path`, or -1 when it has ended.
inline int64_t wakeupsInStatus(const std::string& path) {
  std::ifstream status(path);
  if (!status) return -1;
  int64_t switches = 0;
  bool seen = false;
  for (std::string line; std::getline(status, line);) {
    for (const char* field : {"voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:"}) {
      if (line.rfind(field, 0) != 0) continue;
      switches += std::stoll(line.substr(std::string(field).size()));
      seen = true;
    }
  }
  return seen ? switches : -1;
}

// The same for a thread of this process.
inline int64_t threadWakeups(pid_t thread) {
  return wakeupsInStatus("/proc/self/task/" + std::to_string(thread) + "/status");
}

// The same for a thread of another process (its main thread: the
// process's id).
inline int64_t threadWakeups(pid_t process, pid_t thread) {
  return wakeupsInStatus("/proc/" + std::to_string(process) + "/task/" + std::to_string(thread) +
                         "/status");
}

// True while the thread whose stat file is at `path` sleeps in the kernel
// (state S).
inline bool sleepsByStat(const std::string& path) {
  std::ifstream stat(path);
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t end = text.rfind(')');
  return end != std::string::npos && end + 2 < text.size() && text[end + 2] == 'S';
}

// The same for a thread of this process.
inline bool threadSleeps(pid_t thread) {
  return sleepsByStat("/proc/self/task/" + std::to_string(thread) + "/stat");
}

// The same for a thread of another process.
inline bool threadSleeps(pid_t process, pid_t thread) {
  return sleepsByStat("/proc/" + std::to_string(process) + "/task/" + std::to_string(thread) +
                      "/stat");
}

}  // namespace vela_test
