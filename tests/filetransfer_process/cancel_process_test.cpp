// Cancel requests put to the sending service: one naming no request, and
// one naming the MessageID of a request whose large file goes out.
#include "transfer_connectors.h"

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

TEST_F(TransferConnectors, ACancelDuringALargeFileLeavesItWholeOrAbsent) {
  const std::string contents = makeContents(size_t{WUB_LARGE_FILE_MB} * 1024 * 1024, 51, false);
  putFile("cancelled.bin", contents);
  setenv("WUB_CONSOLE", "Yes", 1);
  startBoth();
  unsetenv("WUB_CONSOLE");
  const std::string request = folder_ + "/etc/job.xml";
  std::ofstream(request)
      << "<?xml version=\"1.0\" ?>\n<VelaFileTransfer>\n<MessageID>job-1</MessageID>\n"
      << "<Source><BusinessService>FTSendService</BusinessService>"
      << "<Filename>cancelled.bin</Filename></Source>\n"
      << "<Destination><BusinessService>FTReceiveService</BusinessService></Destination>\n"
      << "</VelaFileTransfer>\n";
  const pid_t client = peers_->start(
      "wubxfer-job", {toolPath("wubxfer"), "@" + request, "-s", "FTSendService", "-w", "300"});
  ASSERT_TRUE(within(kPatience, [&] {
    return connectorOutput("FTSend").find("Sequence: 1, Records: 1, for \"cancelled.bin\"") !=
           std::string::npos;
  }));
  const yix_test::ToolRun cancel = putCancel(folder_, "job-1");
  EXPECT_NE(cancel.status, 0) << cancel.out;
  EXPECT_NE(cancel.out.find("<ReturnCode>WUB_RequestCancelled</ReturnCode>"), std::string::npos)
      << cancel.out << connectorOutput("FTSend");
  peers_->finish(client);
  const std::string results = peers_->output("wubxfer-job");
  // The transfer plug-in takes the cancel once the file's data is out: the
  // mark then stops nothing, and the file arrives whole. A cancel taken
  // before the last datagram ends the request cancelled, and the target
  // name never shows a part of the file.
  if (results.find("<ReturnCode>WUB_RequestCancelled</ReturnCode>") != std::string::npos) {
    EXPECT_FALSE(std::filesystem::exists(receivePath() + "/cancelled.bin")) << results;
  } else {
    EXPECT_NE(results.find("<ReturnCode>WUB_Success</ReturnCode>"), std::string::npos) << results;
    EXPECT_TRUE(holdsBytes(receivePath() + "/cancelled.bin", contents));
  }
}

}  // namespace
}  // namespace ft_process
