// A connection's kept trailer header: whatever came before, a header is
// written and read as writeTrailerHeader and readTrailerHeader do it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/ete_info.h"
#include "ete/ete_wire.h"
#include "ete/trailer_header_memo.h"

namespace pyl::ete {
namespace {

constexpr TrailerHeader kVersion2{2, kHeaderV2, 90, 200,        3,      4, 0x12, 5,
                                  6, 1,         8,  0xABCDEF01, 0x1234, 9, 10,   84};

TrailerHeader changed(TrailerHeader header, uint32_t field, uint32_t value) {
  std::memcpy(reinterpret_cast<uint32_t*>(&header) + field, &value, sizeof value);
  return header;
}

bool same(const TrailerHeader& a, const TrailerHeader& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Headers written one after another, each against the one before it.
TEST(EteTrailerHeaderMemo, EachIsWrittenAsAFreshWriteWould) {
  TrailerHeader version1{};
  version1.version = 1;
  version1.headerLength = kHeaderV1;
  version1.fixedLength = version1.totalLength = kHeaderV1;
  const TrailerHeader sequence[] = {
      kVersion2,
      kVersion2,
      changed(kVersion2, 3, 201),
      changed(kVersion2, 8, 7),
      changed(kVersion2, 11, 0xABCDEF02),
      version1,
      version1,
      kVersion2,
      changed(version1, 11, 5),  // a version 2 field a version 1 header leaves out
  };
  PylEteConnection kept{};
  for (size_t i = 0; i < std::size(sequence); ++i) {
    std::string expected(kHeaderV2 + 4, '#'), got(kHeaderV2 + 4, '#');
    writeTrailerHeader(expected.data(), sequence[i]);
    writeKeptTrailerHeader(kept, got.data(), sequence[i]);
    EXPECT_EQ(got, expected) << i;
  }
}

// The same bytes read again, or other ones: the numbers and faults a fresh
// read gives, never a kept header for bytes that differ from it.
TEST(EteTrailerHeaderMemo, EachIsReadAsAFreshReadWould) {
  std::string header(kHeaderV2, ' ');
  writeTrailerHeader(header.data(), kVersion2);
  std::string other = header;
  other[22] = '9';  // the total length
  std::string bad = header;
  bad[60] = 'z';
  TrailerHeader version1{};
  version1.version = 1;
  version1.headerLength = version1.fixedLength = version1.totalLength = kHeaderV1;
  std::string old(kHeaderV2, '#');
  writeTrailerHeader(old.data(), version1);
  struct Read {
    const std::string* bytes;
    uint32_t length;
  };
  const Read reads[] = {{&header, kHeaderV2}, {&header, kHeaderV2}, {&other, kHeaderV2},
                        {&header, kHeaderV2}, {&bad, kHeaderV2},    {&header, kHeaderV1},
                        {&old, kHeaderV2},    {&old, kHeaderV1},    {&header, kHeaderV2}};
  PylEteConnection kept{};
  for (size_t i = 0; i < std::size(reads); ++i) {
    const Read& r = reads[i];
    TrailerHeader expected, got;
    const HeaderFault fault = readTrailerHeader(r.bytes->data(), r.length, expected);
    EXPECT_EQ(readKeptTrailerHeader(kept, r.bytes->data(), r.length, got), fault) << i;
    if (fault == HeaderFault::None) {
      EXPECT_TRUE(same(got, expected)) << i;
    }
  }
}

}  // namespace
}  // namespace pyl::ete
