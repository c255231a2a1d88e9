// The messaging core's message record with every option "not set" (from
// the profile) and ids and names empty: what a report carries when the
// caller has none, and what each storage-queue call starts from.
#pragma once

#include "pyl/pyl.h"

namespace yixfwk {

inline PYLMSG_3 defaultMessage() {
  PYLMSG_3 message{};
  message.Signature = PYLMSG_SIGNATURE;
  message.Version = PYLMSG_VERSION_3;
  message.Priority = message.Persistence = message.Format = PYL_FROM_PROFILE;
  message.Feedback = message.Expiry = message.CodePage = message.Encoding = PYL_FROM_PROFILE;
  return message;
}

}  // namespace yixfwk
