// A request over the raw bytes of a message waiting in the embedded queue
// manager's database, for the tests that interpret a message with its
// trailers.
#pragma once

#include <string>

#include "frame/impl_access.h"
#include "messages/impl_incoming.h"
#include "pylo/pylo.h"
#include "waiting_data.h"

namespace pylo_test {

// A request over raw, as an element holds a message it got (the bytes stay
// raw's).
inline VelaBeRequest requestOver(std::string& raw) {
  PYLMSG record{};
  record.Signature = PYLMSG_SIGNATURE;
  record.Version = PYLMSG_VERSION_3;
  record.MsgLen = static_cast<int32_t>(raw.size());
  record.MsgBuffer = PYLBUFFER{0, static_cast<uint32_t>(raw.size()), raw.data()};
  return VelaImplAccess::wrap<VelaBeRequest>(new VelaImplMsgIncoming(record, 0, 0, nullptr));
}

}  // namespace pylo_test
