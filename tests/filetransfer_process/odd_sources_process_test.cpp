// What an operator's send folder may hold beside plain files: links (to a
// file, out of the folder, in a loop), a folder, a pipe, a socket, names at and past
// the file system's limit, brackets, a backslash (read as a separator
// wherever a name is opened). A pattern sends the plain files and nothing
// else, the rest of the set going all the same; a name given alone is
// answered with what it is; nothing outside the receive folder is touched.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <filesystem>
#include <string>
#include <vector>

#include "transfer_connectors.h"

namespace ft_process {
namespace {

std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class OddSendFolder : public TransferConnectors {
 protected:
  void SetUp() override {
    TransferConnectors::SetUp();
    outside_ = folder_ + "/outside.txt";
    std::ofstream(outside_) << "not to be sent";
    putFile("good.txt", "good");
    putFile("report[1]a.txt", "bracketed");
    putFile("report1a.txt", "plain");
    putFile("back\\slash.txt", "backslashed");
    putFile(longest_, "longest");
    ASSERT_EQ(symlink("good.txt", (sendPath() + "/link-in").c_str()), 0);
    ASSERT_EQ(symlink(outside_.c_str(), (sendPath() + "/link-out").c_str()), 0);
    ASSERT_EQ(symlink("loop", (sendPath() + "/loop").c_str()), 0);
    ASSERT_EQ(mkfifo((sendPath() + "/pipe").c_str(), 0600), 0);
    bindSocket(sendPath() + "/socket");
    std::filesystem::create_directories(sendPath() + "/folder");
    putFile("folder/inner.txt", "inner");
  }
  void bindSocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(fd);
  }
  void clearReceived() {
    for (const std::string& name : namesIn(receivePath()))
      std::filesystem::remove_all(receivePath() + "/" + name);
  }
  const std::string longest_ = std::string(255, 'L');
  std::string outside_;
};

TEST_F(OddSendFolder, APatternSendsThePlainFilesOnly) {
  startBoth();
  const std::vector<std::string> besideBefore = namesIn(folder_);
  const yix_test::ToolRun run = transfer("*");
  EXPECT_EQ(run.status, 0) << run.out << connectorOutput("FTSend");
  const std::vector<std::string> sent = {longest_, "good.txt", "report1a.txt", "report[1]a.txt"};
  EXPECT_EQ(namesIn(receivePath()), sent) << run.out;
  for (const std::string& name : sent)
    EXPECT_TRUE(sameFile(receivePath() + "/" + name, sendPath() + "/" + name)) << name;
  EXPECT_EQ(readAll(outside_), "not to be sent");
  EXPECT_EQ(namesIn(folder_), besideBefore);
}

// Each name alone: its exit status and the results' ReturnCode, and what
// arrived. Brackets are letters of a name, not a set of them; a name one
// byte past the limit is refused, not cut to the name that fits.
TEST_F(OddSendFolder, EachOddNameAloneIsAnsweredWithWhatItIs) {
  const struct {
    std::string pattern;
    int status;
    const char* returnCode;
    std::vector<std::string> arrived;
  } cases[] = {
      {"report[1]*", 0, "WUB_Success", {"report[1]a.txt"}},
      {"nomatch*", 78, "WUB_NoFiles", {}},
      {"link-out", 97, "WUB_InvalidRelativeSendPath", {}},
      {"loop", 10, "WUB_FileNotFound", {}},
      {"folder", 4, "WUB_InputFileOpenError", {}},
      {"socket", 4, "WUB_InputFileOpenError", {}},
      {std::string(255, 'L'), 0, "WUB_Success", {std::string(255, 'L')}},
      {std::string(256, 'L'), 156, "WUB_BufferViolation", {}},
      {"missing.txt", 10, "WUB_FileNotFound", {}},
  };
  startBoth();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern.substr(0, 40));
    const yix_test::ToolRun run = transfer(c.pattern, 120);
    EXPECT_EQ(run.status, c.status) << run.out;
    EXPECT_NE(run.out.find(std::string("<ReturnCode>") + c.returnCode + "</ReturnCode>"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(namesIn(receivePath()), c.arrived) << run.out;
    clearReceived();
  }
  EXPECT_EQ(readAll(outside_), "not to be sent");
}

// A pipe no one writes, named alone: the sender's wait for its writer does
// not keep the connector from stopping.
TEST_F(OddSendFolder, APipeWithoutAWriterDoesNotHoldTheConnectorsStop) {
  startBoth();
  const pid_t requester = peers_->start("wubxfer", transferCommand("pipe", 30));
  // Taken: its open follows, before or after the stop.
  ASSERT_TRUE(within(kPatience, [&] {
    return logged("FTSendService", "Transfer Request: Filename=pipe ") == 1;
  })) << connectorOutput("FTSend");
  EXPECT_EQ(tool("yixstop", {"-n", "FTSend", "-w", "5000"}).status, 0);
  connectorEnded("FTSend", std::chrono::seconds(30));
  // The requester, still waiting, ends with the test.
  static_cast<void>(requester);
}

}  // namespace
}  // namespace ft_process

namespace ft_process {
namespace {

// The receive folder removed under a running receiver: each file of the
// set fails saying a folder is missing, nothing is made in its place, and
// once it is back the set arrives.
TEST_F(TransferConnectors, AReceiveFolderRemovedFailsTheSetSayingSoAndMakesNothing) {
  for (const char* name : {"a.bin", "b.bin"}) putFile(name, makeContents(70000, name[0], false));
  startBoth();
  std::filesystem::remove_all(receivePath());
  const yix_test::ToolRun failed = transfer("*.bin", 120);
  EXPECT_NE(failed.status, 0) << failed.out;
  for (const char* name : {"a.bin", "b.bin"}) {
    const size_t at = failed.out.find(std::string("<Filename>") + name + "</Filename>");
    ASSERT_NE(at, std::string::npos) << failed.out;
    EXPECT_EQ(failed.out.find("<ReturnCode>WUB_PathNotFound</ReturnCode>", at),
              failed.out.find("<ReturnCode>", at))
        << name << failed.out;
  }
  EXPECT_NE(failed.out.find("<ErrorInfo>a folder on its way is missing</ErrorInfo>"),
            std::string::npos)
      << failed.out;
  EXPECT_FALSE(std::filesystem::exists(receivePath()));
  std::filesystem::create_directories(receivePath());
  const yix_test::ToolRun run = transfer("*.bin", 120);
  EXPECT_EQ(run.status, 0) << run.out;
  for (const char* name : {"a.bin", "b.bin"})
    EXPECT_TRUE(sameFile(receivePath() + "/" + name, sendPath() + "/" + name)) << name;
}

// A folder a receiver also writes into holds its temporary files while
// files arrive: a pattern passes over them (their bytes are not a whole
// file), names that only look alike go, and a temporary named alone is
// sent as asked.
TEST_F(TransferConnectors, APatternPassesOverAReceiversTemporaryFiles) {
  const struct {
    const char* name;
    bool byPattern;
  } files[] = {{".wub_20270101000000000000042_0.part", false},
               {".wub_QF123abc_-1.part", false},
               {".wub_notes.part", true},
               {"wub_20270101000000000000042_0.part", true},
               {".wub_20270101000000000000042_0.part.txt", true},
               {".hidden", true},
               {"plain", true}};
  std::vector<std::string> picked;
  for (const auto& f : files) {
    putFile(f.name, f.name);
    if (f.byPattern) picked.push_back(f.name);
  }
  std::sort(picked.begin(), picked.end());
  startBoth();
  const yix_test::ToolRun run = transfer("*");
  EXPECT_EQ(run.status, 0) << run.out << connectorOutput("FTSend");
  EXPECT_EQ(namesIn(receivePath()), picked) << run.out;
  for (const auto& f : files) EXPECT_EQ(listedOnce(run.out, f.name), f.byPattern) << f.name;
  const char* alone = files[0].name;
  const yix_test::ToolRun named = transfer(alone);
  EXPECT_EQ(named.status, 0) << named.out;
  EXPECT_TRUE(holdsBytes(receivePath() + "/" + alone, alone));
}

}  // namespace
}  // namespace ft_process
