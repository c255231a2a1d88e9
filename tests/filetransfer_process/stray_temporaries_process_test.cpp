// Temporary files that no transfer names any more (what a machine stop
// leaves when it undoes both the send of a file and its take, after the
// receiver's bytes reached the disk) go with the next new file the
// restarted receiver writes into their folder; what is not the receiving
// connector's own (another service's, another connector's of the service,
// one written on another host), or another live process's, stays.
#include <sys/xattr.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "oslayer/process_identity.h"
#include "transfer_connectors.h"

namespace ft_process {
namespace {

constexpr const char* kReceivingMark = "user.velafiletransfer.receiving";
constexpr const char* kPlacedMark = "user.velafiletransfer.placed";
constexpr const char* kRecordsMark = "user.velafiletransfer.records";

enum class Writer { Gone, Live };
// Whose records name the file: the receiving connector's (its work queue on
// this host), another connector's of the service, the receiving connector's
// work queue on another host sharing the folder, or nobody's said.
enum class Home { Own, OtherConnector, OtherHost, None };

struct Planted {
  const char* name;
  const char* receivingMark;  // none: unmarked
  Writer writer;              // the process the mark names
  Home home;
  bool placed;  // carries a placing mark: a target
  bool goes;
};

std::string thisHost() {
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  return host;
}

// The home mark as the receiver writes it: the host, then the work queue.
std::string recordsMark(Home home) {
  switch (home) {
    case Home::Own:
      return thisHost() + "\nFTRECVWQ";
    case Home::OtherConnector:
      return thisHost() + "\nFTRECVWQ2";
    case Home::OtherHost:
      return thisHost() + "-elsewhere\nFTRECVWQ";
    case Home::None:
      break;
  }
  return "";
}

// A receiving mark as the receiver writes it: the service, then the writing
// process. This test process stands for a live one; its id with another
// start time for one that is gone.
std::string receivingMark(const char* service, Writer writer) {
  const osl::ProcessIdentity self = osl::thisProcess();
  const int64_t start = writer == Writer::Live ? self.start : self.start + 1;
  return std::string(service) + '\n' + std::to_string(self.pid) + ' ' + std::to_string(start);
}

TEST_F(TransferConnectors, TemporariesNoTransferNamesGoWithTheNextFileIntoTheirFolder) {
  const Planted planted[] = {
      {".wub_20270101000000000000042_0.part", "FTReceiveService", Writer::Gone, Home::Own, false,
       true},
      {".wub_20270101000000000000042_1.part", "FTReceiveService", Writer::Gone, Home::Own, false,
       true},
      {".wub_20270101000000000000047_0.part", "FTReceiveService", Writer::Live, Home::Own, false,
       false},
      {".wub_20270101000000000000048_0.part", "FTReceiveService", Writer::Gone,
       Home::OtherConnector, false, false},
      {".wub_20270101000000000000049_0.part", "FTReceiveService", Writer::Gone, Home::OtherHost,
       false, false},
      {".wub_20270101000000000000050_0.part", "FTReceiveService", Writer::Gone, Home::None, false,
       false},
      {".wub_20270101000000000000043_0.part", "OtherService", Writer::Gone, Home::Own, false,
       false},
      {".wub_20270101000000000000044_0.part", nullptr, Writer::Gone, Home::Own, false, false},
      {".wub_20270101000000000000045_0.part", "FTReceiveService", Writer::Gone, Home::Own, true,
       false},
      {".wub_notes.part", "FTReceiveService", Writer::Gone, Home::Own, false, false},
      {"wub_20270101000000000000046_0.part", "FTReceiveService", Writer::Gone, Home::Own, false,
       false},
  };
  std::filesystem::create_directories(receivePath());
  for (const Planted& p : planted) {
    const std::string path = receivePath() + "/" + p.name;
    std::ofstream(path, std::ios::binary) << makeContents(3000, 5, false);
    const std::string mark =
        p.receivingMark == nullptr ? std::string() : receivingMark(p.receivingMark, p.writer);
    if (p.receivingMark != nullptr &&
        setxattr(path.c_str(), kReceivingMark, mark.data(), mark.size(), 0) != 0) {
      if (errno == ENOTSUP) GTEST_SKIP() << "the file system keeps no extended attributes";
      FAIL() << path << ": " << std::strerror(errno);
    }
    const std::string home = recordsMark(p.home);
    if (!home.empty()) {
      ASSERT_EQ(setxattr(path.c_str(), kRecordsMark, home.data(), home.size(), 0), 0) << path;
    }
    const std::string placing = "FTSendService/20270101000000000000045/0";
    if (p.placed) {
      ASSERT_EQ(setxattr(path.c_str(), kPlacedMark, placing.data(), placing.size(), 0), 0) << path;
    }
  }
  putFile("a.bin", makeContents(5000, 6, false));
  putFile("b.bin", makeContents(7000, 7, false));
  setenv("WUB_CONSOLE", "Yes", 1);
  startBoth();
  unsetenv("WUB_CONSOLE");
  const yix_test::ToolRun run = transfer("a.bin");
  ASSERT_EQ(run.status, 0) << run.out << connectorOutput("FTReceive");
  EXPECT_TRUE(sameFile(receivePath() + "/a.bin", sendPath() + "/a.bin"));
  for (const Planted& p : planted)
    EXPECT_EQ(std::filesystem::exists(receivePath() + "/" + p.name), !p.goes) << p.name;
  EXPECT_NE(connectorOutput("FTReceive").find("Removed 2 temporary file(s)"), std::string::npos)
      << connectorOutput("FTReceive");

  // The arrived file is the user's: no receiving mark stays to take it for a
  // temporary. And a folder is looked at once a run.
  char mark[256];
  EXPECT_LT(getxattr((receivePath() + "/a.bin").c_str(), kReceivingMark, mark, sizeof mark), 0);
  EXPECT_LT(getxattr((receivePath() + "/a.bin").c_str(), kRecordsMark, mark, sizeof mark), 0);
  const yix_test::ToolRun again = transfer("b.bin");
  EXPECT_EQ(again.status, 0) << again.out;
  const std::string output = connectorOutput("FTReceive");
  EXPECT_EQ(output.find("Removed"), output.rfind("Removed")) << output;
}

// What the receiver writes on its temporary file while a file arrives: the
// service and its own process, and its work queue on this host, the marks
// the sweep above reads.
TEST_F(TransferConnectors, AnArrivingFileNamesItsServiceProcessAndRecordsHome) {
  putFile("marked.bin", makeContents(8 * 1024 * 1024, 9, false));
  const pid_t receiver = startConnector("FTReceive");
  startConnector("FTSend");
  const pid_t client = peers_->start("wubxfer-marked", transferCommand("marked.bin", 300));
  std::string receiving;
  std::string home;
  EXPECT_TRUE(within(kPatience, [&] {
    for (const auto& entry : std::filesystem::directory_iterator(receivePath())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(".wub_", 0) != 0) continue;
      char mark[256];
      const ssize_t marked = getxattr(entry.path().c_str(), kReceivingMark, mark, sizeof mark);
      char records[256];
      const ssize_t homed = getxattr(entry.path().c_str(), kRecordsMark, records, sizeof records);
      if (marked < 0 || homed < 0) continue;
      receiving.assign(mark, static_cast<size_t>(marked));
      home.assign(records, static_cast<size_t>(homed));
      return true;
    }
    return false;
  })) << "no marked temporary seen";
  const int status = peers_->finish(client);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << peers_->output("wubxfer-marked");
  EXPECT_TRUE(sameFile(receivePath() + "/marked.bin", sendPath() + "/marked.bin"));
  EXPECT_EQ(receiving.rfind("FTReceiveService\n" + std::to_string(receiver) + " ", 0), 0u)
      << receiving;
  EXPECT_EQ(home, recordsMark(Home::Own));
}

}  // namespace
}  // namespace ft_process
