// The routing trailer: its exact bytes, and received blocks that must take
// the corrupted path without a byte read outside them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "zemils/ils_trailer.h"

namespace {

// The block has exactly the length that zemIlsTrailerLength reports, with no spare byte to hide a
// longer write.
std::vector<char> written(std::string_view map, std::string_view format) {
  std::vector<char> block(zemIlsTrailerLength(map, format));
  zemIlsWriteTrailer(block.data(), map, format);
  return block;
}

// Reads a word with its highest byte first, whatever the machine's own order. The bytes are taken
// as unsigned, since a negative char would spread its sign into the higher bits.
uint32_t wordAt(const std::vector<char>& block, size_t offset) {
  const auto* b = reinterpret_cast<const unsigned char*>(block.data()) + offset;
  return uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3];
}

// The reverse of wordAt: the shifts are 24, 16, 8 and 0, so the highest byte is stored first.
void putWord(std::vector<char>& block, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) block[offset + i] = static_cast<char>(value >> (24 - 8 * i));
}

TEST(RoutingTrailer, ThreeAndThreeByteNamesMakeThirtyTwoBytes) {
  const std::vector<char> block = written("abc", "XYZ");
  ASSERT_EQ(block.size(), 32u);
  // Signature, version, then length and offset of the map name and of the format name. The lengths
  // leave out the NUL: abc takes bytes 24 to 27, so the format name starts at 28 and ends at 32.
  const uint32_t words[] = {0x454D5452, 1, 3, 24, 3, 28};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(wordAt(block, 4 * i), words[i]) << "word " << i;
  EXPECT_EQ(std::memcmp(block.data(), "EMTR", 4), 0);
  EXPECT_EQ(std::string(block.data() + 24, 4), std::string("abc\0", 4));
  EXPECT_EQ(std::string(block.data() + 28, 4), std::string("XYZ\0", 4));
}

TEST(RoutingTrailer, ReadsBackWhatWasWrittenWhateverTheVersion) {
  std::vector<char> block = written(":ils:fToA", "Bestellung-\xC3\xBC");
  // Replaces the version 1 that was written. The reader must report 7 and still accept the block.
  putWord(block, 4, 7);
  ZemIlsTrailerContent content;
  ASSERT_EQ(zemIlsReadTrailer(block.data(), static_cast<uint32_t>(block.size()), content),
            ZemIlsTrailerState::GOOD);
  EXPECT_EQ(content.version, 7u);
  EXPECT_EQ(content.mapName, ":ils:fToA");
  EXPECT_EQ(content.formatName, "Bestellung-\xC3\xBC");
}

// A length of 0 means that no trailer can be written, and either name alone is enough to cause it.
// Two empty names still need the 24 header bytes and two NULs, 26 in all, so the length is not
// rounded up.
TEST(RoutingTrailer, NamesLongerThanTheLimitAreNotWritten) {
  const std::string longName(ZEMILS_TRAILER_NAME_MAX + 1, 'n');
  EXPECT_EQ(zemIlsTrailerLength(longName, "F"), 0u);
  EXPECT_EQ(zemIlsTrailerLength("M", longName), 0u);
  EXPECT_EQ(zemIlsTrailerLength("", ""), 26u);
}

TEST(RoutingTrailer, DamagedBlocksTakeTheCorruptedPath) {
  const std::vector<char> good = written("map", "fmt");
  struct Case {
    const char* name;
    size_t offset;  // word to change, or SIZE_MAX for none
    uint32_t value;
    size_t length;  // bytes handed over
  };
  const size_t none = SIZE_MAX;
  // Each row breaks one rule of a 32-byte block. A map length of 0xFFFFFFFF added to offset 24
  // gives 23 in 32 bits, which would pass a plain check of the sum against the size. A format
  // length of 4 at offset 28 ends exactly at 32 and leaves no byte for the NUL.
  const Case cases[] = {
      {"shorter than the header", none, 0, 23},
      {"empty", none, 0, 0},
      {"wrong signature", 0, 0x454D5453, good.size()},
      {"map length past the end", 8, 100, good.size()},
      {"map length wraps", 8, 0xFFFFFFFF, good.size()},
      {"map offset inside the header", 12, 4, good.size()},
      {"map offset past the end", 12, 0x7FFFFFFF, good.size()},
      {"format length takes the last NUL", 16, 4, good.size()},
      {"format offset past the end", 20, 40, good.size()},
      {"format offset wraps", 20, 0xFFFFFFF0, good.size()},
      {"cut before the last NUL", none, 0, good.size() - 1},
  };
  for (const Case& c : cases) {
    std::vector<char> block = good;
    if (c.offset != none) putWord(block, c.offset, c.value);
    // An exact-size heap copy, so that a read past it is seen by ASan.
    std::vector<char> handed(block.begin(), block.begin() + static_cast<long>(c.length));
    ZemIlsTrailerContent content;
    content.mapName = "unchanged";
    // An empty block is handed over as a null pointer with length 0, which the reader must refuse
    // without reading.
    EXPECT_EQ(zemIlsReadTrailer(handed.empty() ? nullptr : handed.data(),
                                static_cast<uint32_t>(handed.size()), content),
              ZemIlsTrailerState::CORRUPTED)
        << c.name;
    // A corrupted block must leave the caller's content as it was, not half filled.
    EXPECT_EQ(content.mapName, "unchanged") << c.name;
  }
}

TEST(RoutingTrailer, NameWithAnInnerNulIsCutThere) {
  std::vector<char> block = written("ab\0d", "fmt");
  ZemIlsTrailerContent content;
  ASSERT_EQ(zemIlsReadTrailer(block.data(), static_cast<uint32_t>(block.size()), content),
            ZemIlsTrailerState::GOOD);
  EXPECT_EQ(content.mapName, "ab");
}

}  // namespace
