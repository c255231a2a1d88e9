// What a receiver set to overwrite finds at a target's name: a file (even
// one its owner made read-only) is replaced whole, and so is a pipe, which
// no one reads from; a folder, empty or not, and a link are never replaced
// nor written through, and the file fails saying why. No temporary file
// stays.
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "transfer_connectors.h"

namespace ft_process {
namespace {

// Both place() and the test body switch over these values without a default, so a new one needs a
// case in each as well as a row in the suite's list.
enum class Standing { File, ReadOnlyFile, Pipe, EmptyFolder, FullFolder, LinkOutside };

struct StandingCase {
  const char* name;
  Standing standing;
  const char* returnCode;
  const char* errorInfo;  // "" when none is looked for
};

// Found by GoogleTest through argument-dependent lookup, so a failure shows the case's name
// instead of the struct's bytes.
void PrintTo(const StandingCase& c, std::ostream* os) { *os << c.name; }

class StandingTargets : public TransferConnectors,
                        public ::testing::WithParamInterface<StandingCase> {
 protected:
  // Set in the constructor, which runs before SetUp(), so the entry is there before any connector
  // starts.
  StandingTargets() { receiverEntries_ = "entry: OverwriteFiles=Yes"; }
  // Makes the chosen thing at the target's name. It returns void because ASSERT_EQ can only be
  // used in such a function.
  void place(Standing standing, const std::string& target) {
    switch (standing) {
      case Standing::File:
      case Standing::ReadOnlyFile:
        // The temporary stream closes at the end of this statement, so "old" is on disk before
        // chmod takes the write permission away.
        std::ofstream(target) << "old";
        if (standing == Standing::ReadOnlyFile) chmod(target.c_str(), 0400);
        return;
      case Standing::Pipe:
        ASSERT_EQ(mkfifo(target.c_str(), 0600), 0);
        return;
      case Standing::FullFolder:
        std::filesystem::create_directories(target);
        std::ofstream(target + "/kept") << "kept";
        return;
      case Standing::EmptyFolder:
        std::filesystem::create_directories(target);
        return;
      case Standing::LinkOutside:
        // The file is made before the link, so the link does not dangle and a write through it
        // would change "outside", which the test reads back.
        std::ofstream(folder_ + "/outside.txt") << "outside";
        std::filesystem::create_symlink(folder_ + "/outside.txt", target);
        return;
    }
  }
};

TEST_P(StandingTargets, AreReplacedOnlyWhenFilesAndNeverWrittenThrough) {
  const StandingCase& c = GetParam();
  const std::string sent = makeContents(70000, 3, false);
  const std::string target = receivePath() + "/arriving.bin";
  putFile("arriving.bin", sent);
  // Placed before the connectors start, so the receiver meets it from its first moment.
  place(c.standing, target);
  startBoth();
  const yix_test::ToolRun run = transfer("arriving.bin", 120);
  EXPECT_EQ(listedStatus(run.out, "arriving.bin"), c.returnCode) << run.out;
  if (*c.errorInfo != '\0') {
    EXPECT_EQ(listedField(run.out, "arriving.bin", "ErrorInfo"), c.errorInfo) << run.out;
  }
  switch (c.standing) {
    case Standing::File:
    case Standing::ReadOnlyFile:
    case Standing::Pipe:
      EXPECT_EQ(run.status, 0) << run.out << connectorOutput("FTReceive");
      EXPECT_TRUE(holdsBytes(target, sent));
      break;
    case Standing::FullFolder:
      EXPECT_TRUE(holdsBytes(target + "/kept", "kept"));
      // A full folder must also pass the checks of an empty one: a failed transfer and a folder
      // still standing.
      [[fallthrough]];
    case Standing::EmptyFolder:
      EXPECT_NE(run.status, 0) << run.out;
      EXPECT_TRUE(std::filesystem::is_directory(target));
      break;
    case Standing::LinkOutside:
      EXPECT_NE(run.status, 0) << run.out;
      // is_symlink looks at the link itself without following it, so a regular file put in its
      // place would fail here.
      EXPECT_TRUE(std::filesystem::is_symlink(target));
      EXPECT_EQ(readAll(folder_ + "/outside.txt"), "outside");
      break;
  }
  // Checked once, without waiting: the temporary file must be gone by the time the requester has
  // ended.
  EXPECT_EQ(temporaries(receivePath()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Targets, StandingTargets,
    ::testing::Values(
        StandingCase{"File", Standing::File, "WUB_Success", ""},
        StandingCase{"ReadOnlyFile", Standing::ReadOnlyFile, "WUB_Success", ""},
        StandingCase{"Pipe", Standing::Pipe, "WUB_Success", ""},
        StandingCase{"EmptyFolder", Standing::EmptyFolder, "WUB_FileIOError", "Is a directory"},
        StandingCase{"FullFolder", Standing::FullFolder, "WUB_FileIOError", "Is a directory"},
        StandingCase{"LinkOutside", Standing::LinkOutside, "WUB_NoAccess",
                     "outside the receiving folders"}),
    [](const ::testing::TestParamInfo<StandingCase>& info) {
      // Becomes the end of the test's name, so each case needs a unique name of letters and
      // digits.
      return std::string(info.param.name);
    });

}  // namespace
}  // namespace ft_process
