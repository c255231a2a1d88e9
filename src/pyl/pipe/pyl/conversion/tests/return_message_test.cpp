#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "conversion/message_delivery.h"
#include "core/buffer_blocks.h"
#include "core/tests/test_support.h"
#include "core/trailer_state.h"
#include "pyl/pyl_message.h"
#include "pyl/pyl_options.h"
#include "pylxtra/pyl_error_codes.h"

namespace pyl::test {
namespace {

// A received message (data followed by trailer bytes, and a tag) and the
// caller's message definition it is returned into.
class ReturnMessageTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    handle_ = newConnection(PYL_ELEMENT_SERVER);
    options_.ReceiveOptions = 0;
  }
  void TearDown() override {
    releaseDescriptorBlock(message_.MsgBuffer);
    releaseDescriptorBlock(message_.TagBuffer);
    endConnection(handle_);
  }

  // The receive as the get leaves it: the whole message in `wire`.
  void received(const std::string& data, const std::string& tag) {
    wire_ = data + "TRAILERBYTES";
    tag_ = tag;
    receive_ = PylReceiveControl{};
    receive_.getOptions = &options_;
    receive_.msgBuffer = wire_.data();
    receive_.msgBufferSize = receive_.msgLength = static_cast<uint32_t>(wire_.size());
    receive_.userLength = static_cast<uint32_t>(data.size());
    receive_.tagBuffer = tag_.data();
    receive_.tagBufferSize = receive_.tagLength = static_cast<uint32_t>(tag_.size());
  }
  void callerBuffers(std::vector<char>& data, std::vector<char>& tag) {
    message_ = PYLMSG{};
    message_.Version = PYLMSG_VERSION_3;
    message_.MsgBuffer = PYLBUFFER{0, static_cast<uint32_t>(data.size()), data.data()};
    message_.TagBuffer = PYLBUFFER{0, static_cast<uint32_t>(tag.size()), tag.data()};
  }
  // The caller holds a library block of `size` bytes whose descriptor
  // claims `claimed` bytes, and a tag buffer of its own.
  void* libraryDataBuffer(uint32_t size, uint32_t claimed) {
    void* block = nullptr;
    EXPECT_EQ(pylBufferAlloc(0, PYL_BLOCK_CONTEXT | PYL_BLOCK_APPLICATION, size, &block), 1);
    message_ = PYLMSG{};
    message_.MsgBuffer = PYLBUFFER{PYLBUFFER_LIBRARY, claimed, block};
    message_.TagBuffer = PYLBUFFER{0, sizeof ownTag_, ownTag_};
    return block;
  }
  // The get did not fit: the whole message sits in a block of `needed`
  // bytes that the receive holds.
  PylGetBuffer receivedIntoTruncationBlock(const std::string& data, uint32_t needed) {
    PylGetBuffer room{-1, nullptr, nullptr, 0};
    EXPECT_EQ(pylCoreHandleTruncated(handle_, &room, needed, static_cast<uint32_t>(data.size())),
              1);
    received(data, "");
    std::memcpy(room.buffer, wire_.data(), std::min<size_t>(wire_.size(), room.size));
    receive_.msgBuffer = room.buffer;
    receive_.allocatedBlocks[0] = room.block;
    return room;
  }
  static std::string text(const PYLBUFFER& buffer, int32_t length) {
    return std::string(static_cast<const char*>(buffer.pBuffer), static_cast<size_t>(length));
  }

  HPYL handle_ = 0;
  PYLGETOPT options_{};
  std::string wire_;
  std::string tag_;
  PylReceiveControl receive_{};
  PYLMSG message_{};
  char ownTag_[4] = {};
};

TEST_F(ReturnMessageTest, FillsTheCallersBuffersAndZeroesWhatFollows) {
  std::vector<char> data(32, 'x');
  std::vector<char> tag(8, 'y');
  callerBuffers(data, tag);
  received("hello", "tg");
  ASSERT_EQ(pylCoreReturnMessage(handle_, &receive_, &message_), 1);
  EXPECT_EQ(message_.MsgLen, 5);
  EXPECT_EQ(message_.TagLen, 2);
  EXPECT_EQ(std::string(data.data(), 5), "hello");
  EXPECT_EQ(std::string(tag.data(), 2), "tg");
  EXPECT_EQ(std::string(data.begin() + 5, data.end()), std::string(27, '\0'));
  EXPECT_EQ(std::string(tag.begin() + 2, tag.end()), std::string(6, '\0'));
  EXPECT_EQ(message_.MsgBuffer.Status, 0u);
  EXPECT_EQ(message_.MsgBuffer.pBuffer, data.data());
}

TEST_F(ReturnMessageTest, DataAlreadyInTheCallersBufferHasItsTrailersWiped) {
  received("payload", "");
  std::vector<char> data(wire_.begin(), wire_.end());
  std::vector<char> tag(4, 'q');
  callerBuffers(data, tag);
  receive_.msgBuffer = data.data();
  receive_.tagBuffer = nullptr;
  ASSERT_EQ(pylCoreReturnMessage(handle_, &receive_, &message_), 1);
  EXPECT_EQ(std::string(data.begin(), data.end()), "payload" + std::string(12, '\0'));
  EXPECT_EQ(message_.TagLen, 0);
}

TEST_F(ReturnMessageTest, ABridgeKeepsTheBytesBehindTheData) {
  endConnection(handle_);
  handle_ = newConnection(PYL_ELEMENT_BRIDGE);
  std::vector<char> data(16, 'x');
  std::vector<char> tag(4, 'y');
  callerBuffers(data, tag);
  received("abc", "t");
  ASSERT_EQ(pylCoreReturnMessage(handle_, &receive_, &message_), 1);
  EXPECT_EQ(std::string(data.begin(), data.end()), "abc" + std::string(13, 'x'));
}

TEST_F(ReturnMessageTest, TooSmallWithoutAllocationReportsTheLengthNeeded) {
  std::vector<char> data(4, 'x');
  std::vector<char> tag(8, 'y');
  callerBuffers(data, tag);
  received("longer than four", "tag");
  EXPECT_EQ(pylCoreReturnMessage(handle_, &receive_, &message_), 0);
  EXPECT_RECORDED(PYLRC_BUFFER_TOO_SMALL, 2);
  EXPECT_EQ(message_.MsgLen, 16);
  EXPECT_EQ(std::string(data.begin(), data.end()), "xxxx");  // nothing written
  EXPECT_EQ(std::string(tag.begin(), tag.end()), std::string(8, 'y'));
  EXPECT_EQ(message_.MsgBuffer.pBuffer, data.data());

  clearErrors();
  std::vector<char> bigData(64);
  std::vector<char> smallTag(1, 'y');
  callerBuffers(bigData, smallTag);
  EXPECT_EQ(pylCoreReturnMessage(handle_, &receive_, &message_), 0);
  EXPECT_RECORDED(PYLRC_BUFFER_TOO_SMALL, 1);
  EXPECT_EQ(message_.TagLen, 3);
  EXPECT_EQ(bigData[0], '\0');
}

TEST_F(ReturnMessageTest, AutoAllocateHandsOutLibraryBlocks) {
  options_.ReceiveOptions = PYLGOPT_AUTOALLOC;
  std::vector<char> data(4, 'x');
  std::vector<char> tag(1, 'y');
  callerBuffers(data, tag);
  received("longer than four", "tag");
  ASSERT_EQ(pylCoreReturnMessage(handle_, &receive_, &message_), 1);
  EXPECT_EQ(message_.MsgBuffer.Status, PYLBUFFER_LIBRARY);
  EXPECT_EQ(message_.MsgBuffer.BufLen, 16u);
  EXPECT_EQ(text(message_.MsgBuffer, message_.MsgLen), "longer than four");
  EXPECT_EQ(message_.TagBuffer.Status, PYLBUFFER_LIBRARY);
  EXPECT_EQ(text(message_.TagBuffer, message_.TagLen), "tag");
  const PylBlockHeader* block = libraryBlock(message_.MsgBuffer.pBuffer);
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(block->flags & PYL_BLOCK_APPLICATION);
  EXPECT_EQ(std::string(data.begin(), data.end()), "xxxx");  // the caller's own is untouched
}

TEST_F(ReturnMessageTest, ALibraryBufferTooSmallIsReplacedAndReleased) {
  void* old = libraryDataBuffer(2, 2);
  received("grown", "");
  ASSERT_EQ(pylCoreReturnMessage(handle_, &receive_, &message_), 1);
  EXPECT_NE(message_.MsgBuffer.pBuffer, old);
  EXPECT_EQ(libraryBlock(old), nullptr);
  EXPECT_EQ(text(message_.MsgBuffer, message_.MsgLen), "grown");
}

TEST_F(ReturnMessageTest, ALibraryDescriptorOffersNoMoreThanItsBlock) {
  // The descriptor claims more than the block holds.
  void* block = libraryDataBuffer(4, 4096);
  received("twelve bytes", "");
  ASSERT_EQ(pylCoreReturnMessage(handle_, &receive_, &message_), 1);
  EXPECT_NE(message_.MsgBuffer.pBuffer, block);
  EXPECT_EQ(message_.MsgBuffer.BufLen, 12u);
  EXPECT_EQ(text(message_.MsgBuffer, message_.MsgLen), "twelve bytes");
}

TEST_F(ReturnMessageTest, ATruncatedGetsBlockGoesToTheCallerAsItIs) {
  options_.ReceiveOptions = PYLGOPT_AUTOALLOC;
  const PylGetBuffer room = receivedIntoTruncationBlock(std::string(30, 'd'), 40);
  ASSERT_NE(room.buffer, nullptr);
  EXPECT_EQ(room.size, 40u);
  EXPECT_EQ(room.block, room.buffer);
  std::vector<char> data(8);
  std::vector<char> tag(4);
  callerBuffers(data, tag);
  ASSERT_EQ(pylCoreReturnMessage(handle_, &receive_, &message_), 1);
  EXPECT_EQ(message_.MsgBuffer.pBuffer, room.block);
  EXPECT_EQ(message_.MsgBuffer.BufLen, 40u);
  EXPECT_EQ(text(message_.MsgBuffer, 40), std::string(30, 'd') + std::string(10, '\0'));
  EXPECT_EQ(receive_.allocatedBlocks[0], nullptr);
}

TEST_F(ReturnMessageTest, ATruncatedGetsBlockIsReleasedWhenTheDataFitsTheCaller) {
  const PylGetBuffer room = receivedIntoTruncationBlock(std::string(10, 'd'), 40);
  std::vector<char> data(16);
  std::vector<char> tag(4);
  callerBuffers(data, tag);
  ASSERT_EQ(pylCoreReturnMessage(handle_, &receive_, &message_), 1);
  EXPECT_EQ(std::string(data.data(), 10), std::string(10, 'd'));
  EXPECT_EQ(libraryBlock(room.block), nullptr);
  EXPECT_EQ(receive_.msgBuffer, data.data());
}

TEST_F(ReturnMessageTest, BadReceiveLengthsAreRefused) {
  std::vector<char> data(8);
  std::vector<char> tag(8);
  callerBuffers(data, tag);
  received("abc", "t");
  receive_.userLength = receive_.msgLength + 1;
  EXPECT_EQ(pylCoreReturnMessage(handle_, &receive_, &message_), 0);
  EXPECT_RECORDED(PYLRC_INVALID_PARAMETER, 3);
  clearErrors();
  received("abc", "t");
  receive_.tagLength = receive_.tagBufferSize + 1;
  EXPECT_EQ(pylCoreReturnMessage(handle_, &receive_, &message_), 0);
  EXPECT_RECORDED(PYLRC_INVALID_PARAMETER, 3);
  clearErrors();
  EXPECT_EQ(pylCoreReturnMessage(0, &receive_, &message_), 0);
  EXPECT_RECORDED(PYLRC_INVALID_CONTEXT, 1);
}

class TruncatedGetTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    handle_ = newConnection();
  }
  void TearDown() override { endConnection(handle_); }
  HPYL handle_ = 0;
};

TEST_F(TruncatedGetTest, WithoutALimitANewBlockReplacesTheHeldOne) {
  PylGetBuffer room{-1, nullptr, nullptr, 0};
  ASSERT_EQ(pylCoreHandleTruncated(handle_, &room, 100, 80), 1);
  void* first = room.block;
  ASSERT_EQ(pylCoreHandleTruncated(handle_, &room, 200, 180), 1);
  EXPECT_EQ(libraryBlock(first), nullptr);
  EXPECT_EQ(room.size, 200u);
  std::memset(room.buffer, 1, room.size);  // the whole size is writable
  pylBufferRelease(0, room.block);
}

TEST_F(TruncatedGetTest, TheCallersOwnMemoryIsNeverReleased) {
  std::vector<char> own(16);
  PylGetBuffer room{-1, own.data(), own.data(), 16};
  ASSERT_EQ(pylCoreHandleTruncated(handle_, &room, 32, 20), 1);
  EXPECT_NE(room.buffer, own.data());
  own[0] = 'k';  // still the caller's
  pylBufferRelease(0, room.block);
}

TEST_F(TruncatedGetTest, WithinTheLimitTheLocalBufferServes) {
  PylGetBuffer room{64, nullptr, nullptr, 0};
  ASSERT_EQ(pylCoreHandleTruncated(handle_, &room, 100, 60), 1);
  EXPECT_EQ(room.buffer, trailerStateOf(*pylContextAccess())->localBuffer);
  EXPECT_GE(room.size, 100u);
  std::memset(room.buffer, 1, room.size);
  EXPECT_EQ(room.block, nullptr);
}

TEST_F(TruncatedGetTest, BeyondTheLimitNothingIsGiven) {
  PylGetBuffer room{64, nullptr, nullptr, 0};
  EXPECT_EQ(pylCoreHandleTruncated(handle_, &room, 100, 65), 0);
  EXPECT_EQ(room.buffer, nullptr);
  room.limit = -5;
  EXPECT_EQ(pylCoreHandleTruncated(handle_, &room, 100, 0), 0);
  EXPECT_EQ(pylCoreHandleTruncated(handle_, nullptr, 100, 0), 0);
  EXPECT_RECORDED(PYLRC_INVALID_PARAMETER, 1);
}

TEST_F(TruncatedGetTest, LocalBufferKeepsDataThatAlreadySitsInIt) {
  std::string data(10, 'a');
  PylSendControl send{};
  send.msgBuffer = data.data();
  send.msgLength = 10;
  void* local = nullptr;
  ASSERT_EQ(pylCoreLocalBuffer(handle_, &send, 16, &local), 1);
  EXPECT_EQ(std::string(static_cast<char*>(local), 10), data);
  // Growing the buffer the data already sits in keeps the data.
  send.msgBuffer = local;
  void* grown = nullptr;
  ASSERT_EQ(pylCoreLocalBuffer(handle_, &send, 4096, &grown), 1);
  EXPECT_EQ(std::string(static_cast<char*>(grown), 10), data);
  EXPECT_GE(trailerStateOf(*pylContextAccess())->localBufferSize, 4096u);
  // A size below the data still holds all of it.
  std::string big(5000, 'b');
  send.msgBuffer = big.data();
  send.msgLength = 5000;
  ASSERT_EQ(pylCoreLocalBuffer(handle_, &send, 1, &grown), 1);
  EXPECT_EQ(std::string(static_cast<char*>(grown), 5000), big);
  EXPECT_EQ(pylCoreLocalBuffer(handle_, nullptr, 1, &grown), 0);
  EXPECT_RECORDED(PYLRC_INVALID_PARAMETER, 1);
}

}  // namespace
}  // namespace pyl::test
