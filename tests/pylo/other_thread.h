// A session's operation called on a thread that did not connect the
// session, for the tests of what the messaging layer refuses there.
#pragma once

#include <thread>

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

}  // namespace pylo_test
