// Temporary files that no transfer names any more (what a machine stop
// leaves when it undoes both the send of a file and its take, after the
// receiver's bytes reached the disk) go with the next new file the
// restarted receiver writes into their folder; what is not the receiving
// service's own, or another live process's, stays.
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

enum class Writer { Gone, Live };

struct Planted {
  const char* name;
  const char* receivingMark;  // none: unmarked
  Writer writer;              // the process the mark names
  bool placed;                // carries a placing mark: a target
  bool goes;
};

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
      {".wub_20270101000000000000042_0.part", "FTReceiveService", Writer::Gone, false, true},
      {".wub_20270101000000000000042_1.part", "FTReceiveService", Writer::Gone, false, true},
      {".wub_20270101000000000000047_0.part", "FTReceiveService", Writer::Live, false, false},
      {".wub_20270101000000000000043_0.part", "OtherService", Writer::Gone, false, false},
      {".wub_20270101000000000000044_0.part", nullptr, Writer::Gone, false, false},
      {".wub_20270101000000000000045_0.part", "FTReceiveService", Writer::Gone, true, false},
      {".wub_notes.part", "FTReceiveService", Writer::Gone, false, false},
      {"wub_20270101000000000000046_0.part", "FTReceiveService", Writer::Gone, false, false},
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
  const yix_test::ToolRun again = transfer("b.bin");
  EXPECT_EQ(again.status, 0) << again.out;
  const std::string output = connectorOutput("FTReceive");
  EXPECT_EQ(output.find("Removed"), output.rfind("Removed")) << output;
}

}  // namespace
}  // namespace ft_process
