/*
 * Checks how a stream buffer writes into a data buffer: when it grows the storage, by how much,
 * and what happens when it may not grow. The tests write through a std::ostream, then call
 * endOfWrite, which brings the data length up to date and raises an error kept from a failed
 * write. RecordingBuffer lists the sizes asked for, so growth is checked request by request.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "recording_buffer.h"
#include "vobutil/error.h"
#include "zemutil/buffer_streams.h"
#include "zemutil/return_codes.h"

namespace {

std::string held(const ZemDataBuffer& buffer) {
  return std::string(buffer.getBuffer(), buffer.getDataLen());
}

TEST(ZemBufStreambuf, FirstBytesGrowAnEmptyBufferTo4096) {
  RecordingBuffer buffer;
  ZemBufStreambuf streambuf(buffer);
  std::ostream os(&streambuf);
  os << "hello";
  streambuf.endOfWrite(os);
  EXPECT_EQ(buffer.requests, std::vector<uint32_t>{4096});
  EXPECT_EQ(buffer.getBufferLen(), 4096u);
  EXPECT_EQ(buffer.getDataLen(), 5u);
  EXPECT_EQ(held(buffer), "hello");
}

TEST(ZemBufStreambuf, StartsOverOldData) {
  char caller[16] = "old content";
  ZemDataBuffer buffer(caller, 11, 16);
  ZemBufStreambuf streambuf(buffer);
  // The old length of 11 is dropped on construction, before anything is written.
  EXPECT_EQ(buffer.getDataLen(), 0u);
  std::ostream os(&streambuf);
  os << "new";
  streambuf.endOfWrite(os);
  EXPECT_EQ(held(buffer), "new");
}

TEST(ZemBufStreambuf, OverflowDoublesAFullBuffer) {
  RecordingBuffer buffer;
  ZemBufStreambuf streambuf(buffer);
  std::ostream os(&streambuf);
  os << std::string(4096, 'x');
  os.put('y');
  streambuf.endOfWrite(os);
  // The 4096 bytes fit exactly, so the second request comes with the one byte after them.
  EXPECT_EQ(buffer.requests, (std::vector<uint32_t>{4096, 8192}));
  EXPECT_EQ(buffer.getDataLen(), 4097u);
  EXPECT_EQ(buffer.getBuffer()[4096], 'y');
}

TEST(ZemBufStreambuf, OverflowOfOneByteDoublesWithoutFloor) {
  RecordingBuffer buffer;
  buffer.extendBuffer(1);
  // Drops the request made by the setup, leaving only those of the stream buffer.
  buffer.requests.clear();
  ZemBufStreambuf streambuf(buffer);
  std::ostream os(&streambuf);
  os.put('a').put('b');
  streambuf.endOfWrite(os);
  // 4096 is the first size of an empty buffer, not a minimum: one full byte doubles to 2.
  EXPECT_EQ(buffer.requests, std::vector<uint32_t>{2});
  EXPECT_EQ(held(buffer), "ab");
}

TEST(ZemBufStreambuf, LargeBlockAsksForWhatItNeeds) {
  RecordingBuffer buffer;
  buffer.extendBuffer(4096);
  buffer.requests.clear();
  ZemBufStreambuf streambuf(buffer);
  std::ostream os(&streambuf);
  os << std::string(100, 'a');
  os << std::string(10000, 'b');
  streambuf.endOfWrite(os);
  // Doubling 4096 would give 8192, too little for 100 + 10000 bytes, so the exact need is
  // requested, and in a single step.
  EXPECT_EQ(buffer.requests, std::vector<uint32_t>{10100});
  EXPECT_EQ(buffer.getDataLen(), 10100u);
}

TEST(ZemBufStreambuf, CharactersIntoFixedStorageStopAtItsEnd) {
  char caller[8] = {};
  ZemDataBuffer buffer(caller, 0, 8);
  buffer.setAutoAlloc(false);
  ZemBufStreambuf streambuf(buffer);
  std::ostream os(&streambuf);
  // Eight characters fit; the ninth sets badbit, and the tenth is not tried on a bad stream.
  for (char c = 'a'; c < 'a' + 10; ++c) os.put(c);
  EXPECT_TRUE(os.bad());
  EXPECT_EQ(held(buffer), "abcdefgh");
  try {
    streambuf.endOfWrite(os);
    FAIL() << "no error raised";
  } catch (const VobError& error) {
    EXPECT_EQ(error.getReturnCode(), ZEMRC_BUFFER_TOO_SMALL);
  }
  EXPECT_THROW(streambuf.checkError(), VobError);  // the error is kept
}

TEST(ZemBufStreambuf, BlockIntoFixedStorageWritesNothing) {
  char caller[8] = {};
  ZemDataBuffer buffer(caller, 0, 8);
  buffer.setAutoAlloc(false);
  ZemBufStreambuf streambuf(buffer);
  std::ostream os(&streambuf);
  os.write("0123456789", 10);
  EXPECT_TRUE(os.bad());
  // A block is taken whole or not at all: 10 bytes into 8 leave the length at 0, unlike the single
  // characters above, which fill the storage.
  EXPECT_EQ(buffer.getDataLen(), 0u);
  EXPECT_THROW(streambuf.endOfWrite(os), VobError);
}

TEST(ZemBufStreambuf, EndOfFileOnlySyncsTheLength) {
  ZemDataBuffer buffer;
  buffer.extendBuffer(16);
  ZemBufStreambuf streambuf(buffer);
  std::ostream os(&streambuf);
  os.put('a');
  EXPECT_EQ(buffer.getDataLen(), 0u);  // still in the put area
  EXPECT_EQ(streambuf.sputc('b'), 'b');
  // The sync moves the length from 0 to 2; until then the buffer does not know of the bytes in the
  // put area.
  EXPECT_EQ(streambuf.pubsync(), 0);
  EXPECT_EQ(held(buffer), "ab");
}

TEST(ZemBufStreambuf, ReadsNothing) {
  ZemDataBuffer buffer;
  ZemBufStreambuf streambuf(buffer);
  std::istream is(&streambuf);
  EXPECT_EQ(is.get(), std::char_traits<char>::eof());
  EXPECT_TRUE(is.eof());
}

}  // namespace
