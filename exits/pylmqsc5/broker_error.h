// A failure inside the exit: the core's return code and a text that names
// what failed. Texts never hold a password.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace mqsc {

class BrokerError : public std::runtime_error {
 public:
  BrokerError(uint32_t returnCode, const std::string& text, uint16_t replyCode = 0)
      : std::runtime_error(text), returnCode_(returnCode), replyCode_(replyCode) {}
  uint32_t returnCode() const { return returnCode_; }
  // The broker's AMQP reply code when it refused something, else 0.
  uint16_t replyCode() const { return replyCode_; }
  // A commit that went through although messages of its unit found no
  // queue: the caller must not back out the rest of its syncpoint.
  bool unitCommitted() const { return unitCommitted_; }
  void setUnitCommitted() { unitCommitted_ = true; }

 private:
  uint32_t returnCode_;
  uint16_t replyCode_;
  bool unitCommitted_ = false;
};

}  // namespace mqsc
