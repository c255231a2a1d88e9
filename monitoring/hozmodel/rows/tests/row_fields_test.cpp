#include "rows/row_fields.h"

#include <gtest/gtest.h>

#include <vector>

namespace hoz {
namespace {

TEST(RowFields, WordsAreLittleEndianAndTextIsBlankPaddedWithoutNul) {
  std::vector<unsigned char> row(40, 0xEE);
  PutWord(row.data(), 0, 0x01020304);
  EXPECT_EQ(row[0], 0x04);
  EXPECT_EQ(row[3], 0x01);
  EXPECT_EQ(RowWord(row.data(), 0), 0x01020304u);
  PutText(row.data(), 4, 8, "abc");
  EXPECT_EQ(RowText(row.data(), 4, 8), "abc     ");
  PutText(row.data(), 12, 4, "abcdefgh");
  EXPECT_EQ(RowText(row.data(), 12, 4), "abcd");
  PutText(row.data(), 16, 8, "abcdefgh", 3);
  EXPECT_EQ(RowText(row.data(), 16, 8), "abc     ");
}

TEST(RowFields, AZeroTimeIsSixteenBlanksAndAnyOtherAStamp) {
  std::vector<unsigned char> row(32, 0);
  PutStampOrBlank(row.data(), 0, ZeroTime());
  EXPECT_EQ(RowText(row.data(), 0, 16), std::string(16, ' '));
  PutStampOrBlank(row.data(), 16, TimeValue{86400, 5});
  EXPECT_EQ(RowText(row.data(), 16, 16), "0700102000000005");
}

}  // namespace
}  // namespace hoz
