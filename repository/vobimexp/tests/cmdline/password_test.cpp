// The bind password of the connection switches: gone from the process list
// as soon as it is read, taken from standard input with "-w -", and from the
// settings file when -D comes without -w.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "harness/run_harness.h"
#include "vobtool/connection.h"

namespace {

// Unusual enough that finding it in the output can only mean the tool printed it.
constexpr const char* kSecret = "Pass-Word-Never-Shown-77";

// Gives each test a folder of its own, named after the process id and the test, so that test
// programs running side by side do not share files. The folder is removed even when an ASSERT ends
// the test early.
class PasswordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("vobtool-pwd-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string write(const std::string& name, const std::string& text) const {
    const std::string path = (folder_ / name).string();
    // The unnamed stream is closed at the end of this statement, so the file is complete before a
    // tool reads it. Binary mode keeps the line ends as given.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // Tells the harness which password to expect through its environment. It answers "password
  // matches" or "password differs", so a test can judge the value without the value being printed.
  static std::string expected() { return std::string("HARNESS_EXPECTED_PASSWORD=") + kSecret; }

  std::filesystem::path folder_;
};

TEST_F(PasswordTest, TheSwitchValueLeavesTheProcessListWhenRead) {
  const harness::Result result = harness::run(
      {"connection", "-h", "127.0.0.1", "-D", "cn=u", "-w", kSecret, "-ctx", "cn=c"}, {expected()});
  ASSERT_EQ(result.code, 0) << result.out;
  EXPECT_NE(result.out.find("password matches"), std::string::npos) << result.out;
  // The stars are as many as the password had characters, and -ctx still follows intact: the value
  // is overwritten in place and its neighbours are untouched.
  EXPECT_NE(result.out.find("-w " + std::string(std::strlen(kSecret), '*') + " -ctx cn=c"),
            std::string::npos)
      << result.out;
  EXPECT_EQ(result.out.find(kSecret), std::string::npos) << result.out;
}

TEST_F(PasswordTest, ADashReadsTheFirstLineOfStandardInput) {
  // The second line must not become part of the password; if it did, the comparison in the harness
  // would fail.
  const std::string input = write("pwd.txt", std::string(kSecret) + "\nrest of input\n");
  // The short form run() cannot pass an input file, so the program is started by its path.
  const harness::Result result = harness::runProgram(
      VOBTOOL_HARNESS, {"connection", "-h", "127.0.0.1", "-D", "cn=u", "-w", "-"}, {expected()},
      input);
  ASSERT_EQ(result.code, 0) << result.out;
  EXPECT_NE(result.out.find("password matches"), std::string::npos) << result.out;
}

// A line of standard input is read within the password bound: one at the
// bound binds, a longer one is a bad argument and is never shown.
TEST_F(PasswordTest, ADashTakesNoLineLongerThanTheBound) {
  // Exactly at the bound without the newline, which therefore does not count towards it.
  const std::string longest(kVobMaxPasswordLine, 'p');
  const harness::Result atBound = harness::runProgram(
      VOBTOOL_HARNESS, {"connection", "-h", "127.0.0.1", "-D", "cn=u", "-w", "-"},
      {"HARNESS_EXPECTED_PASSWORD=" + longest}, write("at.txt", longest + "\n"));
  ASSERT_EQ(atBound.code, 0) << atBound.out;
  EXPECT_NE(atBound.out.find("password matches"), std::string::npos) << atBound.out;
  // Eight MiB on one line, so a reader without a bound would have to hold all of it.
  const std::string longer(8 * 1024 * 1024, 'q');
  const harness::Result refused = harness::runProgram(
      VOBTOOL_HARNESS, {"connection", "-h", "127.0.0.1", "-D", "cn=u", "-w", "-"}, {expected()},
      write("long.txt", longer + "\n"));
  // Failure messages are cut to 200 characters so that a tool echoing the line does not flood the
  // log.
  EXPECT_EQ(refused.code, 1) << refused.out.substr(0, 200);
  EXPECT_NE(refused.out.find("ERROR: Bad argument for option 'w'\n"), std::string::npos)
      << refused.out.substr(0, 200);
  // A short run of the letter is enough to catch a partial echo as well.
  EXPECT_EQ(refused.out.find("qqqq"), std::string::npos);
}

TEST_F(PasswordTest, AUserWithoutSwitchTakesTheSettingsFilePassword) {
  const std::string settings =
      write("quvo.conf", std::string("# directory\nVOBDIRPASSWORD=") + kSecret + "\n");
  // The harness finds the settings file through this variable; both later runs get it too, so
  // their results differ only because of the switches.
  const std::string env = "ORVANE_QUVO_SETTINGS=" + settings;
  const harness::Result fromFile =
      harness::run({"connection", "-h", "127.0.0.1", "-D", "cn=u"}, {expected(), env});
  ASSERT_EQ(fromFile.code, 0) << fromFile.out;
  EXPECT_NE(fromFile.out.find("password matches"), std::string::npos) << fromFile.out;
  // The switch, when given, wins over the file; no user, no password.
  const harness::Result switched = harness::run(
      {"connection", "-h", "127.0.0.1", "-D", "cn=u", "-w", "other"}, {expected(), env});
  // The value "other" is not the expected one, so a mismatch shows that the file did not replace
  // it.
  EXPECT_NE(switched.out.find("password differs"), std::string::npos) << switched.out;
  const harness::Result anonymous =
      harness::run({"connection", "-h", "127.0.0.1"}, {expected(), env});
  // Without -D the password in the file is left unused, although the file is named in the
  // environment.
  EXPECT_NE(anonymous.out.find("password differs"), std::string::npos) << anonymous.out;
}

}  // namespace
