/*
 * Checks WUB_PackedTexts with four slots, whose texts share one heap block. Each set or clear must
 * leave the other slots as they were, and the block must vanish once all texts are empty. The
 * expected block size is four bytes plus the lengths of the texts.
 */
#include "wub_packed_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Texts = WUB_PackedTexts<4>;

TEST(WubPackedTexts, EmptyTextsHoldNoBlock) {
  Texts texts;
  for (size_t slot = 0; slot < 4; ++slot) {
    EXPECT_STREQ(texts.get(slot), "");
    EXPECT_TRUE(texts.empty(slot));
  }
  EXPECT_EQ(texts.heapBytes(), 0u);
  texts.set(2, "name");
  EXPECT_EQ(texts.heapBytes(), 4u + 4u);
  texts.clear(2);
  EXPECT_EQ(texts.heapBytes(), 0u);
  EXPECT_STREQ(texts.get(2), "");
}

// Each step sets one slot; every slot then reads as the model says.
TEST(WubPackedTexts, ASetChangesOnlyItsSlot) {
  // The steps fill, empty and refill slots in mixed order, with the 5000 characters forcing a
  // large block between small ones.
  const struct {
    size_t slot;
    std::string text;
  } steps[] = {
      {1, "z32767_12345.bin"},
      {0, "/a/long/source/path/of/more/than/fifteen"},
      {3, "x"},
      {1, ""},
      {2, std::string(5000, 'p')},
      {1, "again"},
      {0, ""},
      {3, "last"},
  };
  Texts texts;
  std::vector<std::string> model(4);
  for (const auto& step : steps) {
    texts.set(step.slot, step.text);
    model[step.slot] = step.text;
    // After the first step, for example, 4 + 16 = 20 bytes are expected.
    size_t bytes = 4;
    for (size_t slot = 0; slot < 4; ++slot) {
      EXPECT_EQ(texts.get(slot), model[slot]) << "slot " << slot;
      EXPECT_EQ(texts.size(slot), model[slot].size());
      EXPECT_EQ(texts.empty(slot), model[slot].empty());
      bytes += model[slot].size();
    }
    EXPECT_EQ(texts.heapBytes(), bytes);
  }
}

TEST(WubPackedTexts, ATextOfItsOwnBlockIsCopiedBeforeTheBlockGoes) {
  Texts texts;
  texts.set(0, "source.bin");
  texts.set(3, "/some/path");
  // get returns a pointer into the block that this set replaces.
  texts.set(1, texts.get(0));
  texts.set(3, texts.get(3));
  EXPECT_STREQ(texts.get(1), "source.bin");
  EXPECT_STREQ(texts.get(0), "source.bin");
  EXPECT_STREQ(texts.get(3), "/some/path");
}

}  // namespace
