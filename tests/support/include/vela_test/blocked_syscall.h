// Test support: the system call a process or one of its threads sleeps in,
// so a test can wait until a peer is inside its wait before it acts.
#pragma once

#include <sys/types.h>

#include <fstream>
#include <string>

namespace vela_test {

// The number of the system call task `tid` of process `pid` is in (tid 0:
// the process's main thread), as /proc shows it; -1 while it runs or when
// it cannot be read.
inline long blockedSyscall(pid_t pid, pid_t tid = 0) {
  const std::string process = "/proc/" + std::to_string(pid);
  std::ifstream calls(tid ? process + "/task/" + std::to_string(tid) + "/syscall"
                          : process + "/syscall");
  long number = -1;
  return calls >> number ? number : -1;
}

}  // namespace vela_test
