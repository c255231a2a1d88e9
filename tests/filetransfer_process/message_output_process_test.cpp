// A request whose file goes out as messages (wubxfer -m) leaves the pair
// as it found it: the requests behind it, of either kind, are answered and
// a file sent after it arrives whole. The receiving connector has no use
// for such records: each goes to the exception service, once, and wubxfer
// says so.
#include <algorithm>

#include "transfer_connectors.h"

namespace ft_process {
namespace {

// One request of a run: a file sent as messages, or moved as a file.
struct Step {
  const char* file;
  bool asMessages;
};

struct OrderCase {
  const char* name;
  std::vector<Step> steps;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

// The framework's report of one rejected record.
constexpr const char* kRejected =
    "The File Transfer Connector rejected an empty, invalid or unknown message.";

// What wubxfer -m tells of the records it sends to the receiving connector.
constexpr const char* kToldOfMessages =
    "Message output: the file goes to \"FTReceiveService\" as messages of its own, for an "
    "application to take; a file transfer connector there rejects them\n";

// The records a text file goes out as: one a line.
int lineCount(const std::string& text) {
  const int ends = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  return ends + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

class MessageOutputRequests : public TransferConnectors,
                              public ::testing::WithParamInterface<OrderCase> {};

TEST_P(MessageOutputRequests, EachIsAnsweredOnceAndTheFilesArriveWhole) {
  const OrderCase& c = GetParam();
  unsigned pattern = 81;
  int records = 0;
  for (const Step& step : c.steps) {
    const std::string contents = makeContents(30000, pattern++, true);
    putFile(step.file, contents);
    if (step.asMessages) records += lineCount(contents);
  }
  startBoth();
  for (const Step& step : c.steps) {
    std::vector<std::string> command = transferCommand(step.file, 60);
    if (step.asMessages) command.push_back("-m");
    const yix_test::ToolRun run = runTool(folder_, command);
    EXPECT_EQ(run.status, 0) << step.file << run.out << run.err << connectorOutput("FTSend")
                             << connectorOutput("FTReceive");
    EXPECT_NE(run.out.find("<ReturnCode>WUB_Success</ReturnCode>"), std::string::npos)
        << step.file << run.out;
    // The requester is told where such records go, since its results cannot.
    EXPECT_EQ(timesIn(run.out, kToldOfMessages), step.asMessages ? 1 : 0) << step.file << run.out;
  }
  // The last request's records may still be on their way.
  EXPECT_TRUE(within(kPatience, [&] {
    return timesIn(connectorOutput("FTReceive"), kRejected) >= records;
  })) << connectorOutput("FTReceive");
  EXPECT_EQ(timesIn(connectorOutput("FTReceive"), kRejected), records);
  for (const Step& step : c.steps) {
    if (step.asMessages) {
      EXPECT_FALSE(std::filesystem::exists(receivePath() + "/" + step.file)) << step.file;
    } else {
      EXPECT_TRUE(sameFile(receivePath() + "/" + step.file, sendPath() + "/" + step.file))
          << step.file;
      EXPECT_EQ(completedFiles(step.file), 1) << step.file;
      EXPECT_EQ(takenCompletions(step.file), 1) << step.file;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Orders, MessageOutputRequests,
    ::testing::Values(OrderCase{"MessagesThenFile", {{"first.txt", true}, {"second.txt", false}}},
                      OrderCase{"FileThenMessages", {{"first.txt", false}, {"second.txt", true}}},
                      OrderCase{"MessagesTwiceThenFile",
                                {{"first.txt", true}, {"second.txt", true}, {"third.txt", false}}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ft_process
