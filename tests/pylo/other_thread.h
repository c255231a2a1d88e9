// A session's operation called on a thread that did not connect the
// session, for the tests of what the messaging layer refuses there.
#pragma once

#include <thread>

#include "pyl/pyl.h"
#include "pylo/pylo.h"

namespace pylo_test {

// The call's result and the session's primary return code after it.
struct OtherThreadCall {
  bool result = true;
  int returnCode = 0;
};
template <typename Session, typename Call>
OtherThreadCall onAnotherThread(Session& session, Call call) {
  OtherThreadCall outcome;
  std::thread other([&] {
    outcome.result = call();
    outcome.returnCode = session.error().returnCode(Vela::Primary);
  });
  other.join();
  return outcome;
}

// Whether action, run on a thread of its own, leaves that thread's last
// error of the messaging layer as it was.
template <typename Action>
bool leavesItsLastErrorAlone(Action action) {
  PYLERROR before{};
  PYLERROR after{};
  std::thread other([&] {
    pylGetLastError(&before);
    action();
    pylGetLastError(&after);
  });
  other.join();
  return after.Main.ReturnCode == before.Main.ReturnCode &&
         after.Main.CompCode == before.Main.CompCode;
}

}  // namespace pylo_test
