// Control documents written by hand for the tests of the answer checks,
// and a message record that carries one as string data.
#pragma once

#include <string>

#include "yixshr/yix_base_connector.h"

namespace yix_test {

// data must outlive the record.
inline PYLMSG messageOf(const std::string& data) {
  PYLMSG message = yixDefaultMessage();
  message.Format = PYLFMT_STRING;
  message.MsgLen = static_cast<int32_t>(data.size());
  message.MsgBuffer.BufLen = static_cast<uint32_t>(data.size());
  message.MsgBuffer.pBuffer = const_cast<char*>(data.data());
  return message;
}

inline std::string element(const std::string& name, const std::string& inner) {
  return "<" + name + ">" + inner + "</" + name + ">";
}

// One component of a status answer: kind "Server", "Client" or "PlugIn".
inline std::string component(const std::string& kind, const std::string& name, const char* state,
                             int flowed, int suppressed = -3) {
  return element(kind, element("Name", name) + element("State", state) +
                           element("Msgs_Flowed", std::to_string(flowed)) +
                           element("Msgs_Suppressed", std::to_string(suppressed)) +
                           element("Error_Text", "ok"));
}

}  // namespace yix_test
