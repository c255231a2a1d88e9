// What a failing test prints: a session's error as text, and a message's
// data as bytes.
#pragma once

#include <cstddef>
#include <string>

#include "pylo/pylo.h"

namespace pylo_test {

inline std::string textOf(VelaError& error) {
  const char* text = error.errorText(Vela::Primary, Vela::Full);
  return text ? text : "(none)";
}

template <class Message>
std::string dataOf(const Message& message) {
  return std::string(static_cast<const char*>(message.msgBuffer()),
                     static_cast<size_t>(message.msgDataLength()));
}

}  // namespace pylo_test
