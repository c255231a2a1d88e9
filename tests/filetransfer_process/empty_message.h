// A message record with every field left to the library's defaults, for
// the tests that put to the connectors' queues themselves.
#pragma once

#include <cstring>

#include "pyl/pyl.h"

namespace ft_process {

inline PYLMSG_3 emptyMessage() {
  PYLMSG_3 m;
  std::memset(&m, 0, sizeof m);
  m.Signature = PYLMSG_SIGNATURE;
  m.Version = 3;
  m.Priority = m.Format = m.Feedback = m.Expiry = m.CodePage = m.Encoding = -2;
  m.BackoutCount = -1;
  return m;
}

}  // namespace ft_process
