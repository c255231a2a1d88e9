// Sources that change while a request sends them: grown, cut, rewritten
// in place or replaced by a rename, during the send, after they were listed
// or while the sending connector is down. The receiver keeps each file whole in one state (the
// one read, the new one on a fresh send), or the request says the file
// failed and no file of mixed bytes is kept under its name.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "transfer_connectors.h"

namespace ft_process {
namespace {

enum class Change { Append, Truncate, RewriteInPlace, RenameOver };

struct ChangeCase {
  const char* name;
  const char* changed;  // the file of the set that changes
  Change change;
};

void PrintTo(const ChangeCase& change, std::ostream* os) { *os << change.name; }

// The contents the change leaves, for contents the file had.
std::string changedContents(const std::string& old, Change change) {
  switch (change) {
    case Change::Append:
      return old + makeContents(1024 * 1024, 77, false);
    case Change::Truncate:
      return old.substr(0, old.size() / 2);
    case Change::RewriteInPlace: {
      std::string rewritten = old;
      for (size_t i = 0; i < rewritten.size(); i += 4096) rewritten[i] = static_cast<char>(~old[i]);
      return rewritten;
    }
    case Change::RenameOver:
      return makeContents(old.size() / 2 + 12345, 78, false);
  }
  return old;
}

void applyChange(const std::string& path, const std::string& now, Change change) {
  if (change == Change::RenameOver) {
    std::ofstream(path + ".new", std::ios::binary) << now;
    std::filesystem::rename(path + ".new", path);
    return;
  }
  // In place: the open file the sender reads is this one.
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  file << now;
  file.close();
  if (change == Change::Truncate) std::filesystem::resize_file(path, now.size());
}

class ChangingSource : public TransferConnectors,
                       public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangingSource, AFileChangedWhileSentArrivesWholeInOneStateOrIsSaidToHaveFailed) {
  const ChangeCase& param = GetParam();
  const std::string large = makeContents(kLargeFile, 31, false);
  const std::string late = makeContents(300000, 32, false);
  putFile("a_large.bin", large);
  putFile("z_late.bin", late);
  struct State {
    const char* name;
    std::string old;
    std::string now;
  };
  State states[] = {{"a_large.bin", large, large}, {"z_late.bin", late, late}};
  for (State& state : states)
    if (std::string(state.name) == param.changed)
      state.now = changedContents(state.old, param.change);
  startBoth();
  const pid_t client = peers_->start("wubxfer", transferCommand("*.bin", 600));
  ASSERT_TRUE(within(kPatience, [&] { return largestFile(receivePath()) >= kLargeFile / 4; }))
      << connectorOutput("FTReceive");
  for (const State& state : states)
    if (state.now != state.old) applyChange(sendPath() + "/" + state.name, state.now, param.change);
  const int status = peers_->finish(client);
  const bool succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  for (const State& state : states) {
    SCOPED_TRACE(state.name);
    const std::string target = receivePath() + "/" + state.name;
    const bool kept = std::filesystem::exists(target);
    const bool whole = kept && (holdsBytes(target, state.old) || holdsBytes(target, state.now));
    EXPECT_TRUE(whole || (!succeeded && !kept))
        << (kept ? "the target mixes two states" : "the target is missing")
        << (succeeded ? " and the request said it succeeded\n" : "\n") << peers_->output("wubxfer")
        << connectorOutput("FTSend");
  }
  EXPECT_EQ(temporaries(receivePath()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangingSource,
    ::testing::Values(ChangeCase{"Grown", "a_large.bin", Change::Append},
                      ChangeCase{"Cut", "a_large.bin", Change::Truncate},
                      ChangeCase{"RewrittenInPlace", "a_large.bin", Change::RewriteInPlace},
                      ChangeCase{"RenamedOverWhileRead", "a_large.bin", Change::RenameOver},
                      ChangeCase{"LaterFileRenamedOver", "z_late.bin", Change::RenameOver}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

// The results give each file's size as it was sent: a pipe's bytes, and
// those of a file grown after it was listed, before it was opened (the pipe
// before it in the list holds the sender until it has grown).
TEST_F(TransferConnectors, AFileGrownAfterItWasListedIsListedWithTheSizeSent) {
  const std::string piped = "through the pipe\n";
  const std::string grown = makeContents(70000, 35, false);
  ASSERT_EQ(mkfifo((sendPath() + "/a_pipe").c_str(), 0600), 0);
  putFile("z_grown.bin", "small");
  startBoth();
  // Listed by name: a pattern passes over a pipe.
  const pid_t client = peers_->start(
      "wubxfer", prebuiltCommand("<Filelist><File><Filename>a_pipe</Filename></File>"
                                 "<File><Filename>z_grown.bin</Filename></File></Filelist>",
                                 "", 300));
  // A writer's non-blocking open succeeds once the sender reads the pipe:
  // the set is listed by then.
  int writer = -1;
  ASSERT_TRUE(within(kPatience, [&] {
    writer = open((sendPath() + "/a_pipe").c_str(), O_WRONLY | O_NONBLOCK);
    return writer >= 0;
  })) << connectorOutput("FTSend");
  putFile("z_grown.bin", grown);
  EXPECT_EQ(write(writer, piped.data(), piped.size()), static_cast<ssize_t>(piped.size()));
  close(writer);
  EXPECT_TRUE(vela_test::exitedWith(peers_->finish(client), 0)) << peers_->output("wubxfer");
  const std::string results = peers_->output("wubxfer");
  EXPECT_TRUE(holdsBytes(receivePath() + "/a_pipe", piped));
  EXPECT_TRUE(holdsBytes(receivePath() + "/z_grown.bin", grown));
  EXPECT_EQ(listedField(results, "a_pipe", "Filesize"), std::to_string(piped.size())) << results;
  EXPECT_EQ(listedField(results, "z_grown.bin", "Filesize"), std::to_string(grown.size()))
      << results;
}

// An append outside a set whose source is cut while it is sent fails, and
// its target is left as it was; one the sender read whole before the cut
// holds the append whole.
TEST_F(TransferConnectors, AnAppendCutWhileSentLeavesItsTargetWholeOrAsItWas) {
  const std::string large = makeContents(kLargeFile, 33, false);
  const std::string held = "held before\n";
  putFile("a_large.bin", large);
  std::ofstream(receivePath() + "/log.bin", std::ios::binary) << held;
  startBoth();
  const pid_t client = peers_->start("wubxfer", appendCommand("a_large.bin", "log.bin", "No", 600));
  ASSERT_TRUE(within(kPatience, [&] { return largestFile(receivePath()) >= kLargeFile / 4; }))
      << connectorOutput("FTReceive");
  applyChange(sendPath() + "/a_large.bin", changedContents(large, Change::Truncate),
              Change::Truncate);
  const int status = peers_->finish(client);
  const bool succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  EXPECT_TRUE(holdsBytes(receivePath() + "/log.bin", succeeded ? held + large : held))
      << (succeeded ? "the request said it succeeded\n" : "the request failed\n")
      << peers_->output("wubxfer") << connectorOutput("FTReceive");
}

// Replaced while the sending connector is down, by a file that keeps the
// old one's modification time (as a copy that keeps times does), of
// another size or of the same size with the time kept to the nanosecond:
// the restarted request never resumes it behind the old file's head. The
// receiver had begun it, so the file fails, said in the results, and the
// receiver keeps nothing of it.
struct Replacement {
  const char* name;
  size_t size;
};

void PrintTo(const Replacement& replacement, std::ostream* os) { *os << replacement.name; }

class ReplacedWhileDown : public TransferConnectors,
                          public ::testing::WithParamInterface<Replacement> {};

TEST_P(ReplacedWhileDown, AFileReplacedWithItsTimeKeptFailsAndNothingOfItIsKept) {
  const std::string old = makeContents(kLargeFile, 33, false);
  const std::string now = makeContents(GetParam().size, 34, false);
  putFile("large.bin", old);
  const std::string source = sendPath() + "/large.bin";
  struct stat before {};
  ASSERT_EQ(stat(source.c_str(), &before), 0);
  startBoth();
  const pid_t client = peers_->start("wubxfer", transferCommand("large.bin", 600));
  ASSERT_TRUE(within(kPatience, [&] { return largestFile(receivePath()) >= kLargeFile / 3; }))
      << connectorOutput("FTReceive");
  killConnector("FTSend");
  ASSERT_LT(largestFile(receivePath()), kLargeFile) << "the file arrived before the kill";
  std::ofstream(source + ".new", std::ios::binary) << now;
  const timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, (source + ".new").c_str(), times, 0), 0);
  std::filesystem::rename(source + ".new", source);
  // The operator who asks for console messages sees why the file is not
  // resumed, in the connector's output.
  setenv("WUB_CONSOLE", "Y", 1);
  startConnector("FTSend");
  unsetenv("WUB_CONSOLE");
  const int status = peers_->finish(client);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0)
      << peers_->output("wubxfer") << connectorOutput("FTSend");
  EXPECT_NE(peers_->output("wubxfer").find("<ReturnCode>WUB_FileIOError</ReturnCode>"),
            std::string::npos)
      << peers_->output("wubxfer");
  EXPECT_FALSE(std::filesystem::exists(receivePath() + "/large.bin"))
      << (holdsBytes(receivePath() + "/large.bin", now) ? "the new file" : "mixed bytes");
  EXPECT_TRUE(within(kPatience, [&] { return temporaries(receivePath()).empty(); }));
  EXPECT_EQ(completedFiles("large.bin"), 0) << connectorOutput("FTReceive");
  EXPECT_NE(connectorOutput("FTSend").find("Input file changed - recovery bypassed"),
            std::string::npos)
      << connectorOutput("FTSend");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReplacedWhileDown,
                         ::testing::Values(Replacement{"AnotherSize", kLargeFile - kLargeFile / 3},
                                           Replacement{"TheSameSize", kLargeFile}),
                         [](const ::testing::TestParamInfo<Replacement>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace ft_process
