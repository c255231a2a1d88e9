#include <cstring>

#include "core/buffer_blocks.h"
#include "core/tests/test_support.h"

namespace pyl {
namespace {

class SpareBlocks : public test::ConnectionTest {
 protected:
  static const PylSpareBlocks& spares() { return pylContextAccess()->buffers.spares; }
};

TEST_F(SpareBlocks, AReleasedBlockComesBackZeroFilledForTheNextAllocation) {
  constexpr uint32_t kSize = 3000;
  void* first = nullptr;
  ASSERT_EQ(pylBufferAlloc(0, PYL_BLOCK_CONTEXT | PYL_BLOCK_APPLICATION, kSize, &first), 1);
  const uint64_t padded = paddedLength(kSize, PYL_BLOCK_CONTEXT | PYL_BLOCK_APPLICATION);
  std::memset(first, 0x5A, padded);
  pylBufferRelease(0, first);
  EXPECT_EQ(libraryBlock(first), nullptr);

  void* second = nullptr;
  ASSERT_EQ(pylBufferAlloc(connection_, 0, kSize, &second), 1);
  EXPECT_EQ(second, first);  // the kept block, now the connection's
  EXPECT_EQ(libraryBlock(second)->ownerHandle, connection_);
  const uint64_t room = paddedLength(kSize, 0);
  for (uint64_t i = 0; i < room; ++i) ASSERT_EQ(static_cast<char*>(second)[i], 0) << i;
  uint32_t signature;
  std::memcpy(&signature, static_cast<char*>(second) + room, sizeof signature);
  EXPECT_EQ(signature, PYL_MEMBLOCK_SIGNATURE);
  pylBufferRelease(connection_, second);
  EXPECT_EQ(test::mainError().returnCode, 0u);
}

TEST_F(SpareBlocks, ASmallRequestDoesNotTakeAMuchLargerBlock) {
  void* large = nullptr;
  ASSERT_EQ(pylBufferAlloc(0, PYL_BLOCK_CONTEXT, 8000, &large), 1);
  pylBufferRelease(0, large);
  void* small = nullptr;
  ASSERT_EQ(pylBufferAlloc(0, PYL_BLOCK_CONTEXT, 100, &small), 1);
  EXPECT_NE(small, large);
  pylBufferRelease(0, small);
}

TEST_F(SpareBlocks, FewAndSmallBlocksAreKept) {
  void* blocks[PYL_SPARE_BLOCKS + 4] = {};
  for (auto*& block : blocks) ASSERT_EQ(pylBufferAlloc(0, PYL_BLOCK_CONTEXT, 500, &block), 1);
  for (void* block : blocks) pylBufferRelease(0, block);
  const uint32_t kept = spares().count;
  EXPECT_EQ(kept, PYL_SPARE_BLOCKS);

  void* huge = nullptr;
  ASSERT_EQ(pylBufferAlloc(0, PYL_BLOCK_CONTEXT, 64 * 1024, &huge), 1);
  pylBufferRelease(0, huge);
  EXPECT_EQ(spares().count, kept);
  for (uint32_t i = 0; i < spares().count; ++i) EXPECT_NE(spares().blocks[i]->data, huge);
}

TEST_F(SpareBlocks, TerminatingAScopeFreesTheKeptBlocks) {
  void* block = nullptr;
  ASSERT_EQ(pylBufferAlloc(connection_, 0, 200, &block), 1);
  pylBufferRelease(connection_, block);
  EXPECT_GT(spares().count, 0u);
  pylBufferTerminate(connection_, PYL_SCOPE_CONNECTION);
  EXPECT_EQ(spares().count, 0u);
}

TEST_F(SpareBlocks, ABlockReleasedByAnotherThreadGoesBackToTheLibrary) {
  void* block = nullptr;
  ASSERT_EQ(pylBufferAlloc(connection_, 0, 200, &block), 1);
  pylBufferTerminate(connection_, PYL_SCOPE_CONNECTION);  // no kept blocks before
  ASSERT_EQ(pylBufferAlloc(connection_, 0, 200, &block), 1);
  test::onFreshThread([&] { pylBufferRelease(connection_, block); });
  EXPECT_EQ(libraryBlock(block), nullptr);
  EXPECT_EQ(spares().count, 0u);
}

}  // namespace
}  // namespace pyl
