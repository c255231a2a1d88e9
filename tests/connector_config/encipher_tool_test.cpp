// The sample tool that enciphers values for the directory: what it writes
// is what the security library deciphers with the same key.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "value_cipher.h"

namespace {

struct ToolRun {
  int status = -1;
  std::vector<std::string> lines;
};

// The tool run with input on its standard input (through a file, so no
// secret stands on a command line).
ToolRun encipher(const std::string& input, const std::vector<std::string>& extraArguments = {}) {
  char folder[] = "/tmp/yixencXXXXXX";
  EXPECT_NE(::mkdtemp(folder), nullptr);
  const std::string in = std::string(folder) + "/in", out = std::string(folder) + "/out";
  std::ofstream(in) << input;
  ToolRun run;
  const pid_t child = ::fork();
  if (child == 0) {
    std::freopen(in.c_str(), "r", stdin);
    std::freopen(out.c_str(), "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    const std::string tool = std::string(VELA_BINARY_DIR) + "/bin/yixencipher";
    std::vector<char*> argv{const_cast<char*>(tool.c_str())};
    for (const std::string& a : extraArguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(tool.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream result(out);
  for (std::string line; std::getline(result, line);) run.lines.push_back(line);
  std::filesystem::remove_all(folder);
  return run;
}

// Lines end with LF or with CR LF (a file from another system); a CR
// inside a line stays part of its value.
TEST(EncipherTool, WritesOneTextPerValueThatTheKeyDeciphers) {
  struct Case {
    std::string input;
    std::vector<std::string> values;
  };
  const Case cases[] = {
      {"the key\nfirst password\nsecond\n", {"first password", "second"}},
      {"the key\r\nfirst password\r\nin\rside\r\nlast\r", {"first password", "in\rside", "last"}},
  };
  const yixsec::Key key = yixsec::deriveKey("the key");
  for (const Case& c : cases) {
    ToolRun run = encipher(c.input);
    EXPECT_EQ(run.status, 0) << c.input;
    ASSERT_EQ(run.lines.size(), c.values.size()) << c.input;
    for (size_t i = 0; i < c.values.size(); ++i)
      EXPECT_EQ(yixsec::decipher(key, run.lines[i]), c.values[i]) << c.input;
    EXPECT_FALSE(yixsec::decipher(yixsec::deriveKey("other"), run.lines[0]));
  }
}

TEST(EncipherTool, RefusesArgumentsAndAMissingKey) {
  EXPECT_EQ(encipher("key\nvalue\n", {"value-on-the-command-line"}).status, 1);
  EXPECT_EQ(encipher("").status, 1);
  ToolRun tooLong = encipher("key\n" + std::string(5000, 'v') + "\nshort\n");
  EXPECT_EQ(tooLong.status, 1);
  EXPECT_EQ(tooLong.lines.size(), 1u);
}

// Lines past the bound are dropped as they are read: a key that long is
// refused, a value that long is one failed line, and the next still counts.
TEST(EncipherTool, RefusesLinesPastTheBoundAndGoesOn) {
  const std::string huge(8 * 1024 * 1024, 'k');
  EXPECT_EQ(encipher(huge + "\nvalue\n").status, 1);
  EXPECT_TRUE(encipher(huge + "\nvalue\n").lines.empty());
  const ToolRun values = encipher("key\n" + huge + "\nlast");
  EXPECT_EQ(values.status, 1);
  ASSERT_EQ(values.lines.size(), 1u);
  EXPECT_EQ(yixsec::decipher(yixsec::deriveKey("key"), values.lines[0]), "last");
  // A line just at the bound is a key like any other.
  const std::string longest(yixsec::kMaxCipherText, 'k');
  const ToolRun atBound = encipher(longest + "\nvalue\n");
  EXPECT_EQ(atBound.status, 0);
  ASSERT_EQ(atBound.lines.size(), 1u);
  EXPECT_EQ(yixsec::decipher(yixsec::deriveKey(longest), atBound.lines[0]), "value");
}

}  // namespace
