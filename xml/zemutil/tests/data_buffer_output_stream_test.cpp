/*
 * Checks how the output stream treats the buffer it writes into: it empties it on construction,
 * asks for storage when a block does not fit, and leaves the bytes already written in place when
 * growth is refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "recording_buffer.h"
#include "vobutil/error.h"
#include "zemutil/buffer_streams.h"
#include "zemutil/return_codes.h"

namespace {

TEST(ZemDataBufferOutputStream, FirstBlockGrowsAnEmptyBufferTo4096) {
  RecordingBuffer buffer;
  ZemDataBufferOutputStream stream(buffer);
  stream.write("abc", 3);
  EXPECT_EQ(buffer.requests, std::vector<uint32_t>{4096});
  EXPECT_EQ(buffer.getDataLen(), 3u);
  stream.write("de", 2);
  EXPECT_EQ(std::string(buffer.getBuffer(), buffer.getDataLen()), "abcde");
}

TEST(ZemDataBufferOutputStream, EmptiesTheBufferAndDoublesWhenFull) {
  RecordingBuffer buffer;
  buffer.extendBuffer(4096);
  buffer.setDataLen(4000);
  // The set-up's own extendBuffer was recorded too; clearing leaves just the stream's requests.
  buffer.requests.clear();
  ZemDataBufferOutputStream stream(buffer);
  EXPECT_EQ(buffer.getDataLen(), 0u);
  const std::string block(3000, 'z');
  stream.write(block.data(), 3000);
  stream.write(block.data(), 3000);
  // The first 3000 bytes fit the 4096 at hand; the second block needs 3000 + 3000 = 6000, hence a
  // single request.
  EXPECT_EQ(buffer.requests, std::vector<uint32_t>{6000});
  EXPECT_EQ(buffer.getDataLen(), 6000u);
}

TEST(ZemDataBufferOutputStream, FixedStorageRaisesAndKeepsItsData) {
  EXPECT_EQ(raisedCode([] {
              char caller[8] = {};
              ZemDataBuffer buffer(caller, 0, 8);
              buffer.setAutoAlloc(false);
              ZemDataBufferOutputStream stream(buffer);
              stream.write("0123", 4);
              try {
                stream.write("456789", 6);
              } catch (...) {
                EXPECT_EQ(buffer.getDataLen(), 4u);
                throw;
              }
            }),
            ZEMRC_BUFFER_TOO_SMALL);
}

}  // namespace
