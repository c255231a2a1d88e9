// Target names that name no file the receiver can make: a folder of the
// name that is missing, a blank name. Each request fails naming what the
// requester gave, nothing arrives (not under the source's name either) and
// no temporary stays.
#include <ostream>
#include <string>
#include <vector>

#include "transfer_connectors.h"

namespace ft_process {
namespace {

struct TargetNameCase {
  const char* name;
  const char* target;  // wubxfer's -n
  // What wubxfer shows; "@" stands for the receive folder.
  std::vector<std::string> shown;
};

void PrintTo(const TargetNameCase& c, std::ostream* os) { *os << c.name; }

const std::string kBlankRefused =
    "\"Destination.Filename\" - Parameter value missing - \"-n\" Command line option";

const TargetNameCase kTargetNames[] = {
    {"MissingFolderInName",
     "nosub/x",
     {"<ReturnCode>WUB_PathNotFound</ReturnCode>", "<ErrorValue>@/nosub/x</ErrorValue>",
      "<ErrorInfo>a folder on its way is missing</ErrorInfo>"}},
    {"BlankName", " ", {kBlankRefused}},
    {"BlanksAndTab", " \t ", {kBlankRefused}},
};

class TargetNames : public TransferConnectors,
                    public ::testing::WithParamInterface<TargetNameCase> {};

TEST_P(TargetNames, FailNamingWhatWasGivenAndLeaveNothing) {
  const TargetNameCase& c = GetParam();
  putFile("named.bin", makeContents(5000, 61, false));
  startBoth();
  std::vector<std::string> command = transferCommand("named.bin", 120);
  command.insert(command.end(), {"-n", c.target});
  const yix_test::ToolRun run = runTool(folder_, command);
  EXPECT_NE(run.status, 0) << run.out;
  for (std::string text : c.shown) {
    replaceAll(text, "@", receivePath());
    EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << run.out;
  }
  EXPECT_EQ(run.out.find("WUB_Success"), std::string::npos) << run.out;
  EXPECT_TRUE(std::filesystem::is_empty(receivePath())) << connectorOutput("FTReceive");
}

INSTANTIATE_TEST_SUITE_P(Targets, TargetNames, ::testing::ValuesIn(kTargetNames),
                         [](const ::testing::TestParamInfo<TargetNameCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace ft_process
