/*
 * Tests a set of data entries kept behind a handle, each stored under a type and a method and read
 * back by that key or in a walk. The fixture holds one handle, which the first store creates and
 * TearDown closes, and one output descriptor that successive reads share. Calls that work on the
 * block instead of the handle get it from block(), so a store has to come first.
 */
#include <algorithm>
#include <string>
#include <thread>

#include "core/buffer_blocks.h"
#include "core/ils_data.h"
#include "core/tests/test_support.h"
#include "pylxtra/pyl_error_codes.h"

namespace pyl {
namespace {

class IlsData : public test::CoreTest {
 protected:
  // A test that closes the handle itself has to set handle_ to 0, or it would be closed a second
  // time here.
  void TearDown() override {
    if (handle_) pylILSDataClose(pylContextAccess(), handle_);
  }
  int32_t store(uint32_t type, uint32_t method, std::string text) {
    PYLBUFFER buffer{0, static_cast<uint32_t>(text.size()), text.data()};
    return pylILSDataStore(&handle_, type, method, &buffer, buffer.BufLen);
  }
  PYLILSDATA* block() {
    PYLILSDATA* found = nullptr;
    EXPECT_EQ(pylILSDataAccess(0, &handle_, &found), 1);
    return found;
  }
  // "type:method:text", or "-" when the read failed.
  std::string readNext() {
    uint32_t type = 0, method = 0, length = 0;
    if (!pylILSDataGetBuff(block(), &type, &method, PYLIOPT_NEXT, &out_, &length)) return "-";
    // The recorded length can exceed the bytes held: three bytes stored with length 99 must still
    // give three characters, so the smaller number bounds the string.
    return std::to_string(type) + ":" + std::to_string(method) + ":" +
           std::string(static_cast<char*>(out_.pBuffer), std::min(length, out_.BufLen));
  }

  // The allocator may hand a released block's address out again, so a
  // release shows in the number of the context's blocks, not in addresses.
  static int contextBlockCount() {
    int count = 0;
    for (PylBlockHeader* b = pylContextAccess()->buffers.blocks.oldest; b; b = b->newer) ++count;
    return count;
  }

  HPYLILS handle_ = 0;
  PYLBUFFER out_{};
};

TEST_F(IlsData, StoreWithHandleZeroCreatesAHandle) {
  ASSERT_EQ(store(2, 7, "data"), 1);
  EXPECT_NE(handle_, 0u);
  // An empty descriptor offers no room, so the call has to supply a library block, which this test
  // then releases.
  PYLBUFFER out{};
  uint32_t length = 0;
  ASSERT_EQ(pylILSDataRetrieve(handle_, 2, 7, &out, &length), 1);
  EXPECT_EQ(std::string(static_cast<char*>(out.pBuffer), 4), "data");
  EXPECT_EQ(out.Status, PYLBUFFER_LIBRARY);
  EXPECT_NE(libraryBlock(out.pBuffer), nullptr);
  pylBufferRelease(0, out.pBuffer);
}

TEST_F(IlsData, ExistingKeyNeedsReplace) {
  ASSERT_EQ(store(2, 1, "old"), 1);
  PYLBUFFER buffer{0, 3, const_cast<char*>("new")};
  EXPECT_EQ(pylILSDataSetBuff(block(), 2, 1, 0, &buffer, 3), 0);
  EXPECT_RECORDED(PYLRC_BUFFER_EXISTS, 1);
  ASSERT_EQ(pylILSDataSetBuff(block(), 2, 1, PYLIOPT_REPLACE, &buffer, 99), 1);
  EXPECT_EQ(readNext(), "2:1:new");
  uint32_t type = 2, method = 1, length = 0;
  ASSERT_EQ(pylILSDataGetBuff(block(), &type, &method, 0, &out_, &length), 1);
  EXPECT_EQ(length, 99u);  // the data length as given, whatever the size
}

TEST_F(IlsData, NextReadsInInsertionOrderThenFailsOnceThenRestarts) {
  ASSERT_EQ(store(2, 3, "c"), 1);
  ASSERT_EQ(store(6, 1, "a"), 1);
  ASSERT_EQ(store(2, 2, "b"), 1);
  EXPECT_EQ(readNext(), "2:3:c");
  EXPECT_EQ(readNext(), "6:1:a");
  EXPECT_EQ(readNext(), "2:2:b");
  EXPECT_EQ(readNext(), "-");
  EXPECT_RECORDED(PYLRC_NO_DATA_AVAILABLE, 1);
  EXPECT_EQ(readNext(), "2:3:c");
  pylILSDataClear(block(), 9, 9);  // a missing entry is no error; the walk restarts
  EXPECT_EQ(readNext(), "2:3:c");
}

TEST_F(IlsData, SmallCallerBufferIsReplacedByALibraryBlock) {
  ASSERT_EQ(store(2, 1, "0123456789"), 1);
  void* first = nullptr;
  ASSERT_EQ(pylBufferAlloc(0, PYL_BLOCK_CONTEXT | PYL_BLOCK_APPLICATION, 2, &first), 1);
  // The status marks the two bytes as a library block, so the read may release it when the ten
  // stored bytes do not fit.
  out_ = PYLBUFFER{PYLBUFFER_LIBRARY, 2, first};
  int blocksBefore = contextBlockCount();
  EXPECT_EQ(readNext(), "2:1:0123456789");
  EXPECT_EQ(out_.BufLen, 10u);
  EXPECT_EQ(contextBlockCount(), blocksBefore);  // the earlier library buffer was released
  if (out_.pBuffer != first) {
    EXPECT_EQ(libraryBlock(first), nullptr);
  }
  // The replacement must carry the application flag that the first block was allocated with.
  EXPECT_TRUE(libraryBlock(out_.pBuffer)->flags & PYL_BLOCK_APPLICATION);
}

TEST_F(IlsData, ForeignStaleAndMadeUpHandlesAreRefused) {
  HPYLILS foreign = 0;
  // The handle is made on another thread and its value is then tried on this one, where access
  // must fail.
  test::onFreshThread([&] {
    PYLBUFFER buffer{0, 1, const_cast<char*>("x")};
    ASSERT_EQ(pylILSDataStore(&foreign, 2, 1, &buffer, 1), 1);
  });
  PYLILSDATA* found = nullptr;
  EXPECT_EQ(pylILSDataAccess(0, &foreign, &found), 0);
  EXPECT_RECORDED(PYLRC_INVALID_HANDLE, 2);

  ASSERT_EQ(store(2, 1, "x"), 1);
  HPYLILS closed = handle_;
  EXPECT_EQ(pylILSDataClose(pylContextAccess(), closed), 1);
  // Keeps TearDown away from the closed handle; its old value lives on in closed for the second
  // attempt.
  handle_ = 0;
  // The foreign handle recorded the same code and position, so without this clear the check below
  // could be met by that earlier error.
  clearErrors();
  EXPECT_EQ(pylILSDataClose(pylContextAccess(), closed), 0);
  EXPECT_RECORDED(PYLRC_INVALID_HANDLE, 2);
  HPYLILS madeUp = 0x13572468;
  clearErrors();
  EXPECT_EQ(pylILSDataAccess(0, &madeUp, &found), 0);
  EXPECT_RECORDED(PYLRC_INVALID_HANDLE, 2);
}

}  // namespace
}  // namespace pyl
