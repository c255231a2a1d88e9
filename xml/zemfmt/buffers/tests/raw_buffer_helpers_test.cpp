/*
 * Checks how the two buffer helpers grow storage, move their positions and fail. The write tests
 * compare storage size, data length and content after writes that fit and writes that do not. The
 * failure tests also look at the state after the exception, which must be the same as before the
 * call.
 */
#include "zemfmt/raw_buffer_helpers.h"

#include <gtest/gtest.h>

#include <string>

#include "vobutil/error.h"
#include "zemutil/data_buffer.h"
#include "zemutil/return_codes.h"

namespace {

// A buffer of exactly `size` bytes of its own, holding no data.
ZemDataBuffer bufferOfSize(uint32_t size) {
  ZemDataBuffer buffer;
  buffer.extendBuffer(size);
  buffer.setDataLen(0);
  return buffer;
}

// One row of the growth test: the storage size at the start, two writes, and the storage size
// expected after both.
struct WriteCase {
  uint32_t size;
  uint32_t before;  // bytes written first
  uint32_t length;  // bytes of the second write
  uint32_t grownTo;
};

// In the first row 90 + 20 = 110 bytes exceed the 100 available, so the storage grows to 100 + 20
// + 4096 = 4216. Growing from the position would give 4206 instead.
TEST(ZemRawBufferWriteHelper, GrowsOnlyWhenTheBytesDoNotFit) {
  const WriteCase cases[] = {
      {100, 90, 20, 100 + 20 + 4096},  // grows from the size, not the position
      {100, 90, 10, 100},              // exactly fills the buffer
      {100, 90, 11, 100 + 11 + 4096},  // one byte more than the room
      {100, 90, 0, 100},               // nothing to write
      {0, 0, 1, 1 + 4096},
  };
  for (const WriteCase& c : cases) {
    ZemDataBuffer buffer = bufferOfSize(c.size);
    ZemRawBufferWriteHelper writer(buffer);
    const std::string first(c.before, 'a');
    writer.write(first.data(), c.before);
    // Different letters for the two writes show whether a growth lost or overwrote the first one.
    const std::string second(c.length, 'b');
    writer.write(second.data(), c.length);
    EXPECT_EQ(buffer.getBufferLen(), std::max(c.grownTo, c.size)) << c.size << "/" << c.length;
    EXPECT_EQ(buffer.getDataLen(), c.before + c.length);
    EXPECT_EQ(writer.getPosition(), c.before + c.length);
    EXPECT_EQ(std::string(buffer.getBuffer(), buffer.getDataLen()), first + second)
        << "earlier bytes stay in place after a growth";
  }
}

TEST(ZemRawBufferWriteHelper, ManySmallWritesGrowOncePer4096Bytes) {
  ZemDataBuffer buffer = bufferOfSize(0);
  ZemRawBufferWriteHelper writer(buffer);
  int growths = 0;
  // The size is remembered between writes, so that a growth shows up as a change.
  uint32_t size = buffer.getBufferLen();
  for (int i = 0; i < 10000; ++i) {
    const char byte = static_cast<char>(i);
    writer.write(&byte, 1);
    if (buffer.getBufferLen() != size) ++growths;
    size = buffer.getBufferLen();
  }
  EXPECT_EQ(buffer.getDataLen(), 10000u);
  // From 0 the first byte grows the storage to 1 + 4096 = 4097. It is full after 4097 bytes and
  // grows to 8194, then to 12291, which holds all 10000.
  EXPECT_EQ(growths, 3);
  EXPECT_EQ(buffer.getBuffer()[9999], static_cast<char>(9999));
}

TEST(ZemRawBufferWriteHelper, CallerStorageThatCannotGrowRaises) {
  char storage[4];
  ZemDataBuffer buffer(storage, 0, sizeof storage);
  // With automatic allocation off, the four-byte array cannot be exchanged for larger storage.
  buffer.setAutoAlloc(false);
  ZemRawBufferWriteHelper writer(buffer);
  writer.write("abc", 3);
  try {
    // Three bytes are in use and two more make five, one more than the array holds.
    writer.write("de", 2);
    ADD_FAILURE() << "wrote past the caller's storage";
  } catch (const VobError& error) {
    EXPECT_EQ(error.getReturnCode(), ZEMRC_BUFFER_TOO_SMALL);
  }
  // Space is ensured before the copy and before the position moves, so the failed write leaves
  // both counts at 3.
  EXPECT_EQ(writer.getPosition(), 3u);
  EXPECT_EQ(buffer.getDataLen(), 3u);
}

TEST(ZemRawBufferReadHelper, ReadsAndCountsWhatIsLeft) {
  std::string text = "0123456789";
  ZemDataBuffer buffer(text.data(), static_cast<uint32_t>(text.size()));
  ZemRawBufferReadHelper reader(buffer);
  EXPECT_EQ(reader.available(), 10u);
  char four[4];
  reader.read(four, 4);
  EXPECT_EQ(std::string(four, 4), "0123");
  EXPECT_EQ(reader.available(), 6u);
  // A read of no bytes accepts a null destination and leaves the position alone.
  reader.read(nullptr, 0);
  EXPECT_EQ(reader.getPosition(), 4u);
}

TEST(ZemRawBufferReadHelper, ReadingPastTheDataFailsTheCheckAndChangesNothing) {
  std::string text = "abc";
  ZemDataBuffer buffer(text.data(), 3);
  ZemRawBufferReadHelper reader(buffer);
  // The 'x' is a marker: it must survive the failed read, which shows that the check comes before
  // the copy.
  char out[8] = {'x'};
  // One byte is left from here, and two are asked for.
  reader.setPosition(2);
  try {
    reader.read(out, 2);
    ADD_FAILURE() << "read past the data";
  } catch (const VobError& error) {
    EXPECT_EQ(error.getReturnCode(), ZEMRC_INTERNAL_ERROR);
    // The text of the failed condition is part of the error message.
    EXPECT_NE(std::string(error.getErrorMessage()).find("available()>=length"), std::string::npos);
  }
  EXPECT_EQ(out[0], 'x');
  EXPECT_EQ(reader.getPosition(), 2u);

  reader.setPosition(7);  // the reader may move past the end
  EXPECT_EQ(reader.available(), 0u);
  // Zero bytes can be read even past the end, because 0 available is not less than 0; a single
  // byte already fails.
  reader.read(out, 0);
  EXPECT_THROW(reader.read(out, 1), VobError);
}

}  // namespace
