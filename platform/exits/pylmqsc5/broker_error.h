// A failure inside the exit: the core's return code and a text that names
// what failed. Texts never hold a password.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace mqsc {

class BrokerError : public std::runtime_error {
 public:
  BrokerError(uint32_t returnCode, const std::string& text)
      : std::runtime_error(text), returnCode_(returnCode) {}
  uint32_t returnCode() const { return returnCode_; }

 private:
  uint32_t returnCode_;
};

}  // namespace mqsc
