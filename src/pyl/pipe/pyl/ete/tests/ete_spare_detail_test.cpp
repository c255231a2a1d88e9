// The detail block a released theme leaves its connection: the next theme's
// detail starts in it, zeroed, and it goes with the connection.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "core/buffer_blocks.h"
#include "core/connection.h"
#include "core/ete_spare_detail.h"
#include "core/handle_table.h"
#include "core/theme_block.h"
#include "ete/ete_event.h"
#include "ete/tests/ete_test_support.h"

namespace pyl::test {
namespace {

class EteSpareDetailTest : public MessageRoadTest {
 protected:
  void SetUp() override {
    MessageRoadTest::SetUp();
    client_ = namedConnection(PYL_ELEMENT_CLIENT, "CLIENTA", "NODE1");
    ASSERT_NE(client_, 0u);
  }
  void TearDown() override {
    pylThemeTerminate(pylContextAccess());
    if (client_) endConnection(client_);
  }

  PylConnection& connection() { return *resolveConnection(client_); }

  // A theme of the client whose detail of size bytes is all written.
  HTHEME writtenTheme(uint32_t size, char fill) {
    const HTHEME theme = newTheme(client_);
    PylTheme& block = themeBlock(theme);
    EXPECT_TRUE(ete::reserveDetail(client_, block, size));
    std::memset(block.ete.data, fill, size);
    block.ete.dataLength = block.ete.committedLength = size;
    return theme;
  }

  static void close(HTHEME theme) { ASSERT_EQ(pylThemeClose(pylContextAccess(), theme), 1); }

  static bool allZero(const void* data, uint32_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (uint32_t i = 0; i < size; ++i)
      if (bytes[i]) return false;
    return true;
  }

  HPYL client_ = 0;
};

// The next theme's need against the spare's block (2048 bytes): within it
// the block serves again, beyond it a new one comes; either way no byte of
// the closed theme's events is left.
TEST_F(EteSpareDetailTest, NextThemeStartsInTheClosedThemesBlockZeroed) {
  const struct {
    uint32_t need;
    bool same;
  } cases[] = {{1200, true}, {2048, true}, {5000, false}};
  for (const auto& c : cases) {
    const HTHEME closed = writtenTheme(1500, '\xAB');
    const void* block = themeBlock(closed).ete.data;
    close(closed);
    EXPECT_EQ(connection().ete.spareDetail, block);
    const HTHEME next = newTheme(client_);
    PylTheme& theme = themeBlock(next);
    ASSERT_TRUE(ete::reserveDetail(client_, theme, c.need)) << c.need;
    EXPECT_EQ(theme.ete.data == block, c.same) << c.need;
    EXPECT_EQ(theme.ete.dataCapacity, c.need);
    EXPECT_EQ(theme.ete.dataLength, 0u);
    const PylBlockHeader* header = libraryBlock(theme.ete.data);
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(allZero(theme.ete.data, header->size)) << c.need;
    EXPECT_EQ(connection().ete.spareDetail, nullptr);
    close(next);
    // Every case starts without a spare.
    releaseSpareDetail(connection());
  }
}

TEST_F(EteSpareDetailTest, LongFlowsBlockIsNotKept) {
  close(writtenTheme(20000, 'x'));
  EXPECT_EQ(connection().ete.spareDetail, nullptr);
}

TEST_F(EteSpareDetailTest, SpareGoesWithTheConnectionsBlocks) {
  close(writtenTheme(1000, 'y'));
  void* spare = connection().ete.spareDetail;
  ASSERT_NE(spare, nullptr);
  pylBufferTerminate(client_, PYL_SCOPE_CONNECTION);
  EXPECT_EQ(connection().ete.spareDetail, nullptr);
  EXPECT_EQ(libraryBlock(spare), nullptr);
}

// Only the connection's own thread keeps or takes the spare.
TEST_F(EteSpareDetailTest, AnotherThreadNeitherKeepsNorTakes) {
  const HTHEME theme = writtenTheme(1000, 'z');
  PylEteInfo& ete = themeBlock(theme).ete;
  void* detail = ete.data;
  bool kept = true;
  std::thread([&] { kept = keepSpareDetail(connection(), ete); }).join();
  EXPECT_FALSE(kept);
  EXPECT_EQ(ete.data, detail);
  close(theme);
  ASSERT_NE(connection().ete.spareDetail, nullptr);
  PylEteInfo other{};
  bool taken = true;
  std::thread([&] { taken = takeSpareDetail(connection(), other, 100); }).join();
  EXPECT_FALSE(taken);
  EXPECT_EQ(other.data, nullptr);
  EXPECT_NE(connection().ete.spareDetail, nullptr);
}

}  // namespace
}  // namespace pyl::test
