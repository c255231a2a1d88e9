// The exit list a context query hands out.
#include <cstring>
#include <vector>

#include "core/tests/test_support.h"
#include "core/theme_exit_list.h"

namespace pyl::test {
namespace {

struct Exit {
  uint32_t level;
  int32_t method;
};

class ThemeExitList : public CoreTest {
 protected:
  // A chain of exits, linked in the order given.
  PylExitNode* chain(const std::vector<Exit>& exits) {
    nodes_.assign(exits.size(), PylExitNode{});
    for (size_t i = 0; i < exits.size(); ++i) {
      nodes_[i].descriptor.InterfaceLevel = exits[i].level;
      nodes_[i].descriptor.Method = exits[i].method;
      if (i + 1 < exits.size()) nodes_[i].next = &nodes_[i + 1];
    }
    return nodes_.empty() ? nullptr : nodes_.data();
  }
  std::vector<PylExitNode> nodes_;
};

TEST_F(ThemeExitList, CountsEveryExitOfTheChain) {
  for (const std::vector<Exit>& exits : {std::vector<Exit>{}, std::vector<Exit>{{6, 1}},
                                         std::vector<Exit>{{6, 1}, {3, 2}, {5, 7}}}) {
    uint32_t count = 99;
    pylThemeCountILS(0, chain(exits), &count);
    EXPECT_EQ(count, exits.size());
  }
}

TEST_F(ThemeExitList, WritesTypeLevelAndMethodInChainOrder) {
  // One byte in front: the entries need not be aligned.
  std::vector<uint8_t> buffer(1 + 2 * PYL_EXIT_INFO_ENTRY + 1, 0xEE);
  uint8_t* cursor = buffer.data() + 1;
  pylThemeCopyILSInfo(0, 2, chain({{6, 1}, {3, -1}}), &cursor);
  EXPECT_EQ(cursor, buffer.data() + 1 + 2 * PYL_EXIT_INFO_ENTRY);
  uint32_t words[6];
  std::memcpy(words, buffer.data() + 1, sizeof words);
  EXPECT_EQ(std::vector<uint32_t>(words, words + 6),
            (std::vector<uint32_t>{2, 6, 1, 2, 3, 0xFFFFFFFFu}));
  EXPECT_EQ(buffer.back(), 0xEE);
  uint8_t* unmoved = buffer.data();
  pylThemeCopyILSInfo(0, 4, nullptr, &unmoved);
  EXPECT_EQ(unmoved, buffer.data());
}

}  // namespace
}  // namespace pyl::test
