// Names and folders as long as a user's file system allows: a name at the
// longest a folder takes arrives under it; a file so deep in a recursive
// request's tree that its path does not fit the request's stored fields
// fails by its own name, and nothing of the request is sent.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "transfer_connectors.h"

namespace ft_process {
namespace {

struct LongCase {
  const char* name;
  int depth;               // folders of 200 bytes below send/tree
  std::string file;        // the file at the bottom
  const char* returnCode;  // the request's, and the deepest file's
  bool arrives;
};

void PrintTo(const LongCase& c, std::ostream* os) { *os << c.name; }

const std::string kFolder(200, 'd');

class LongNames : public TransferConnectors, public ::testing::WithParamInterface<LongCase> {
 protected:
  LongNames() { receiverEntries_ = "entry: RelativePaths=Yes\nentry: CreateRelativePaths=Yes"; }
  // Made folder by folder: no call is given the whole path.
  std::string makeTree(int depth, const std::string& file) {
    std::filesystem::create_directories(sendPath() + "/tree");
    std::string relative;
    int dir = open((sendPath() + "/tree").c_str(), O_DIRECTORY | O_RDONLY);
    for (int level = 0; level < depth; ++level) {
      EXPECT_EQ(mkdirat(dir, kFolder.c_str(), 0700), 0);
      const int next = openat(dir, kFolder.c_str(), O_DIRECTORY | O_RDONLY);
      close(dir);
      dir = next;
      relative += "/" + kFolder;
    }
    const int out = openat(dir, file.c_str(), O_CREAT | O_WRONLY, 0600);
    EXPECT_GE(out, 0) << file.size();
    EXPECT_EQ(write(out, file.data(), file.size()), static_cast<ssize_t>(file.size()));
    close(out);
    close(dir);
    return relative.empty() ? relative : relative.substr(1);
  }
};

TEST_P(LongNames, ArriveOrFailByTheirOwnName) {
  const LongCase& c = GetParam();
  const std::string below = makeTree(c.depth, c.file);
  putFile("tree/top.txt", "top");
  startBoth();
  std::vector<std::string> command = transferCommand("*", 120);
  for (const char* arg : {"-p", "tree", "-u"}) command.push_back(arg);
  const yix_test::ToolRun run = runTool(folder_, command);
  EXPECT_NE(run.out.find(std::string("<ReturnCode>") + c.returnCode + "</ReturnCode>"),
            std::string::npos)
      << run.out << connectorOutput("FTSend");
  EXPECT_EQ(listedStatus(run.out, c.file), c.returnCode) << run.out;
  const std::string arrived = receivePath() + (below.empty() ? "" : "/" + below) + "/" + c.file;
  if (c.arrives) {
    EXPECT_EQ(run.status, 0) << run.out << connectorOutput("FTReceive");
    EXPECT_TRUE(holdsBytes(arrived, c.file));
    EXPECT_TRUE(holdsBytes(receivePath() + "/top.txt", "top"));
  } else {
    EXPECT_NE(run.status, 0) << run.out;
    EXPECT_EQ(listedField(run.out, c.file, "ErrorValue"),
              sendPath() + "/tree/" + below + "/" + c.file)
        << run.out;
    EXPECT_EQ(listedStatus(run.out, "top.txt"), "WUB_Abort") << run.out;
    EXPECT_TRUE(std::filesystem::is_empty(receivePath()));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, LongNames,
    ::testing::Values(LongCase{"LongestName", 0, std::string(251, 'n') + ".txt", "WUB_Success",
                               true},
                      LongCase{"DeepFolder", 2, "deep.txt", "WUB_BufferViolation", false}),
    [](const ::testing::TestParamInfo<LongCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ft_process
