// How often a thread of this process has been woken, as the kernel counts
// it, for tests that bound the wake-ups of a thread while nothing is due.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace vela_test {

// The thread's context switches so far (voluntary and not), or -1 when it
// has ended.
inline int64_t threadWakeups(pid_t thread) {
  std::ifstream status("/proc/self/task/" + std::to_string(thread) + "/status");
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

// True while the thread sleeps in the kernel (state S).
inline bool threadSleeps(pid_t thread) {
  std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t end = text.rfind(')');
  return end != std::string::npos && end + 2 < text.size() && text[end + 2] == 'S';
}

}  // namespace vela_test
