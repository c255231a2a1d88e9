// Cancel requests put to the sending service: one naming no request, and
// one naming the MessageID of a request whose files go out.
#include "transfer_connectors.h"
#include "vela_test/child_end.h"

namespace ft_process {
namespace {

// wubxfer puts a cancel of the request of this MessageID to the sending
// service and waits for its answer.
yix_test::ToolRun putCancel(const std::string& folder, const std::string& messageID) {
  const std::string document = folder + "/etc/cancel.xml";
  std::ofstream(document) << "<?xml version=\"1.0\" ?>\n<VelaFileTransfer>\n<MessageID>"
                          << messageID << "</MessageID>\n<Options><Cancel>Yes</Cancel></Options>\n"
                          << "</VelaFileTransfer>\n";
  return runTool(folder, {toolPath("wubxfer"), "@" + document, "-s", "FTSendService", "-w", "300"});
}

TEST_F(TransferConnectors, ACancelOfNoRunningRequestIsAnsweredNotFound) {
  startBoth();
  const yix_test::ToolRun run = putCancel(folder_, "no-such-request");
  EXPECT_NE(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("<ReturnCode>WUB_RequestNotFound</ReturnCode>"), std::string::npos)
      << run.out << connectorOutput("FTSend");
}

// A cancel put to the sending service while a request's first file goes
// out, for a request of one large file and for one of three files. The
// transfer plug-in takes the cancel only after its dispatch sent every
// datagram; whatever the cancel is answered, the request's results and the
// files that arrived must agree with it.
class CancelOfARunningRequest : public TransferConnectors,
                                public testing::WithParamInterface<int> {};

TEST_P(CancelOfARunningRequest, ItsAnswerAgreesWithTheResultsAndTheFiles) {
  const int files = GetParam();
  std::vector<std::string> contents;
  for (int i = 0; i < files; ++i) {
    const size_t size = i + 1 == files ? size_t{WUB_LARGE_FILE_MB} * 1024 * 1024 : 200000;
    contents.push_back(makeContents(size, 51 + i, false));
    putFile("cancelled" + std::to_string(i) + ".bin", contents.back());
  }
  setenv("WUB_CONSOLE", "Yes", 1);
  startBoth();
  unsetenv("WUB_CONSOLE");
  const std::string request = folder_ + "/etc/job.xml";
  std::ofstream(request)
      << "<?xml version=\"1.0\" ?>\n<VelaFileTransfer>\n<MessageID>job-1</MessageID>\n"
      << "<Source><BusinessService>FTSendService</BusinessService>"
      << "<Filename>cancelled*.bin</Filename></Source>\n"
      << "<Destination><BusinessService>FTReceiveService</BusinessService></Destination>\n"
      << "</VelaFileTransfer>\n";
  const pid_t client = peers_->start(
      "wubxfer-job", {toolPath("wubxfer"), "@" + request, "-s", "FTSendService", "-w", "300"});
  ASSERT_TRUE(within(kPatience, [&] {
    return connectorOutput("FTSend").find("Sequence: 1, Records: 1, for \"cancelled0.bin\"") !=
           std::string::npos;
  }));
  const yix_test::ToolRun cancel = putCancel(folder_, "job-1");
  const int ended = peers_->finish(client);
  const std::string results = peers_->output("wubxfer-job");
  EXPECT_TRUE(vela_test::exitedByItself(ended)) << results;
  const auto says = [](const std::string& text, const char* code) {
    return text.find(std::string("<ReturnCode>") + code + "</ReturnCode>") != std::string::npos;
  };
  if (says(cancel.out, "WUB_RequestCancelled")) {
    // Taken before the last datagram: the request ends cancelled, a file
    // arrives whole or not at all, and the last one never.
    EXPECT_TRUE(says(results, "WUB_RequestCancelled")) << results;
    for (int i = 0; i < files; ++i) {
      const std::string got = receivePath() + "/cancelled" + std::to_string(i) + ".bin";
      if (i + 1 == files) {
        EXPECT_FALSE(std::filesystem::exists(got)) << results;
      } else if (std::filesystem::exists(got)) {
        EXPECT_TRUE(holdsBytes(got, contents[i]));
      }
    }
  } else {
    // Every datagram was out (or the request already answered): the cancel
    // says so, and every file arrives whole.
    EXPECT_TRUE(says(cancel.out, "WUB_FileTransferComplete") ||
                says(cancel.out, "WUB_RequestNotFound"))
        << cancel.out << connectorOutput("FTSend");
    EXPECT_TRUE(says(results, "WUB_Success")) << results;
    for (int i = 0; i < files; ++i) {
      EXPECT_TRUE(
          holdsBytes(receivePath() + "/cancelled" + std::to_string(i) + ".bin", contents[i]));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Files, CancelOfARunningRequest, testing::Values(1, 3));

}  // namespace
}  // namespace ft_process
