// The broker exit's frame reader over a socket the harness writes, and its
// decoding of each frame read: the first bytes pick the connection's
// largest frame and the pieces the bytes arrive in, the rest is what the
// broker would send.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "frame_reader.h"

namespace {

// Takes and decodes every whole frame read so far; false once the reader
// gives up.
bool drain(mqsc::FrameReader& reader, amqp_pool_t& pool, unsigned& sum) {
  for (;;) {
    mqsc::RawFrame frame;
    switch (reader.next(frame)) {
      case mqsc::FrameReader::Next::Frame: {
        for (size_t i = 0; i < frame.size; ++i) sum += frame.payload[i];
        amqp_frame_t decoded;
        sum += static_cast<unsigned>(mqsc::decodeFrame(frame, &pool, decoded)) + decoded.channel;
        recycle_amqp_pool(&pool);
        continue;
      }
      case mqsc::FrameReader::Next::Broken:
        return false;
      case mqsc::FrameReader::Next::Partial:
        if (reader.fill() != mqsc::FrameReader::Fill::Read) return true;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3 || size > 65536) return 0;
  const size_t frameMax = 8 + ((size_t{data[0]} << 8 | data[1]) % 4096);
  const size_t piece = 1 + data[2] % 97;
  data += 3;
  size -= 3;
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return 0;
  mqsc::FrameReader reader;
  reader.attach(ends[0], frameMax);
  amqp_pool_t pool;
  init_amqp_pool(&pool, 4096);
  unsigned sum = 0;
  bool going = true;
  for (size_t at = 0; going && at < size; at += piece) {
    const size_t n = piece < size - at ? piece : size - at;
    if (write(ends[1], data + at, n) != static_cast<ssize_t>(n)) break;
    going = drain(reader, pool, sum);
  }
  close(ends[1]);
  if (going) drain(reader, pool, sum);
  close(ends[0]);
  empty_amqp_pool(&pool);
  return sum == 0x7FFFFFFF ? 1 : 0;
}
