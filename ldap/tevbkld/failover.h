// The move of a handle to another server of its list after the server in
// use was lost. Runs under the handle's mutex.
#pragma once

#include <functional>

#include "cext_handle.h"
#include "client.h"

namespace tevbkld {

// The operation to repeat on a candidate connection.
struct Repetition {
  std::function<int(LDAP*)> run;  // gives a classic code
  std::function<bool(int)> succeeded = [](int code) { return code == LDAP_SUCCESS; };
  // ldap_cext_bind_s: the repetition is the bind itself, and there are no
  // recorded searches to re-issue.
  bool isBind = false;
};

struct MoveResult {
  bool moved = false;
  int code = 0;  // the repetition's code, or the last attempt's on failure
};

// Walks the server list from its start, servers found silent last (the
// current one too, when it ran out of time); the first server that opens, binds,
// takes the recorded searches and runs the repetition becomes current.
// Without success the old connection stays and the code is the last
// attempt's (firstCode when nothing could be tried).
MoveResult moveToAnotherServer(st_ldapcext* handle, int firstCode, const Repetition& repetition);

}  // namespace tevbkld
