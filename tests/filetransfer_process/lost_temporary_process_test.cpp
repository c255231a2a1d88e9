// The receiver killed in the middle of a large file, and the file it was
// writing cut short or removed before it starts again (a machine stop that
// lost unwritten pages, an operator's clean-up): the bytes before the
// restart point are not there, so the receiver asks for the file again
// instead of filling the gap with zeros, and the file arrives whole.
#include <sys/stat.h>

#include "transfer_connectors.h"

namespace ft_process {
namespace {

struct LostBytes {
  const char* name;
  bool removed;  // else cut to its first kilobyte
};

void PrintTo(const LostBytes& lost, std::ostream* os) { *os << lost.name; }

class LostTemporary : public TransferConnectors, public ::testing::WithParamInterface<LostBytes> {};

TEST_P(LostTemporary, TheFileIsSentAgainAndArrivesWhole) {
  const std::string contents = makeContents(kLargeFile, 31, false);
  putFile("large.bin", contents);
  startBoth();
  const pid_t client = peers_->start("wubxfer-lost", transferCommand("large.bin", 600));
  ASSERT_TRUE(within(kPatience, [&] { return largestFile(receivePath()) >= kLargeFile / 2; }));
  killConnector("FTReceive");
  const std::vector<std::string> parts = temporaries(receivePath());
  ASSERT_EQ(parts.size(), 1u);
  const std::string part = receivePath() + "/" + parts[0];
  if (GetParam().removed)
    std::filesystem::remove(part);
  else
    std::filesystem::resize_file(part, 1024);
  startConnector("FTReceive");
  const int status = peers_->finish(client);
  const std::string shown = peers_->output("wubxfer-lost");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << shown << connectorOutput("FTReceive");
  EXPECT_TRUE(holdsBytes(receivePath() + "/large.bin", contents));
  EXPECT_EQ(temporaries(receivePath()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Ways, LostTemporary,
                         ::testing::Values(LostBytes{"Removed", true},
                                           LostBytes{"CutShort", false}),
                         [](const ::testing::TestParamInfo<LostBytes>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace ft_process
