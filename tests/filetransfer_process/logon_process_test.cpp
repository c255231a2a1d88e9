// A request naming an account whose logon fails: refused clearly, and its
// password stands in no output, transfer log, trace or results, whether
// the sender or the receiver is to log on.
#include "transfer_connectors.h"

namespace ft_process {
namespace {

const char kPassword[] = "Wr0ng-Pw-7391";

struct LogonCase {
  const char* name;
  const char* source;       // elements added to Source
  const char* destination;  // elements added to Destination
};

void PrintTo(const LogonCase& c, std::ostream* os) { *os << c.name; }

class FailedLogons : public TransferConnectors, public ::testing::WithParamInterface<LogonCase> {
 protected:
  // The files of the test's folder that hold the password: the request put
  // and the queue manager's copy of it do not count.
  std::vector<std::string> holdersOfThePassword() {
    std::vector<std::string> holders;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_)) {
      const std::string name = entry.path().filename().string();
      if (!entry.is_regular_file() || name == "request.xml" || name.rfind("QF", 0) == 0 ||
          name.rfind("tool.in", 0) == 0)
        continue;
      if (readAll(entry.path()).find(kPassword) != std::string::npos)
        holders.push_back(entry.path().string());
    }
    return holders;
  }
};

TEST_P(FailedLogons, AreRefusedWithoutThePasswordAnywhere) {
  const LogonCase& c = GetParam();
  putFile("account.txt", "for the account\n");
  setenv("WUB_CONSOLE", "Yes", 1);
  setenv("SAQ_RAS1", "ALL", 1);
  setenv("SAQ_RAS1_FILE", (folder_ + "/logs/trace.txt").c_str(), 1);
  startBoth();
  for (const char* name : {"WUB_CONSOLE", "SAQ_RAS1", "SAQ_RAS1_FILE"}) unsetenv(name);
  std::string source = c.source, destination = c.destination;
  replaceAll(source, "@PW@", kPassword);
  replaceAll(destination, "@PW@", kPassword);
  const std::string document = folder_ + "/etc/request.xml";
  std::ofstream(document) << "<?xml version=\"1.0\" ?>\n<VelaFileTransfer>\n"
                          << "<Source><BusinessService>FTSendService</BusinessService>"
                          << "<Filename>account.txt</Filename>" << source << "</Source>\n"
                          << "<Destination><BusinessService>FTReceiveService</BusinessService>"
                          << destination << "</Destination>\n</VelaFileTransfer>\n";
  const yix_test::ToolRun run =
      runTool(folder_, {toolPath("wubxfer"), "@" + document, "-s", "FTSendService", "-w", "60"});
  EXPECT_NE(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("<Status>Failed</Status>"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find(kPassword), std::string::npos) << run.out;
  EXPECT_EQ(run.err.find(kPassword), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(receivePath() + "/account.txt"));
  EXPECT_TRUE(std::filesystem::exists(folder_ + "/logs/trace.txt"));
  for (const std::string& holder : holdersOfThePassword()) ADD_FAILURE() << holder;
}

INSTANTIATE_TEST_SUITE_P(
    Logon, FailedLogons,
    ::testing::Values(
        LogonCase{"Sender", "<Userid>nosuchaccount</Userid><Password>@PW@</Password>", ""},
        LogonCase{"Receiver", "", "<Userid>nosuchaccount</Userid><Password>@PW@</Password>"}),
    [](const ::testing::TestParamInfo<LogonCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ft_process
