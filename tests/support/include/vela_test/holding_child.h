// Test support: a child process that takes something (a lock, a unit, a
// table entry) and holds it until the test kills it.
#pragma once

#include <signal.h>
#include <unistd.h>

namespace vela_test {

struct HoldingChild {
  pid_t pid = -1;
  char said = 0;  // what the child told; 0 when it never told
};

// Forks a child that runs `hold(tell)`: it takes what it holds and calls
// tell(answer), which passes the answer on and waits, holding everything
// still in scope, until the test kills the child. Returns once the answer
// came. The caller kills and reaps the child.
template <class Hold>
HoldingChild forkHolding(Hold hold) {
  HoldingChild child;
  int ready[2];
  if (pipe(ready) != 0) return child;
  child.pid = fork();
  if (child.pid == 0) {
    close(ready[0]);
    const int out = ready[1];
    hold([out](char said) {
      (void)!write(out, &said, 1);
      for (;;) pause();
    });
    _exit(0);  // a child that told nothing ends; the test sees no answer
  }
  close(ready[1]);
  if (child.pid < 0 || read(ready[0], &child.said, 1) != 1) child.said = 0;
  close(ready[0]);
  return child;
}

}  // namespace vela_test
