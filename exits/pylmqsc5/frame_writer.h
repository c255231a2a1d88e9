// Frames that need no answer (acknowledgements, the publishes of a unit, its
// commit, consumers started without waiting) are encoded here and
// wait until the exit next waits for the broker; then they go out in one
// send. Each frame sent on its own would cost a system call here and a read
// at the broker. Whatever else the session sends goes out after flush().
#pragma once

#include <amqp.h>
#include <amqp_framing.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "message_record.h"

namespace mqsc {

class FrameWriter {
 public:
  // A new connection's socket and frame size; what waited is dropped.
  void attach(int fd, size_t frameMax);

  // Each returns false when the frame cannot be encoded (a field too long).
  bool method(uint16_t channel, amqp_method_number_t id, void* decoded);
  // basic.publish to the default exchange, the message's properties and
  // the body.
  bool publish(uint16_t channel, amqp_bytes_t routingKey, bool mandatory,
               const MessageHeader& message, amqp_bytes_t body);

  // When what waits leaves: `Now`, or `WithNextSend`: handed to the kernel,
  // which holds it (MSG_MORE) until the socket's next send that is not held,
  // or sends it on its own within its cork ceiling (about 200 ms); it is
  // sent before the connection's end, unless the socket is reset.
  enum class Leave { Now, WithNextSend };
  // Sends what waits; false when the socket failed or stayed full for the
  // send limit.
  bool flush(Leave leave = Leave::Now);

 private:
  uint8_t* room(size_t bytes);
  // A frame of `type` whose payload was written after its 7-byte head.
  void close(size_t start, uint8_t type, uint16_t channel, size_t payload);

  int fd_ = -1;
  size_t frameMax_ = 0;
  std::vector<uint8_t> buffer_;
  size_t used_ = 0;
};

}  // namespace mqsc
