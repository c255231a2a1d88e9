// Text mode between two connectors of one code page: every byte value, a
// NUL and a carriage return among them, arrives as it was sent, each
// line's end too.
#include <map>

#include "transfer_connectors.h"

namespace ft_process {
namespace {

TEST_F(TransferConnectors, ATextFileOfEveryByteValueArrivesUnchanged) {
  std::string every;
  for (int round = 0; round < 3; ++round)
    for (int b = 0; b < 256; ++b) every.push_back(static_cast<char>(b));
  every += "\nlast line\n";
  const std::map<std::string, std::string> files = {
      {"every.txt", every}, {"lines.txt", "one\ntwo\r\nthree\n\n"}, {"unended.txt", "no line end"}};
  for (const auto& [name, bytes] : files) putFile(name, bytes);
  // The receiver says it took each file in text mode.
  setenv("WUB_CONSOLE", "Y", 1);
  startBoth();
  unsetenv("WUB_CONSOLE");
  const yix_test::ToolRun run =
      runTool(folder_, documentCommand("*.txt", 120, "<Mode>Text</Mode>"));
  ASSERT_EQ(run.status, 0) << run.out << connectorOutput("FTSend") << connectorOutput("FTReceive");
  for (const auto& [name, bytes] : files) {
    EXPECT_TRUE(holdsBytes(receivePath() + "/" + name, bytes));
    EXPECT_EQ(listedStatus(run.out, name), "WUB_Success") << name << "\n" << run.out;
    EXPECT_NE(connectorOutput("FTReceive").find("Text Mode processing for \"" + name + "\""),
              std::string::npos)
        << name;
  }
}

}  // namespace
}  // namespace ft_process
