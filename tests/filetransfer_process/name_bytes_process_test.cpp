// File names as users make them: UTF-8, a newline, blanks (around a name
// too) and a leading '-' arrive under the same bytes, and a pattern picks
// them by their bytes.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "transfer_connectors.h"

namespace ft_process {
namespace {

const char* const kUserNames[] = {"caf\xC3\xA9.txt", "line\nbreak.txt", "two words.txt",
                                  "-dash.txt"};

size_t arrivedFiles(const std::string& folder) {
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++entries;
  return entries;
}

TEST_F(TransferConnectors, NamesArriveUnderTheirOwnBytes) {
  unsigned fill = 1;
  for (const char* name : kUserNames) {
    putFile(name, makeContents(1000 + fill, fill, false));
    ++fill;
  }
  startBoth();
  const yix_test::ToolRun run = transfer("*");
  EXPECT_EQ(run.status, 0) << run.out << connectorOutput("FTSend") << connectorOutput("FTReceive");
  for (const char* name : kUserNames)
    EXPECT_TRUE(sameFile(receivePath() + "/" + name, sendPath() + "/" + name)) << name;
  EXPECT_EQ(arrivedFiles(receivePath()), std::size(kUserNames));
}

// A name whose bytes are not text (Latin-1 here) is sent like any other; the
// results name it with each stray byte written as \xHH, and the other
// files keep their own names and statuses.
TEST_F(TransferConnectors, ANameThatIsNotTextIsSentAndListedEscaped) {
  const struct {
    const char* name;
    const char* listed;
  } files[] = {{"caf\xC3\xA9.txt", "caf\xC3\xA9.txt"},
               {"\xE9t\xE9.bin", "\\xE9t\\xE9.bin"},
               {"plain.txt", "plain.txt"}};
  unsigned fill = 1;
  for (const auto& f : files) {
    putFile(f.name, makeContents(500 + fill, fill, false));
    ++fill;
  }
  startBoth();
  const yix_test::ToolRun run = transfer("*");
  EXPECT_EQ(run.status, 0) << run.out << connectorOutput("FTSend") << connectorOutput("FTReceive");
  EXPECT_EQ(run.out.find("WUB_XMLResultsError"), std::string::npos) << run.out;
  for (const auto& f : files) {
    EXPECT_TRUE(sameFile(receivePath() + "/" + f.name, sendPath() + "/" + f.name)) << f.listed;
    EXPECT_TRUE(listedOnce(run.out, f.listed)) << f.listed << run.out;
  }
  EXPECT_EQ(arrivedFiles(receivePath()), std::size(files));
}

// Blanks around a name are part of it: each file named with them goes, under
// the new name as given, never its twin without them.
TEST_F(TransferConnectors, BlanksAroundANameAreKept) {
  const struct {
    const char* source;
    const char* target;
  } cases[] = {{" lead.txt", " lead.out"}, {"trail.txt ", "trail.out "}};
  for (const auto& c : cases) {
    const std::string twin =
        std::string(c.source).substr(c.source[0] == ' ' ? 1 : 0, std::strlen(c.source) - 1);
    putFile(twin, "twin without blanks");
    putFile(c.source, std::string("named ") + c.source);
  }
  startBoth();
  size_t expected = 0;
  for (const auto& c : cases) {
    std::vector<std::string> command = transferCommand(c.source, 120);
    command.insert(command.end(), {"-n", c.target});
    const yix_test::ToolRun run = runTool(folder_, command);
    EXPECT_EQ(run.status, 0) << c.source << run.out;
    EXPECT_EQ(readAll(receivePath() + "/" + c.target), std::string("named ") + c.source)
        << c.source << run.out;
    EXPECT_EQ(arrivedFiles(receivePath()), ++expected) << c.source;
  }
}

// So are the blanks around a file list's entry.
TEST_F(TransferConnectors, BlanksAroundAListedNameAreKept) {
  const char* const listed[] = {" lead.txt", "trail.txt "};
  std::string entries;
  for (const char* name : listed) {
    putFile(name, std::string("named ") + name);
    entries += std::string("<File><Filename>") + name + "</Filename></File>";
  }
  putFile("lead.txt", "twin without blanks");
  putFile("trail.txt", "twin without blanks");
  startBoth();
  const yix_test::ToolRun run =
      runTool(folder_, prebuiltCommand("<Filelist>" + entries + "</Filelist>", "", 120));
  EXPECT_EQ(run.status, 0) << run.out;
  for (const char* name : listed)
    EXPECT_EQ(readAll(receivePath() + "/" + name), std::string("named ") + name) << run.out;
  EXPECT_EQ(arrivedFiles(receivePath()), std::size(listed));
}

// A pattern's '?' and '*' match bytes; a name with a leading '-' after -f is
// a name, not an option.
TEST_F(TransferConnectors, APatternOrANameWithADashPicksExactlyItsFiles) {
  for (const char* name : kUserNames) putFile(name, "x");
  startBoth();
  const struct {
    const char* pattern;
    const char* picked;
  } cases[] = {{"caf?*.txt", kUserNames[0]}, {"-dash.txt", "-dash.txt"}};
  size_t expected = 0;
  for (const auto& c : cases) {
    const yix_test::ToolRun run = transfer(c.pattern);
    EXPECT_EQ(run.status, 0) << c.pattern << run.out;
    EXPECT_TRUE(std::filesystem::exists(receivePath() + "/" + c.picked)) << c.pattern;
    EXPECT_EQ(arrivedFiles(receivePath()), ++expected) << c.pattern;
  }
}

// A target name that ends in a separator names a folder, not a file: it is
// refused by name, whether the folder is there or not, and nothing is made.
TEST_F(TransferConnectors, ATargetNameEndingInASeparatorIsRefusedByName) {
  putFile("inside.txt", "inside\n");
  std::filesystem::create_directories(receivePath() + "/have");
  startBoth();
  for (const char* target : {"missing/", "have/", "have\\"}) {
    std::vector<std::string> command = transferCommand("inside.txt", 60);
    command.push_back("-n");
    command.push_back(target);
    const yix_test::ToolRun run = runTool(folder_, command);
    EXPECT_NE(run.status, 0) << target << run.out;
    EXPECT_EQ(listedStatus(run.out, "inside.txt"), "WUB_InvalidPath") << target << run.out;
    EXPECT_EQ(listedField(run.out, "inside.txt", "ErrorValue"), target) << run.out;
  }
  EXPECT_EQ(arrivedFiles(receivePath()), 1u);
  EXPECT_TRUE(std::filesystem::is_empty(receivePath() + "/have"));
}

}  // namespace
}  // namespace ft_process
