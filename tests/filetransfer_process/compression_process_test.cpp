// Files sent compressed and not: text that shrinks, random bytes that do
// not, an empty file and a large one arrive byte for byte.
#include "transfer_connectors.h"

namespace ft_process {
namespace {

struct CompressRoad {
  const char* name;
  const char* compress;
};

void PrintTo(const CompressRoad& road, std::ostream* os) { *os << road.name; }

class CompressedTransfers : public TransferConnectors,
                            public ::testing::WithParamInterface<CompressRoad> {};

TEST_P(CompressedTransfers, EveryKindOfFileArrivesByteForByte) {
  struct File {
    const char* name;
    size_t size;
    bool text;
  } const files[] = {
      {"c_text.txt", 3 * 1024 * 1024 + 5, true},
      {"c_random.bin", 2 * 1024 * 1024 + 3, false},
      {"c_empty.bin", 0, false},
      {"c_large.txt", 50 * 1024 * 1024, true},
  };
  // Each file its own bytes, the same in every run.
  unsigned generator = 61;
  for (const File& file : files)
    putFile(file.name, makeContents(file.size, generator++, file.text));
  startBoth();
  const yix_test::ToolRun run = runTool(
      folder_,
      documentCommand("c_*", 600, std::string("<Compress>") + GetParam().compress + "</Compress>"));
  EXPECT_EQ(run.status, 0) << run.out << connectorOutput("FTSend") << connectorOutput("FTReceive");
  for (const File& file : files) {
    EXPECT_TRUE(sameFile(receivePath() + "/" + file.name, sendPath() + "/" + file.name))
        << file.name;
    EXPECT_TRUE(listedOnce(run.out, file.name)) << file.name << run.out;
  }
}

INSTANTIATE_TEST_SUITE_P(Compress, CompressedTransfers,
                         ::testing::Values(CompressRoad{"On", "Yes"}, CompressRoad{"Off", "No"}),
                         [](const ::testing::TestParamInfo<CompressRoad>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace ft_process
