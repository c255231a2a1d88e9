// Frames read from the connection's socket by the exit itself, while
// rabbitmq-c holds nothing read: rabbitmq-c's input state machine, pools
// per channel and frame queue cost more than the frames' decoding. Bytes are
// taken as the socket has them, and a frame is handed out once it is whole;
// its payload stays valid until the next fill().
#pragma once

#include <amqp.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mqsc {

struct RawFrame {
  uint8_t type = 0;
  uint16_t channel = 0;
  const uint8_t* payload = nullptr;
  size_t size = 0;
};

class FrameReader {
 public:
  // A new connection's socket and its largest frame; what was read is
  // dropped.
  void attach(int fd, size_t frameMax);

  enum class Next { Frame, Partial, Broken };
  // The next whole frame of those read; Partial when none is whole yet,
  // Broken for a frame larger than the connection allows or without its end
  // octet.
  Next next(RawFrame& frame);

  enum class Fill { Read, Nothing, Ended };
  // Reads what the socket holds, without waiting, once next() found no whole
  // frame; Ended when the peer closed it or it failed.
  Fill fill();

  // The last fill() left the socket empty: it found nothing, or took less
  // than it had room for (a stream socket hands over all it holds).
  bool emptied() const { return emptied_; }
  // Bytes read and not yet handed out.
  bool holds() const { return begin_ < end_; }
  // A whole frame (or a broken one) waits to be handed out.
  bool holdsFrame() const;
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
  size_t frameMax_ = 0;
  std::vector<uint8_t> buffer_;
  size_t begin_ = 0;  // the first byte not handed out
  size_t end_ = 0;    // the end of what was read
  bool emptied_ = false;
};

// The frame decoded as rabbitmq-c would: a method into the pool; a content
// header's class and body size, its property list left undecoded in `raw`;
// a body viewed where it lies. rabbitmq-c's status.
int decodeFrame(const RawFrame& raw, amqp_pool_t* pool, amqp_frame_t& frame);

}  // namespace mqsc
