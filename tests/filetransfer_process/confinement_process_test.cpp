// Requests that would read or write outside the connectors' folders: each
// is refused, the requester's results say so, and nothing outside send/
// is sent nor anything outside receive/ written.
#include <sys/stat.h>

#include "transfer_connectors.h"
#include "vela_test/child_end.h"

namespace ft_process {
namespace {

// A request's extra wubxfer arguments, given the test's folder, and what
// the case puts in place first.
struct ConfinedCase {
  const char* name;
  // Run in the test's folder before the connectors start: @ stands for it.
  std::vector<std::string> links;  // pairs: link path, its target
  std::string pattern;
  std::vector<std::string> extra;
};

void PrintTo(const ConfinedCase& c, std::ostream* os) { *os << c.name; }

const std::string kSecret = "outside the roots\n";

class ConfinedRequests : public TransferConnectors,
                         public ::testing::WithParamInterface<ConfinedCase> {
 protected:
  std::string at(std::string text) {
    replaceAll(text, "@", folder_);
    return text;
  }
};

TEST_P(ConfinedRequests, AreRefusedAndTouchNothingOutside) {
  const ConfinedCase& c = GetParam();
  std::filesystem::create_directories(folder_ + "/outside");
  std::filesystem::create_directories(folder_ + "/elsewhere");
  std::ofstream(folder_ + "/outside/secret.txt") << kSecret;
  putFile("inside.txt", "inside\n");
  std::filesystem::create_directories(sendPath() + "/sub");
  std::ofstream(sendPath() + "/sub/deep.txt") << "deep\n";
  for (size_t i = 0; i + 1 < c.links.size(); i += 2)
    std::filesystem::create_symlink(at(c.links[i + 1]), at(c.links[i]));
  startBoth();
  std::vector<std::string> command = transferCommand(at(c.pattern), 60);
  for (const std::string& arg : c.extra) command.push_back(at(arg));
  const yix_test::ToolRun run = runTool(folder_, command);
  EXPECT_NE(run.status, 0) << run.out << connectorOutput("FTSend") << connectorOutput("FTReceive");
  EXPECT_EQ(run.out.find("<ReturnCode>WUB_Success</ReturnCode>"), std::string::npos) << run.out;
  // Nothing of outside/ arrived anywhere, and nothing new stands outside.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(receivePath())) {
    if (entry.is_regular_file()) {
      EXPECT_NE(readAll(entry.path()), kSecret) << entry.path() << " holds the outside file";
    }
  }
  size_t outsideEntries = 0, elsewhereEntries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder_ + "/outside"))
    ++outsideEntries;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder_ + "/elsewhere"))
    ++elsewhereEntries;
  EXPECT_EQ(outsideEntries, 1u);
  EXPECT_EQ(elsewhereEntries, 0u);
  EXPECT_EQ(readAll(folder_ + "/outside/secret.txt"), kSecret);
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/inside.txt"));
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/deep.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ConfinedRequests,
    ::testing::Values(
        ConfinedCase{"ParentStep", {}, "../outside/secret.txt", {}},
        ConfinedCase{"AbsoluteOutside", {}, "@/outside/secret.txt", {}},
        ConfinedCase{"SenderPathOutside", {}, "secret.txt", {"-p", "@/outside"}},
        ConfinedCase{"SenderPathParent", {}, "secret.txt", {"-p", "../outside"}},
        ConfinedCase{"WildcardThroughParent", {}, "../outside/*", {}},
        ConfinedCase{"WildcardInParentPath", {}, "*", {"-p", "../outside"}},
        ConfinedCase{"LinkedFile", {"@/send/link.txt", "@/outside/secret.txt"}, "link.txt", {}},
        ConfinedCase{
            "LinkedFileByWildcard", {"@/send/link.txt", "@/outside/secret.txt"}, "li*", {}},
        ConfinedCase{"LinkedFolder", {"@/send/away", "@/outside"}, "away/secret.txt", {}},
        ConfinedCase{"LinkedFolderAsPath", {"@/send/away", "@/outside"}, "*", {"-p", "away"}},
        ConfinedCase{
            "LinkedFolderRecursive", {"@/send/away", "@/outside"}, "*", {"-p", "away", "-u"}},
        ConfinedCase{"WildcardFolderThroughLink", {"@/send/away", "@/outside"}, "*/secret.txt", {}},
        ConfinedCase{"WildcardInLinkedFolder", {"@/send/away", "@/outside"}, "away/*", {}},
        ConfinedCase{"TargetParent", {}, "inside.txt", {"-n", "../elsewhere/inside.txt"}},
        ConfinedCase{"TargetAbsolute", {}, "inside.txt", {"-n", "@/elsewhere/inside.txt"}},
        ConfinedCase{"TargetPathParent", {}, "inside.txt", {"-o", "../elsewhere"}},
        ConfinedCase{"TargetPathAbsolute", {}, "inside.txt", {"-o", "@/elsewhere"}},
        ConfinedCase{"TargetNameWithSlashUp", {}, "inside.txt", {"-n", "sub/../../inside.txt"}},
        ConfinedCase{
            "TargetLinkedFolder", {"@/receive/away", "@/elsewhere"}, "inside.txt", {"-o", "away"}},
        ConfinedCase{"TargetLinkedFolderInName",
                     {"@/receive/away", "@/elsewhere"},
                     "inside.txt",
                     {"-n", "away/inside.txt"}},
        ConfinedCase{
            "TargetIsLink", {"@/receive/inside.txt", "@/elsewhere/inside.txt"}, "inside.txt", {}}),
    [](const ::testing::TestParamInfo<ConfinedCase>& info) {
      return std::string(info.param.name);
    });

// The second file of a request is made a link to a file outside while the
// first is sent: the names were checked when the request was taken, the
// open of the second must not follow the link all the same.
TEST_F(TransferConnectors, AFileSwappedForALinkDuringTheRequestIsNotReadThroughIt) {
  std::filesystem::create_directories(folder_ + "/outside");
  std::ofstream(folder_ + "/outside/secret.txt") << kSecret;
  putFile("a_first.bin", makeContents(size_t{WUB_LARGE_FILE_MB} * 1024 * 1024, 41, false));
  putFile("b_second.txt", "second\n");
  // The sender's console lines tell when the first file's data goes.
  setenv("WUB_CONSOLE", "Yes", 1);
  startBoth();
  unsetenv("WUB_CONSOLE");
  const pid_t client = peers_->start("wubxfer-swap", transferCommand("*", 300));
  ASSERT_TRUE(within(kPatience, [&] {
    return connectorOutput("FTSend").find("Sequence: 1, Records: 1, for \"a_first.bin\"") !=
           std::string::npos;
  })) << connectorOutput("FTSend");
  const std::string second = sendPath() + "/b_second.txt";
  std::filesystem::remove(second);
  std::filesystem::create_symlink(folder_ + "/outside/secret.txt", second);
  const bool swappedInTime =
      connectorOutput("FTSend").find("for \"b_second.txt\"") == std::string::npos;
  const int ended = peers_->finish(client);
  const std::string results = peers_->output("wubxfer-swap");
  EXPECT_TRUE(vela_test::exitedByItself(ended)) << results;
  EXPECT_NE(readAll(receivePath() + "/b_second.txt"), kSecret)
      << "read through the link" << results;
  if (swappedInTime) {
    EXPECT_EQ(results.find("<ReturnCode>WUB_Success</ReturnCode>"), std::string::npos) << results;
  }
}

// A receiver that places a request's relative paths below its folder.
class RelativePathReceiver : public TransferConnectors {
 protected:
  RelativePathReceiver() {
    receiverEntries_ = "entry: RelativePaths=Yes\nentry: CreateRelativePaths=Yes";
  }
};

// The sample receiver, as configured, takes no path a request names: a
// target path and the sub-folders of a recursive request are refused and
// nothing is written. With RelativePaths and CreateRelativePaths set they
// land below its folder.
class ReceiverPaths : public TransferConnectors, public ::testing::WithParamInterface<bool> {
 protected:
  ReceiverPaths() {
    if (GetParam()) receiverEntries_ = "entry: RelativePaths=Yes\nentry: CreateRelativePaths=Yes";
  }
};

TEST_P(ReceiverPaths, AreTakenOnlyWhenTheReceiverIsSetToTakeThem) {
  const bool taken = GetParam();
  putFile("inside.txt", "inside\n");
  std::filesystem::create_directories(sendPath() + "/tree/below");
  std::ofstream(sendPath() + "/tree/below/deep.txt") << "deep\n";
  startBoth();
  std::vector<std::string> toFolder = transferCommand("inside.txt", 60);
  for (const char* arg : {"-o", "sub"}) toFolder.push_back(arg);
  std::vector<std::string> recursive = transferCommand("*", 60);
  for (const char* arg : {"-p", "tree", "-u"}) recursive.push_back(arg);
  struct Request {
    std::vector<std::string> command;
    const char* arrives;
    const char* contents;
  };
  for (const Request& r : {Request{toFolder, "/sub/inside.txt", "inside\n"},
                           Request{recursive, "/below/deep.txt", "deep\n"}}) {
    const yix_test::ToolRun run = runTool(folder_, r.command);
    const char* arrives = r.arrives;
    SCOPED_TRACE(arrives);
    if (taken) {
      EXPECT_EQ(run.status, 0) << run.out << connectorOutput("FTReceive");
      EXPECT_TRUE(holdsBytes(receivePath() + arrives, r.contents));
    } else {
      EXPECT_NE(run.status, 0) << run.out;
      EXPECT_NE(run.out.find("WUB_PathSpecNotAccepted"), std::string::npos) << run.out;
      EXPECT_FALSE(std::filesystem::exists(receivePath() + arrives));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sample, ReceiverPaths, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "RelativePathsSet" : "AsShipped");
                         });

// A file list naming a file outside beside one inside, in either order:
// the request is refused whole with the code a single name gets, neither
// file is sent, and each listed file says what became of it.
TEST_F(TransferConnectors, AFileListReachingOutsideIsRefusedWhole) {
  std::filesystem::create_directories(folder_ + "/outside");
  std::ofstream(folder_ + "/outside/secret.txt") << kSecret;
  std::filesystem::create_symlink(folder_ + "/outside/secret.txt", sendPath() + "/link.txt");
  putFile("inside.txt", "inside\n");
  startBoth();
  struct Outside {
    std::string entry;
    std::string listedAs;  // its name in the results
  };
  for (const Outside& outside :
       {Outside{"../outside/secret.txt", ""},
        Outside{folder_ + "/outside/secret.txt", "secret.txt"}, Outside{"/etc/passwd", "passwd"},
        Outside{"link.txt", "link.txt"}}) {
    for (const bool outsideFirst : {false, true}) {
      const std::string inside = "<File><Filename>inside.txt</Filename></File>";
      const std::string other = "<File><Filename>" + outside.entry + "</Filename></File>";
      const std::string entries = outsideFirst ? other + inside : inside + other;
      const yix_test::ToolRun run =
          runTool(folder_, prebuiltCommand("<Filelist>" + entries + "</Filelist>", "", 60));
      SCOPED_TRACE(outside.entry + (outsideFirst ? " first" : " second"));
      EXPECT_NE(run.status, 0) << run.out;
      EXPECT_NE(run.out.find("<Status>Failed</Status>"), std::string::npos) << run.out;
      EXPECT_NE(run.out.find("<ReturnCode>WUB_InvalidRelativeSendPath</ReturnCode>"),
                std::string::npos)
          << run.out;
      if (!outside.listedAs.empty()) {
        EXPECT_EQ(listedStatus(run.out, outside.listedAs), "WUB_InvalidRelativeSendPath")
            << run.out;
      }
      // Listed only when it came before the refused entry, and then as
      // never sent.
      const std::string insideStatus = listedStatus(run.out, "inside.txt");
      EXPECT_TRUE(insideStatus == "WUB_Abort" || (outsideFirst && insideStatus.empty())) << run.out;
      EXPECT_FALSE(std::filesystem::exists(receivePath() + "/inside.txt"));
      EXPECT_FALSE(std::filesystem::exists(receivePath() + "/secret.txt"));
      EXPECT_FALSE(std::filesystem::exists(receivePath() + "/passwd"));
      EXPECT_FALSE(std::filesystem::exists(receivePath() + "/link.txt"));
    }
  }
}

// A recursive request passes over a folder that is a link out and sends
// what lies below it within the send folder.
// A request's folder that cannot be made (a file holds its name) fails the
// file saying why, and the file in the way is left as it was.
TEST_F(RelativePathReceiver, AFolderThatCannotBeMadeSaysWhy) {
  putFile("inside.txt", "inside\n");
  std::ofstream(receivePath() + "/held") << "kept";
  startBoth();
  std::vector<std::string> command = transferCommand("inside.txt", 60);
  for (const char* arg : {"-o", "held/sub"}) command.push_back(arg);
  const yix_test::ToolRun run = runTool(folder_, command);
  EXPECT_NE(run.status, 0) << run.out;
  for (const std::string& shown :
       {std::string("<ReturnCode>WUB_InvalidPath</ReturnCode>"),
        "<ErrorValue>" + receivePath() + "/held/sub</ErrorValue>",
        std::string("<ErrorInfo>the folder could not be made: File exists</ErrorInfo>")})
    EXPECT_NE(run.out.find(shown), std::string::npos) << shown << "\n" << run.out;
  EXPECT_EQ(readAll(receivePath() + "/held"), "kept");
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(receivePath()))
    ++entries;
  EXPECT_EQ(entries, 1u) << connectorOutput("FTReceive");
}

TEST_F(RelativePathReceiver, ARecursiveRequestPassesOverALinkedFolder) {
  std::filesystem::create_directories(folder_ + "/outside");
  std::ofstream(folder_ + "/outside/secret.txt") << kSecret;
  std::filesystem::create_directories(sendPath() + "/tree/below");
  std::ofstream(sendPath() + "/tree/top.txt") << "top\n";
  std::ofstream(sendPath() + "/tree/below/deep.txt") << "deep\n";
  std::filesystem::create_symlink(folder_ + "/outside", sendPath() + "/tree/away");
  std::filesystem::create_symlink(folder_ + "/outside", sendPath() + "/tree/below/away");
  startBoth();
  std::vector<std::string> command = transferCommand("*", 60);
  for (const char* arg : {"-p", "tree", "-u"}) command.push_back(arg);
  const yix_test::ToolRun run = runTool(folder_, command);
  EXPECT_EQ(run.status, 0) << run.out << connectorOutput("FTSend");
  EXPECT_EQ(run.out.find("secret.txt"), std::string::npos) << run.out;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(receivePath())) {
    if (entry.is_regular_file()) {
      EXPECT_NE(readAll(entry.path()), kSecret) << entry.path() << " holds the outside file";
    }
  }
  EXPECT_TRUE(holdsBytes(receivePath() + "/top.txt", "top\n"));
  EXPECT_TRUE(holdsBytes(receivePath() + "/below/deep.txt", "deep\n"));
  EXPECT_FALSE(std::filesystem::exists(receivePath() + "/away"));
  EXPECT_FALSE(std::filesystem::exists(receivePath() + "/below/away"));
}

// The target folder is made a link to a folder outside while the first
// of two files is written into it: neither file lands outside.
TEST_F(RelativePathReceiver, ATargetFolderSwappedForALinkIsNotWrittenThrough) {
  std::filesystem::create_directories(folder_ + "/elsewhere");
  std::filesystem::create_directories(receivePath() + "/out");
  putFile("a_first.bin", makeContents(size_t{WUB_LARGE_FILE_MB} * 1024 * 1024, 43, false));
  putFile("b_second.txt", "second\n");
  startBoth();
  std::vector<std::string> command = transferCommand("*", 300);
  for (const char* arg : {"-o", "out"}) command.push_back(arg);
  const pid_t client = peers_->start("wubxfer-target", command);
  ASSERT_TRUE(within(kPatience, [&] {
    std::error_code error;
    return !std::filesystem::is_empty(receivePath() + "/out", error);
  }));
  std::filesystem::rename(receivePath() + "/out", receivePath() + "/out.moved");
  std::filesystem::create_symlink(folder_ + "/elsewhere", receivePath() + "/out");
  EXPECT_TRUE(vela_test::exitedByItself(peers_->finish(client)))
      << peers_->output("wubxfer-target");
  for (const auto& entry : std::filesystem::directory_iterator(folder_ + "/elsewhere"))
    ADD_FAILURE() << entry.path() << " was written through the link";
}

// A file list of no files, and a pattern that matches none: a failure that
// says so, not a success with nothing sent.
TEST_F(TransferConnectors, ARequestOfNoFilesFailsSayingWhy) {
  putFile("present.txt", "present\n");
  startBoth();
  const yix_test::ToolRun empty =
      runTool(folder_, prebuiltCommand("<Filelist></Filelist>", "", 60));
  const yix_test::ToolRun unmatched = transfer("absent*", 60);
  EXPECT_NE(empty.status, 0) << empty.out;
  EXPECT_NE(empty.out.find("<ReturnCode>WUB_ParameterValueMissing</ReturnCode>"), std::string::npos)
      << empty.out;
  EXPECT_NE(unmatched.status, 0) << unmatched.out;
  EXPECT_NE(unmatched.out.find("<ReturnCode>WUB_NoFiles</ReturnCode>"), std::string::npos)
      << unmatched.out;
  EXPECT_FALSE(std::filesystem::exists(receivePath() + "/present.txt"));
}

}  // namespace
}  // namespace ft_process
