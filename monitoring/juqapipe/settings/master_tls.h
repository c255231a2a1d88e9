// How the agent reaches the master directory server for its cost and
// availability writes. HOZLDAPTLS "yes" (any case) asks for StartTLS with a
// verified certificate and allows no plain fallback; HOZLDAPCA names the PEM
// file of the CAs to trust (unset: the system's trusted CAs).
#pragma once

#include <string>

namespace juq {

struct MasterTls {
  bool startTls = false;
  std::string caFile;
};

// The settings as the environment gives them now. Unset, empty or "no"
// (any case) is plain LDAP; any other value than "yes" keeps StartTLS on
// with one error-log line, so a mistyped value never sends the password
// in the clear.
MasterTls ReadMasterTls();

}  // namespace juq
