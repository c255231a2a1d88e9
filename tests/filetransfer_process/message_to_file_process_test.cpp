// A receiving connector in message-to-file mode: the bodies of the
// messages put to its service land whole, one after the other, in numbered
// files of EndOfFileCount messages each; a name without a counted run is
// written again by the next file; a name whose run is too long for the
// counter starts no plug-in and writes nothing.
#include "transfer_connectors.h"

namespace ft_process {
namespace {

struct OutputCase {
  const char* name;
  const char* filename;
  int count;
  // What each output file holds, as indexes of the messages put.
  std::vector<std::pair<std::string, std::vector<int>>> files;
  bool answered = true;
};

void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

class MessageToFileReceiver : public TransferConnectors,
                              public ::testing::WithParamInterface<OutputCase> {
 protected:
  MessageToFileReceiver() {
    receiverMode_ = "MessageToFile";
    receiverEntries_ = std::string("entry: Filename=") + GetParam().filename +
                       "\nentry: Path=@RECEIVEPATH@\nentry: EndOfFileMethod=Count\n"
                       "entry: EndOfFileCount=" +
                       std::to_string(GetParam().count);
  }
  // Puts the bytes as one request to the receiving service, with wubxfer's
  // prebuilt-document form, and waits for its answer.
  yix_test::ToolRun putMessage(const std::string& body, int index, int waitSeconds) {
    const std::string file = folder_ + "/etc/message" + std::to_string(index);
    std::ofstream(file, std::ios::binary) << body;
    return runTool(folder_, {toolPath("wubxfer"), "@" + file, "-s", "FTReceiveService", "-w",
                             std::to_string(waitSeconds)});
  }
};

TEST_P(MessageToFileReceiver, BodiesLandWholeInTheirFiles) {
  const OutputCase& c = GetParam();
  startConnector("FTReceive");
  const std::string bodies[] = {makeContents(20000, 71, true), makeContents(5000, 72, false),
                                makeContents(31000, 73, true)};
  for (int i = 0; i < 3; ++i) {
    // Unanswered, the requester's own wait runs out: a short one.
    const yix_test::ToolRun run = putMessage(bodies[i], i, c.answered ? 60 : 3);
    EXPECT_EQ(run.out.find("Response:") != std::string::npos, c.answered)
        << i << run.out << run.err << connectorOutput("FTReceive");
  }
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(receivePath()))
    ++entries;
  EXPECT_EQ(entries, c.files.size());
  for (const auto& [name, parts] : c.files) {
    std::string want;
    for (int part : parts) want += bodies[part];
    EXPECT_TRUE(holdsBytes(receivePath() + "/" + name, want));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, MessageToFileReceiver,
    ::testing::Values(
        OutputCase{"Counted", "m2f_##.out", 2, {{"m2f_01.out", {0, 1}}, {"m2f_02.out", {2}}}},
        OutputCase{"OneName", "fixed.out", 1, {{"fixed.out", {2}}}},
        OutputCase{"RunTooLong", "m2f_##########.out", 2, {}, false}),
    [](const ::testing::TestParamInfo<OutputCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ft_process
