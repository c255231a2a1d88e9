/*
 * Tests three small helpers of the file code: the length checks on data set, member and volume
 * names, a keyed chain that several threads may use at once, and the comparison of two files. The
 * first and last run mainly from tables of inputs and expected statuses, while the chain is driven
 * through one sequence in which each step depends on the steps before.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "wub_chain.h"
#include "wub_diff.h"
#include "wub_dynamic_allocation.h"
#include "wub_test_support.h"

namespace {

// A name of 45 characters is refused and one of 44 passes. With a member given the volume is left
// unchecked, and a member without a data set name is measured against the data set limit instead.
TEST(WubDynamicAllocation, NameLengths) {
  struct Case {
    std::string name, member, volume;
    WUB_Status status;
  } cases[] = {
      {std::string(45, 'N'), "", "", WUB_MVSDatasetNameLengthError},
      {"HLQ.PDS", std::string(9, 'M'), "", WUB_PDSMemberNameLengthError},
      {"HLQ.PDS", "MEMBER", std::string(7, 'V'), WUB_Success},  // volume not checked here
      {"HLQ.SEQ", "", std::string(7, 'V'), WUB_MVSVolserLengthError},
      {"", std::string(45, 'M'), "", WUB_MVSDatasetNameLengthError},
      {std::string(44, 'N'), "", "VOL001", WUB_Success},
  };
  for (const Case& c : cases) {
    WUB_DynamicAllocation allocation;
    // An empty table entry stands for an argument that is not given, passed as null.
    auto text = [](const std::string& s) { return s.empty() ? nullptr : s.c_str(); };
    EXPECT_EQ(allocation.validateParameters(text(c.name), text(c.member), text(c.volume)), c.status)
        << c.name << "(" << c.member << ") " << c.volume;
  }
  WUB_DynamicAllocation allocation;
  char* out = nullptr;
  EXPECT_EQ(allocation.allocateFileShare("HLQ.SEQ", nullptr, nullptr, &out), WUB_Success);
  EXPECT_EQ(out, nullptr);
}

TEST(WubChain, KeysAndBrowsing) {
  WUB_Chain chain;
  // Key 0 means the first element, so on an empty chain there is nothing to remove.
  EXPECT_EQ(chain.remove(0), WUB_ChainElementNotFound);
  chain.startBrowse();
  EXPECT_EQ(chain.browseNext(), 0u);
  chain.endBrowse();
  // The second 5 is answered with success but not stored twice: the browse below meets 5 once, and
  // after one removal it is gone.
  for (uint32_t key : {5u, 7u, 5u, 9u}) EXPECT_EQ(chain.add(key), WUB_Success);
  EXPECT_EQ(chain.find(7), WUB_Success);
  EXPECT_EQ(chain.find(8), WUB_ChainElementNotFound);
  chain.startBrowse();
  EXPECT_EQ(chain.browseNext(), 5u);
  EXPECT_EQ(chain.browseNext(), 7u);
  // Removes the element browseNext returned last, here 7.
  EXPECT_EQ(chain.browseRemove(), WUB_Success);
  EXPECT_EQ(chain.browseNext(), 5u);  // starts over
  EXPECT_EQ(chain.browseNext(), 9u);
  EXPECT_EQ(chain.browseNext(), 0u);
  chain.endBrowse();
  EXPECT_EQ(chain.find(7), WUB_ChainElementNotFound);
  EXPECT_EQ(chain.remove(0), WUB_Success);  // the first: 5
  EXPECT_EQ(chain.find(5), WUB_ChainElementNotFound);
  EXPECT_EQ(chain.remove(9), WUB_Success);
  EXPECT_EQ(chain.remove(9), WUB_ChainElementNotFound);
}

TEST(WubChain, SharedBetweenThreads) {
  WUB_Chain chain;
  std::vector<std::thread> threads;
  for (uint32_t t = 0; t < 4; ++t) {
    threads.emplace_back([&chain, t] {
      // The keys start at 1 because browseNext answers 0 for the end. The threads' ranges do not
      // overlap, 1 to 200 up to 3001 to 3200, so 4 times 200 gives the 800 counted below.
      for (uint32_t i = 1; i <= 200; ++i) chain.add(t * 1000 + i);
      chain.startBrowse();
      while (chain.browseNext() != 0) {
      }
      chain.endBrowse();
    });
  }
  for (auto& thread : threads) thread.join();
  uint32_t count = 0;
  chain.startBrowse();
  while (chain.browseNext() != 0) ++count;
  chain.endBrowse();
  EXPECT_EQ(count, 800u);
}

TEST(WubDiff, ComparesTwoFiles) {
  wub_test::TempDir dir("wub_diff");
  ASSERT_FALSE(dir.path().empty());
  auto put = [&](const char* name, const std::string& bytes) {
    std::ofstream(dir.path() / name, std::ios::binary) << bytes;
    return (dir.path() / name).string();
  };
  std::string same1 = put("a", "abcdef"), same2 = put("b", "abcdef");
  std::string prefix = put("c", "abc"), other = put("d", "xbcdef");
  std::string missing = (dir.path() / "none").string();
  struct Case {
    std::string first, second;
    WUB_Status status;
    // Zero-based place of the first difference; "abc" against "abcdef" differs at 3, where the
    // shorter file ends.
    uint32_t offset;
  } cases[] = {
      {same1, same2, WUB_Success, 0},
      {prefix, same1, WUB_FilesDiffer, 3},
      {other, same1, WUB_FilesDiffer, 0},
      {missing, same1, WUB_CompareFile1NotFound, 0},
      {same1, missing, WUB_CompareFile2NotFound, 0},
  };
  for (const Case& c : cases) {
    std::vector<char*> argv = {const_cast<char*>("wubdiff"), const_cast<char*>(c.first.c_str()),
                               const_cast<char*>(c.second.c_str())};
    // Starts at 7 to show that the call resets it to 0.
    uint32_t offset = 0, reserved = 7;
    EXPECT_EQ(WUB_DiffProcessing(3, argv.data(), &offset, &reserved), c.status) << c.first;
    EXPECT_EQ(offset, c.offset) << c.first;
    EXPECT_EQ(reserved, 0u);
  }
  testing::internal::CaptureStdout();
  // Without two file names it prints the usage and touches none of the null arguments.
  EXPECT_EQ(WUB_DiffProcessing(1, nullptr, nullptr, nullptr), WUB_Success);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "wubdiff <file1> <file2>\n");
}

}  // namespace
