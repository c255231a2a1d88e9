#include <cstdlib>
#include <cstring>

#include "core/buffer_blocks.h"
#include "core/route_handles.h"
#include "core/tests/test_support.h"
#include "pylxtra/pyl_error_codes.h"

namespace pyl {
namespace {

class BufferBlocks : public test::ConnectionTest {
 protected:
  static uint32_t wordAt(const void* data, uint64_t offset) {
    uint32_t word;
    std::memcpy(&word, static_cast<const char*>(data) + offset, 4);
    return word;
  }
  static bool contextListHolds(const void* data) {
    for (PylBlockHeader* b = pylContextAccess()->buffers.blocks.oldest; b; b = b->newer)
      if (b->data == data) return true;
    return false;
  }
};

TEST_F(BufferBlocks, PaddingAndTrailingSignature) {
  struct Case {
    uint32_t flags;
    uint64_t padded;
  };
  for (Case c : {Case{PYL_BLOCK_CONTEXT, 8}, Case{PYL_BLOCK_CONTEXT | PYL_BLOCK_APPLICATION, 24}}) {
    void* data = nullptr;
    ASSERT_EQ(pylBufferAlloc(0, c.flags, 5, &data), 1);
    EXPECT_EQ(paddedLength(5, c.flags), c.padded);
    for (uint64_t i = 0; i < c.padded; ++i) EXPECT_EQ(static_cast<char*>(data)[i], 0) << i;
    EXPECT_EQ(wordAt(data, c.padded), PYL_MEMBLOCK_SIGNATURE);
    EXPECT_TRUE(contextListHolds(data));
    pylBufferRelease(0, data);
    EXPECT_FALSE(contextListHolds(data));
  }
}

// A block whose data its caller writes whole is not zeroed, but the room
// behind the data always is, on fresh memory and on a block kept from an
// earlier owner (which left its bytes in it).
TEST_F(BufferBlocks, AWrittenBlockHasOnlyTheRoomBehindItsDataZeroed) {
  struct Case {
    const char* name;
    uint32_t flags;
    uint32_t size;
  };
  const Case cases[] = {
      {"context, padded", PYL_BLOCK_CONTEXT, 5},
      {"application room", PYL_BLOCK_CONTEXT | PYL_BLOCK_APPLICATION, 5},
      {"large application block", PYL_BLOCK_CONTEXT | PYL_BLOCK_APPLICATION, 70001},
  };
  for (const Case& c : cases) {
    const uint64_t padded = paddedLength(c.size, c.flags);
    for (int round = 0; round < 2; ++round) {
      // The second round's block is the first's, kept when it was released.
      void* data = nullptr;
      ASSERT_EQ(bufferAllocate(0, c.flags, c.size, &data, BlockData::Written), 1) << c.name;
      char* bytes = static_cast<char*>(data);
      for (uint64_t i = c.size; i < padded; ++i) ASSERT_EQ(bytes[i], 0) << c.name << " " << i;
      EXPECT_EQ(wordAt(data, padded), PYL_MEMBLOCK_SIGNATURE) << c.name;
      EXPECT_TRUE(contextListHolds(data)) << c.name;
      std::memset(bytes, 0x5A, padded);
      pylBufferRelease(0, data);
      EXPECT_EQ(test::mainError().returnCode, 0u) << c.name;
    }
    // A zero-filled block on the same memory holds no byte of the last owner.
    void* data = nullptr;
    ASSERT_EQ(bufferAllocate(0, c.flags, c.size, &data, BlockData::Zeroed), 1) << c.name;
    for (uint64_t i = 0; i < padded; ++i)
      ASSERT_EQ(static_cast<char*>(data)[i], 0) << c.name << " " << i;
    pylBufferRelease(0, data);
  }
}

TEST_F(BufferBlocks, OverrunIsReportedAndTheBlockStaysListed) {
  void* data = nullptr;
  ASSERT_EQ(pylBufferAlloc(0, PYL_BLOCK_CONTEXT, 5, &data), 1);
  char* bytes = static_cast<char*>(data);
  char saved = bytes[8];
  bytes[8] ^= 0x5A;  // one byte past the padded length
  pylBufferRelease(0, data);
  EXPECT_RECORDED(PYLRC_STORAGE_FAILURE, 4);
  EXPECT_TRUE(contextListHolds(data));
  bytes[8] = saved;
  pylBufferRelease(0, data);
  EXPECT_FALSE(contextListHolds(data));
}

TEST_F(BufferBlocks, PointersTheLibraryDidNotHandOutAreRefused) {
  char onStack[64] = {};
  void* fromMalloc = std::malloc(64);
  void* released = nullptr;
  ASSERT_EQ(pylBufferAlloc(connection_, 0, 16, &released), 1);
  pylBufferRelease(connection_, released);
  for (void* foreign : {static_cast<void*>(onStack + 32), fromMalloc, released}) {
    clearErrors();
    pylBufferRelease(0, foreign);
    EXPECT_RECORDED(PYLRC_STORAGE_FAILURE, 3);
    void* moved = foreign;
    EXPECT_EQ(pylBufferRealloc(connection_, 0, 8, &moved), 0);
    EXPECT_EQ(moved, foreign);
  }
  std::free(fromMalloc);
}

TEST_F(BufferBlocks, ArgumentAndHandleErrors) {
  void* data = nullptr;
  EXPECT_EQ(pylBufferAlloc(0, 0, 8, &data), 0);
  EXPECT_RECORDED(PYLRC_INVALID_PARAMETER, 1);
  clearErrors();
  EXPECT_EQ(pylBufferAlloc(0xBADBAD, 0, 8, &data), 0);
  EXPECT_RECORDED(PYLRC_INVALID_CONTEXT, 2);
  clearErrors();
  pylBufferRelease(0, nullptr);
  EXPECT_RECORDED(PYLRC_INVALID_PARAMETER, 1);
  clearErrors();
  pylBufferTerminate(connection_, 2);
  EXPECT_RECORDED(PYLRC_INVALID_PARAMETER, 1);
}

TEST_F(BufferBlocks, ReallocKeepsTheFirstBytesAndItsScope) {
  void* data = nullptr;
  ASSERT_EQ(pylBufferAlloc(0, PYL_BLOCK_CONTEXT, 10, &data), 1);
  std::memcpy(data, "0123456789", 10);
  void* moved = data;
  EXPECT_EQ(pylBufferRealloc(connection_, 0, 4, &moved), 0);
  EXPECT_RECORDED(PYLRC_INVALID_PARAMETER, 3);
  ASSERT_EQ(pylBufferRealloc(connection_, PYL_BLOCK_CONTEXT, 4, &moved), 1);
  EXPECT_EQ(std::memcmp(moved, "0123", 4), 0);
  EXPECT_EQ(libraryBlock(moved)->size, 4u);
  EXPECT_EQ(libraryBlock(data), nullptr);
  pylBufferRelease(0, moved);
}

TEST_F(BufferBlocks, ReallocAcrossConnectionsIsRefused) {
  HPYL other = test::newConnection();
  void* data = nullptr;
  ASSERT_EQ(pylBufferAlloc(other, 0, 8, &data), 1);
  EXPECT_EQ(pylBufferRealloc(connection_, 0, 16, &data), 0);
  EXPECT_RECORDED(PYLRC_INVALID_PARAMETER, 4);
  test::endConnection(other);
  EXPECT_EQ(libraryBlock(data), nullptr);  // released with its connection
}

TEST_F(BufferBlocks, RouteHandleServesAsConnectionHandle) {
  PylRoute* route = nullptr;
  HSTOREQ routeHandle = 0;
  ASSERT_EQ(pylRouteAlloc(connection_, &route, &routeHandle), 1);
  void* data = nullptr;
  ASSERT_EQ(pylBufferAlloc(routeHandle, 0, 8, &data), 1);
  EXPECT_EQ(libraryBlock(data)->ownerHandle, connection_);
  pylRouteRelease(connection_, routeHandle);
  // The block belongs to the connection and survives its route.
  pylBufferRelease(connection_, data);
  EXPECT_EQ(test::mainError().returnCode, 0u);
}

TEST_F(BufferBlocks, TerminateReleasesEveryBlockOfTheScope) {
  void* blocks[3] = {};
  for (auto*& b : blocks) ASSERT_EQ(pylBufferAlloc(connection_, 0, 12, &b), 1);
  pylBufferTerminate(connection_, PYL_SCOPE_CONNECTION);
  for (void* b : blocks) EXPECT_EQ(libraryBlock(b), nullptr);
  EXPECT_EQ(resolveConnection(connection_)->blocks.oldest, nullptr);
  pylBufferTerminate(connection_, PYL_SCOPE_CONNECTION);  // empty: nothing happens
  EXPECT_EQ(test::mainError().returnCode, 0u);
}

}  // namespace
}  // namespace pyl
