#include "frame_reader.h"

#include <amqp_framing.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include "big_endian.h"

namespace mqsc {
namespace {

constexpr size_t kHead = 7;  // type, channel, payload size
constexpr size_t kEnd = 1;
constexpr uint8_t kFrameEnd = 0xCE;
constexpr size_t kHeaderFields = 12;  // class, weight, body size

}  // namespace

void FrameReader::attach(int fd, size_t frameMax) {
  fd_ = fd;
  frameMax_ = frameMax;
  begin_ = end_ = 0;
  emptied_ = false;
  // Room for the largest frame.
  if (fd >= 0 && buffer_.size() < frameMax) buffer_.resize(frameMax);
}

bool FrameReader::holdsFrame() const {
  const size_t held = end_ - begin_;
  if (held < kHead) return false;
  const size_t size = get32(buffer_.data() + begin_ + 3);
  return kHead + size + kEnd > frameMax_ || held >= kHead + size + kEnd;
}

FrameReader::Next FrameReader::next(RawFrame& frame) {
  const size_t held = end_ - begin_;
  if (held < kHead) return Next::Partial;
  const uint8_t* head = buffer_.data() + begin_;
  const size_t size = get32(head + 3);
  // The frame size the connection agreed counts the head and the end octet.
  if (kHead + size + kEnd > frameMax_) return Next::Broken;
  if (held < kHead + size + kEnd) return Next::Partial;
  if (head[kHead + size] != kFrameEnd) return Next::Broken;
  frame.type = head[0];
  frame.channel = get16(head + 1);
  frame.payload = head + kHead;
  frame.size = size;
  begin_ += kHead + size + kEnd;
  return Next::Frame;
}

FrameReader::Fill FrameReader::fill() {
  // Called when no whole frame is held: what is held is less than a frame.
  if (begin_ == end_) {
    begin_ = end_ = 0;
  } else if (buffer_.size() - begin_ < frameMax_) {
    // The frame begun moves to the front, where the largest one fits.
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  emptied_ = false;
  for (;;) {
    const size_t room = buffer_.size() - end_;
    const ssize_t n = recv(fd_, buffer_.data() + end_, room, MSG_DONTWAIT);
    if (n > 0) {
      end_ += static_cast<size_t>(n);
      emptied_ = static_cast<size_t>(n) < room;
      return Fill::Read;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      emptied_ = true;
      return Fill::Nothing;
    }
    return Fill::Ended;
  }
}

int decodeFrame(const RawFrame& raw, amqp_pool_t* pool, amqp_frame_t& frame) {
  frame = amqp_frame_t{};
  frame.frame_type = raw.type;
  frame.channel = raw.channel;
  auto* payload = const_cast<uint8_t*>(raw.payload);
  switch (raw.type) {
    case AMQP_FRAME_METHOD:
      if (raw.size < 4) return AMQP_STATUS_BAD_AMQP_DATA;
      frame.payload.method.id = get32(payload);
      return amqp_decode_method(frame.payload.method.id, pool,
                                amqp_bytes_t{raw.size - 4, payload + 4},
                                &frame.payload.method.decoded);
    case AMQP_FRAME_HEADER: {
      if (raw.size < kHeaderFields) return AMQP_STATUS_BAD_AMQP_DATA;
      auto& header = frame.payload.properties;
      header.class_id = get16(payload);
      header.body_size = get64(payload + 4);
      // The properties are read from `raw` by the delivery that wants them.
      header.raw = amqp_bytes_t{raw.size - kHeaderFields, payload + kHeaderFields};
      return AMQP_STATUS_OK;
    }
    case AMQP_FRAME_BODY:
      frame.payload.body_fragment = amqp_bytes_t{raw.size, payload};
      return AMQP_STATUS_OK;
    default:  // heartbeats
      return AMQP_STATUS_OK;
  }
}

}  // namespace mqsc
