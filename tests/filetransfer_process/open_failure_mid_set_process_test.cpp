// A set of three files whose second is removed at the source while the
// first, a large one, is in flight: the request stops at the file that
// fails to open and the third is never sent. Outside a transaction the
// first file, sent whole, is placed under its name and reported as sent;
// in a transaction nothing of the set is kept. Appended, the first file's
// target keeps the append outside a transaction and what it held before
// in one. No temporary file stays.
#include <filesystem>
#include <string>

#include "transfer_connectors.h"

namespace ft_process {
namespace {

struct MidSetCase {
  const char* name;
  bool transactional;
  bool appended;
};

void PrintTo(const MidSetCase& c, std::ostream* os) { *os << c.name; }

class OpenFailureMidSet : public TransferConnectors,
                          public ::testing::WithParamInterface<MidSetCase> {};

TEST_P(OpenFailureMidSet, FilesSentWholeBeforeTheFailedOpenAreKeptOnlyOutsideATransaction) {
  const bool transactional = GetParam().transactional;
  const bool appended = GetParam().appended;
  const std::string first = makeContents(kLargeFile, 41, false);
  const std::string held = appended ? "held before\n" : "";
  if (appended) std::ofstream(receivePath() + "/a_first.bin", std::ios::binary) << held;
  putFile("a_first.bin", first);
  putFile("b_gone.bin", makeContents(50000, 42, false));
  putFile("c_last.bin", makeContents(50000, 43, false));
  startBoth();
  const std::string option = transactional ? "Yes" : "No";
  const pid_t client = peers_->start(
      "wubxfer-midset", documentCommand("*.bin", 600,
                                        "<Transactional>" + option + "</Transactional>" +
                                            (appended ? "<Append>Yes</Append>" : "")));
  // The receiver writes the first file: the sender has yet to open the
  // second.
  ASSERT_TRUE(within(kPatience, [&] { return largestFile(receivePath()) > held.size(); }))
      << connectorOutput("FTReceive");
  ASSERT_LT(largestFile(receivePath()), held.size() + kLargeFile)
      << "the first file arrived before the removal";
  std::filesystem::remove(sendPath() + "/b_gone.bin");
  const int status = peers_->finish(client);
  const std::string results = peers_->output("wubxfer-midset");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << results;
  EXPECT_EQ(listedStatus(results, "b_gone.bin"), "WUB_InputFileOpenError") << results;
  EXPECT_EQ(listedStatus(results, "c_last.bin"), "WUB_Abort") << results;
  EXPECT_FALSE(std::filesystem::exists(receivePath() + "/b_gone.bin"));
  EXPECT_FALSE(std::filesystem::exists(receivePath() + "/c_last.bin"));
  const std::string placed = receivePath() + "/a_first.bin";
  if (transactional) {
    EXPECT_NE(listedStatus(results, "a_first.bin"), "WUB_Success") << results;
    EXPECT_TRUE(within(kPatience, [&] {
      const bool asBefore = appended ? readAll(placed) == held : !std::filesystem::exists(placed);
      return asBefore && temporaries(receivePath()).empty();
    })) << connectorOutput("FTReceive");
  } else {
    EXPECT_EQ(listedStatus(results, "a_first.bin"), "WUB_Success")
        << results << connectorOutput("FTSend");
    EXPECT_TRUE(holdsBytes(placed, held + first)) << connectorOutput("FTReceive");
  }
  EXPECT_EQ(temporaries(receivePath()), std::vector<std::string>{}) << connectorOutput("FTReceive");
}

INSTANTIATE_TEST_SUITE_P(Sets, OpenFailureMidSet,
                         ::testing::Values(MidSetCase{"NotTransactional", false, false},
                                           MidSetCase{"Transactional", true, false},
                                           MidSetCase{"NotTransactionalAppended", false, true},
                                           MidSetCase{"TransactionalAppended", true, true}),
                         [](const ::testing::TestParamInfo<MidSetCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace ft_process
