/*
 * Encodes AMQP frames one after another into a single buffer and sends them together. For each
 * frame the start is noted, room() makes space, the payload is written behind the space for the
 * head, and close() adds head and end octet and moves used_ past it. Bytes not yet closed
 * therefore never go out. attach() must come first, as publish() derives its sizes from frameMax_.
 * flush() empties the buffer whether or not the sending worked.
 */
#include "frame_writer.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "big_endian.h"
#include "message_properties.h"

namespace mqsc {
namespace {

constexpr size_t kHead = 7;  // type, channel, payload size
constexpr size_t kEnd = 1;
constexpr uint8_t kFrameEnd = 0xCE;
// Methods the writer sends carry at most two short strings.
constexpr size_t kMethodRoom = 4096;
constexpr size_t kHeaderFields = 12;  // class, weight, body size
// A buffer grown by a large message is let go once it is sent.
constexpr size_t kKeptBuffer = size_t{1} << 20;
constexpr int kSendLimitMillis = 60000;

}  // namespace

void FrameWriter::attach(int fd, size_t frameMax) {
  fd_ = fd;
  frameMax_ = frameMax;
  used_ = 0;
}

// The pointer holds only until the next room(), which may move the buffer. With 8192 bytes of
// which 8000 are used, asking for 500 grows it to 16384.
uint8_t* FrameWriter::room(size_t bytes) {
  if (buffer_.size() < used_ + bytes) buffer_.resize(std::max(buffer_.size() * 2, used_ + bytes));
  return buffer_.data() + used_;
}

// The payload may be shorter than the room taken: 20 bytes put the end octet at offset 27 and move
// used_ on by 28.
void FrameWriter::close(size_t start, uint8_t type, uint16_t channel, size_t payload) {
  uint8_t* head = buffer_.data() + start;
  head[0] = type;
  put16(head + 1, channel);
  put32(head + 3, static_cast<uint32_t>(payload));
  head[kHead + payload] = kFrameEnd;
  used_ = start + kHead + payload + kEnd;
}

bool FrameWriter::method(uint16_t channel, amqp_method_number_t id, void* decoded) {
  const size_t start = used_;
  uint8_t* at = room(kHead + 4 + kMethodRoom + kEnd) + kHead;
  put32(at, id);
  const int length = amqp_encode_method(id, decoded, amqp_bytes_t{kMethodRoom, at + 4});
  if (length < 0) return false;
  close(start, AMQP_FRAME_METHOD, channel, 4 + static_cast<size_t>(length));
  return true;
}

bool FrameWriter::publish(uint16_t channel, amqp_bytes_t routingKey, bool mandatory,
                          const MessageHeader& message, amqp_bytes_t body) {
  const size_t start = used_;
  amqp_basic_publish_t publish{};
  publish.exchange = amqp_empty_bytes;
  publish.routing_key = routingKey;
  publish.mandatory = mandatory;
  if (!method(channel, AMQP_BASIC_PUBLISH_METHOD, &publish)) return false;
  // The content header: its properties fill at most one frame.
  const size_t headerStart = used_;
  const size_t propertyRoom = frameMax_ - kHead - kEnd - kHeaderFields;
  uint8_t* at = room(kHead + kHeaderFields + propertyRoom + kEnd) + kHead;
  put16(at, AMQP_BASIC_CLASS);
  put16(at + 2, 0);
  put64(at + 4, body.len);
  const int length = encodeProperties(message, amqp_bytes_t{propertyRoom, at + kHeaderFields});
  if (length < 0) {
    // The method frame is already closed; going back to the start drops it too, since the broker
    // would wait for its content header.
    used_ = start;
    return false;
  }
  close(headerStart, AMQP_FRAME_HEADER, channel, kHeaderFields + static_cast<size_t>(length));
  // With a frameMax_ of 131072 a body of 200000 bytes goes as 131064 and 68936; an empty body has
  // no body frame.
  const size_t perFrame = frameMax_ - kHead - kEnd;
  const auto* bytes = static_cast<const uint8_t*>(body.bytes);
  for (size_t offset = 0; offset < body.len; offset += perFrame) {
    const size_t part = std::min(perFrame, body.len - offset);
    const size_t bodyStart = used_;
    std::memcpy(room(kHead + part + kEnd) + kHead, bytes + offset, part);
    close(bodyStart, AMQP_FRAME_BODY, channel, part);
  }
  return true;
}

bool FrameWriter::flush(Leave leave) {
  size_t sent = 0;
  bool failed = fd_ < 0 && used_ > 0;
  // MSG_NOSIGNAL makes a closed connection an error here instead of a SIGPIPE that could end the
  // process.
  const int flags = MSG_NOSIGNAL | (leave == Leave::WithNextSend ? MSG_MORE : 0);
  while (!failed && sent < used_) {
    const ssize_t n = send(fd_, buffer_.data() + sent, used_ - sent, flags);
    if (n > 0) {
      sent += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd writable{fd_, POLLOUT, 0};
      // The limit holds for each wait, so a flush that keeps moving may take longer in all.
      failed = poll(&writable, 1, kSendLimitMillis) <= 0;
    } else {
      failed = true;
    }
  }
  // Dropped after a failure too: part of a frame may have left, so sending again would garble the
  // stream.
  used_ = 0;
  if (buffer_.size() > kKeptBuffer) std::vector<uint8_t>().swap(buffer_);
  return !failed;
}

}  // namespace mqsc
