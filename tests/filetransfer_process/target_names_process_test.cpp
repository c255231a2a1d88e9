// Target names that name no file the receiver can make: a folder of the
// name that is missing or is a file or takes no new file, an absolute name,
// a blank name. Each request fails naming what the requester gave and why, nothing arrives (not
// under the source's name either) and no temporary stays.
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "transfer_connectors.h"

namespace ft_process {
namespace {

struct TargetNameCase {
  const char* name;
  const char* target;    // wubxfer's -n; "@" stands for the receive folder
  const char* standing;  // a file in the receive folder before, "" when none
  // What wubxfer shows; "@" stands for the receive folder.
  std::vector<std::string> shown;
};

void PrintTo(const TargetNameCase& c, std::ostream* os) { *os << c.name; }

const std::string kBlankRefused =
    "\"Destination.Filename\" - Parameter value missing - \"-n\" Command line option";

const TargetNameCase kTargetNames[] = {
    {"MissingFolderInName",
     "nosub/x",
     "",
     {"<ReturnCode>WUB_PathNotFound</ReturnCode>", "<ErrorValue>@/nosub/x</ErrorValue>",
      "<ErrorInfo>a folder on its way is missing</ErrorInfo>"}},
    {"FileInPlaceOfFolder",
     "held/x",
     "held",
     {"<ReturnCode>WUB_OutputFileOpenError</ReturnCode>", "<ErrorValue>@/held/x</ErrorValue>",
      "<ErrorInfo>Not a directory</ErrorInfo>"}},
    // An absolute name names the folder as -o does, never one inside the
    // receive folder.
    {"AbsoluteName",
     "/abs/x",
     "",
     {"<ReturnCode>WUB_PathSpecNotAccepted</ReturnCode>", "<ErrorValue>/abs</ErrorValue>"}},
    {"AbsoluteNameInTheReceiveFolder",
     "@/x",
     "",
     {"<ReturnCode>WUB_PathSpecNotAccepted</ReturnCode>", "<ErrorValue>@</ErrorValue>"}},
    // A "." step names the folder itself, not a file in it.
    {"DotName",
     ".",
     "",
     {"<ReturnCode>WUB_InvalidPath</ReturnCode>", "<ErrorValue>.</ErrorValue>"}},
    {"DotStepInName",
     "sub/.",
     "",
     {"<ReturnCode>WUB_InvalidPath</ReturnCode>", "<ErrorValue>sub/.</ErrorValue>"}},
    {"BlankName", " ", "", {kBlankRefused}},
    {"BlanksAndTab", " \t ", "", {kBlankRefused}},
};

class TargetNames : public TransferConnectors,
                    public ::testing::WithParamInterface<TargetNameCase> {};

TEST_P(TargetNames, FailNamingWhatWasGivenAndLeaveNothing) {
  const TargetNameCase& c = GetParam();
  putFile("named.bin", makeContents(5000, 61, false));
  const std::string standing = receivePath() + "/" + c.standing;
  if (*c.standing != '\0') std::ofstream(standing) << "kept";
  startBoth();
  std::vector<std::string> command = transferCommand("named.bin", 120);
  std::string target = c.target;
  replaceAll(target, "@", receivePath());
  command.insert(command.end(), {"-n", target});
  const yix_test::ToolRun run = runTool(folder_, command);
  EXPECT_NE(run.status, 0) << run.out;
  EXPECT_EQ(run.out.find(receivePath() + "//"), std::string::npos) << run.out;
  for (std::string text : c.shown) {
    replaceAll(text, "@", receivePath());
    EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << run.out;
  }
  EXPECT_EQ(run.out.find("WUB_Success"), std::string::npos) << run.out;
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(receivePath()))
    left.push_back(entry.path().string());
  const std::vector<std::string> kept =
      *c.standing != '\0' ? std::vector<std::string>{standing} : std::vector<std::string>{};
  EXPECT_EQ(left, kept) << connectorOutput("FTReceive");
  if (!kept.empty()) {
    EXPECT_EQ(readAll(standing), "kept");
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, TargetNames, ::testing::ValuesIn(kTargetNames),
                         [](const ::testing::TestParamInfo<TargetNameCase>& info) {
                           return std::string(info.param.name);
                         });

// The same blank name in a prebuilt request document: refused by the
// sender as the command line's is, never sent under the source's name.
struct BlankDocumentName {
  const char* name;
  const char* element;  // the document's Destination.Filename
};

void PrintTo(const BlankDocumentName& c, std::ostream* os) { *os << c.name; }

const BlankDocumentName kBlankDocumentNames[] = {
    {"Blanks", "<Filename>   </Filename>"},
    {"Empty", "<Filename></Filename>"},
    {"SelfClosed", "<Filename/>"},
    {"BlanksAndTab", "<Filename> \t </Filename>"},
};

class BlankDocumentNames : public TransferConnectors,
                           public ::testing::WithParamInterface<BlankDocumentName> {};

TEST_P(BlankDocumentNames, AreRefusedAndNothingArrives) {
  putFile("named.bin", makeContents(5000, 62, false));
  startBoth();
  const yix_test::ToolRun run =
      runTool(folder_, prebuiltCommand("<Filename>named.bin</Filename>", GetParam().element, 120));
  EXPECT_NE(run.status, 0) << run.out;
  for (const char* shown : {"<ReturnCode>WUB_ParameterValueMissing</ReturnCode>",
                            "<RelatedInfo>Destination.Filename</RelatedInfo>"})
    EXPECT_NE(run.out.find(shown), std::string::npos) << shown << "\n" << run.out;
  EXPECT_EQ(run.out.find("WUB_Success"), std::string::npos) << run.out;
  EXPECT_TRUE(std::filesystem::is_empty(receivePath())) << connectorOutput("FTReceive");
}

INSTANTIATE_TEST_SUITE_P(Documents, BlankDocumentNames, ::testing::ValuesIn(kBlankDocumentNames),
                         [](const ::testing::TestParamInfo<BlankDocumentName>& info) {
                           return std::string(info.param.name);
                         });

// A folder that takes no new file (marked immutable, which binds root as
// well as the connector's own user): the failure gives the system's reason,
// not that of a link, and nothing is made in it.
TEST_F(TransferConnectors, AFolderThatTakesNoNewFileSaysTheSystemsReason) {
  putFile("named.bin", makeContents(5000, 61, false));
  const std::string sealed = receivePath() + "/sealed";
  std::filesystem::create_directory(sealed);
  if (runTool(folder_, {"/usr/bin/chattr", "+i", sealed}).status != 0)
    GTEST_SKIP() << "no immutable mark on this file system";
  startBoth();
  std::vector<std::string> command = transferCommand("named.bin", 120);
  command.insert(command.end(), {"-n", "sealed/x"});
  const yix_test::ToolRun run = runTool(folder_, command);
  const bool unsealed = runTool(folder_, {"/usr/bin/chattr", "-i", sealed}).status == 0;
  EXPECT_TRUE(unsealed);
  EXPECT_NE(run.status, 0) << run.out;
  for (const std::string text : {"<ReturnCode>WUB_OutputFileOpenError</ReturnCode>",
                                 "<ErrorInfo>Operation not permitted</ErrorInfo>"})
    EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << run.out;
  EXPECT_EQ(run.out.find("symbolic links"), std::string::npos) << run.out;
  EXPECT_TRUE(std::filesystem::is_empty(sealed));
}

}  // namespace
}  // namespace ft_process
