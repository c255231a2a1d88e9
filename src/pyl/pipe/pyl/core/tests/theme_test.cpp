#include <atomic>
#include <cstring>
#include <thread>

#include "core/handle_table.h"
#include "core/tests/test_support.h"
#include "core/theme_block.h"
#include "oslayer/clock.h"
#include "pylxtra/pyl_error_codes.h"

namespace pyl {
namespace {

class Themes : public test::CoreTest {
 protected:
  void TearDown() override { osl::setClockForTesting({}); }

  static HTHEME newTheme(bool registered = true) {
    PylTheme* block = nullptr;
    EXPECT_EQ(pylThemeAccess(0, PYLTHEME_ALLOCATE, 0, &block), 1);
    HTHEME handle = handleOf(block);
    if (registered) pylThemeRegister(handle);
    return handle;
  }
  static uint16_t word16(const uint8_t* tail, int offset) {
    uint16_t value;
    std::memcpy(&value, tail + offset, 2);
    return value;
  }
};

TEST_F(Themes, IdentifierCarriesNodeBlockAndCounter) {
  osl::setClockForTesting([] { return osl::WallTime{1000, 7}; });
  test::onFreshThread([] {
    HTHEME first = newTheme();
    HTHEME second = newTheme();
    ASSERT_EQ(pylThemeIdCreate(0, first), 1);
    ASSERT_EQ(pylThemeIdCreate(0, second), 1);
    auto* a = handleBlock<PylTheme>(first, PYL_THEME_SIGNATURE);
    auto* b = handleBlock<PylTheme>(second, PYL_THEME_SIGNATURE);
    uint32_t signature;
    std::memcpy(&signature, a->themeId, 4);
    EXPECT_EQ(signature, PYL_NODE_SIGNATURE);
    EXPECT_EQ(word16(a->themeId, 22), 0);
    EXPECT_EQ(word16(b->themeId, 22), 1);
    EXPECT_EQ(a->idSet, 1u);
    pylThemeTerminate(pylContextAccess());
  });
}

TEST_F(Themes, TwoThreadsInTheSameMillisecondGetDifferentBases) {
  osl::setClockForTesting([] { return osl::WallTime{2000, 5}; });
  uint8_t tails[2][12] = {};
  for (auto& tail : tails) test::onFreshThread([&] { EXPECT_EQ(pylThemeIdUnique(0, tail), 1); });
  EXPECT_NE(std::memcmp(tails[0], tails[1], 12), 0);
  EXPECT_EQ(word16(tails[1], 8) - word16(tails[0], 8), 1024);
}

TEST_F(Themes, ExhaustedCounterTakesAFreshBase) {
  osl::setClockForTesting([] { return osl::WallTime{3000, 9}; });
  test::onFreshThread([] {
    uint8_t tail[12];
    for (int i = 0; i < 65535; ++i) ASSERT_EQ(pylThemeIdUnique(0, tail), 1);
    EXPECT_EQ(word16(tail, 10), 0xFFFE);
    EXPECT_EQ(word16(tail, 8), 9);
    ASSERT_EQ(pylThemeIdUnique(0, tail), 1);
    EXPECT_EQ(word16(tail, 10), 0);
    EXPECT_EQ(word16(tail, 8), 9 + 1024);
  });
}

TEST_F(Themes, SixtyFifthBaseWaitsForTheClock) {
  static std::atomic<int> readings{0};
  osl::setClockForTesting([] { return osl::WallTime{4000, readings++ < 64 ? 1u : 2u}; });
  test::onFreshThread([] {
    PylIdState& state = pylContextAccess()->node.idState;
    uint8_t tail[12];
    for (int base = 0; base < 64; ++base) {
      state.counter = PYL_NO_ID_BASE;
      ASSERT_EQ(pylThemeIdUnique(0, tail), 1);
      EXPECT_EQ(word16(tail, 8), 1 + 1024 * base);
    }
    state.counter = PYL_NO_ID_BASE;
    ASSERT_EQ(pylThemeIdUnique(0, tail), 1);
    EXPECT_EQ(word16(tail, 8), 2);
  });
}

TEST_F(Themes, HandleChecks) {
  HTHEME unregistered = newTheme(false);
  PylTheme* block = nullptr;
  EXPECT_EQ(pylThemeAccess(0, 0, unregistered, &block), 0);
  EXPECT_RECORDED(PYLRC_INVALID_THEME, 1);
  pylThemeRelease(pylContextAccess(), unregistered);

  HTHEME theme = newTheme();
  clearErrors();
  EXPECT_EQ(pylThemeAccess(0, 0, theme, &block), 1);
  EXPECT_EQ(pylThemeVerify(0, block), 1);
  EXPECT_EQ(pylThemeClose(pylContextAccess(), theme), 1);
  EXPECT_EQ(pylThemeClose(pylContextAccess(), theme), 0);
  EXPECT_RECORDED(PYLRC_INVALID_THEME, 1);
  clearErrors();
  EXPECT_EQ(pylThemeAccess(0, 0, 0xC0FFEE, &block), 0);
  EXPECT_RECORDED(PYLRC_INVALID_THEME, 1);
}

// A close given the block its call checked skips the look-up only while the
// handle still names that block: a theme released in between (by an exit
// the call ran) is refused as a stale handle is.
TEST_F(Themes, CloseOfACheckedThemeHoldsOnlyWhileItsHandleNamesIt) {
  HTHEME theme = newTheme();
  PylTheme* block = nullptr;
  ASSERT_EQ(pylThemeAccess(0, 0, theme, &block), 1);
  EXPECT_EQ(themeStillNamed(theme, block), block);
  EXPECT_EQ(themeStillNamed(theme, nullptr), nullptr);
  EXPECT_EQ(pylThemeClose(pylContextAccess(), theme, themeStillNamed(theme, block)), 1);
  EXPECT_EQ(handleBlock<PylTheme>(theme, PYL_THEME_SIGNATURE), nullptr);

  // Closed meanwhile: the stale block is not taken, and the close fails.
  clearErrors();
  EXPECT_EQ(themeStillNamed(theme, block), nullptr);
  EXPECT_EQ(pylThemeClose(pylContextAccess(), theme, themeStillNamed(theme, block)), 0);
  EXPECT_RECORDED(PYLRC_INVALID_THEME, 1);

  // Another theme's block never stands for this handle.
  HTHEME first = newTheme();
  HTHEME second = newTheme();
  PylTheme* secondBlock = handleBlock<PylTheme>(second, PYL_THEME_SIGNATURE);
  EXPECT_EQ(themeStillNamed(first, secondBlock), nullptr);
  pylThemeTerminate(pylContextAccess());
}

TEST_F(Themes, AnotherThreadsThemeIsNotFound) {
  HTHEME foreign = 0;
  test::onFreshThread([&] { foreign = newTheme(); });
  PylTheme* block = nullptr;
  EXPECT_EQ(pylThemeAccess(0, 0, foreign, &block), 0);
  EXPECT_RECORDED(PYLRC_INVALID_THEME, 1);
}

TEST_F(Themes, DuplicateFoundByRequestIdentifier) {
  HTHEME theme = newTheme();
  auto* block = handleBlock<PylTheme>(theme, PYL_THEME_SIGNATURE);
  ASSERT_EQ(pylThemeIdCreate(0, theme), 1);
  std::memset(block->requestMsgId, 0x42, sizeof block->requestMsgId);
  block->requestIdSet = 1;
  uint8_t wanted[PYL_THEME_ID_SIZE];
  std::memset(wanted, 0x42, sizeof wanted);
  PylTheme* found = nullptr;
  pylThemeCheckDuplicate(0, wanted, &found);
  EXPECT_EQ(found, block);
  std::memcpy(wanted, block->themeId, sizeof wanted);
  pylThemeCheckDuplicate(0, wanted, &found);
  EXPECT_EQ(found, block);
  wanted[0] ^= 1;
  pylThemeCheckDuplicate(0, wanted, &found);
  EXPECT_EQ(found, nullptr);
  pylThemeTerminate(pylContextAccess());
}

TEST_F(Themes, TerminateReleasesAllThemes) {
  HTHEME themes[3] = {newTheme(), newTheme(), newTheme()};
  PylThreadContext* context = pylContextAccess();
  pylThemeTerminate(context);
  EXPECT_EQ(context->node.themeHead, 0u);
  EXPECT_EQ(context->node.themeTail, 0u);
  for (HTHEME t : themes) EXPECT_EQ(handleBlock<PylTheme>(t, PYL_THEME_SIGNATURE), nullptr);
}

}  // namespace
}  // namespace pyl
