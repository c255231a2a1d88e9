// The connector menu over the configuration in the directory, fed through
// a pipe.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "connector_directory.h"
#include "console/console_dialogue.h"
#include "console/tests/console_streams.h"
#include "yixshr/configuration_data.h"

namespace {

using yix_test::Backend;
using yix_test::CapturedOutput;
using yix_test::FedInput;

// Runs each test once per back end. The directory is set up before the test body, since the menu
// is given no directory and finds it through the process's default.
class ConnectorMenu : public testing::TestWithParam<Backend> {
 protected:
  void SetUp() override { directory_ = yix_test::makePlainConnectorDirectory(GetParam()); }
  std::unique_ptr<yix_test::ConnectorDirectory> directory_;
};

// The listing of the five connectors with the fixconnector type kept.
std::string listing(const std::string& output) {
  // The prompt searched for is 14 characters long with its line break, so the result ends right
  // behind it. Output without a prompt comes back whole and then fails the comparisons with its
  // full text shown.
  const size_t end = output.find("\nYour choice: ");
  return output.substr(0, end == std::string::npos ? output.size() : end + 14);
}

TEST_P(ConnectorMenu, ANumberAboveTheListShowsItAgainAndTheEndLeaves) {
  // The input ends after the 7, so the second prompt meets the end of the stream and the call
  // returns false with nothing chosen.
  FedInput in("7\n");
  CapturedOutput out;
  ExtConfigurationData* chosen = nullptr;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(yixGetConnector(in.stream(), out.stream(), false, &chosen));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(chosen, nullptr);
  const std::string text = out.text();
  const std::string menu = listing(text);
  EXPECT_EQ(menu.rfind("Please select one of the following connectors.\n", 0), 0u);
  EXPECT_NE(menu.find("  5 = '"), std::string::npos);
  EXPECT_EQ(menu.find("  6 = '"), std::string::npos);
  EXPECT_NE(menu.find(" = 'Sales'\n"), std::string::npos);
  EXPECT_NE(menu.find("\n  0 = Exit\n\nSelect Connector Config '1' - '5'\n\nYour choice: "),
            std::string::npos);
  // Compares the complete output: the listing, the message and the same listing again, with
  // nothing before, between or after.
  EXPECT_EQ(text, menu + "Invalid connector number 7.\n\n" + menu);
}

TEST_P(ConnectorMenu, AChoiceSetsUpThatConnector) {
  // The word is refused with a message of its own and the menu goes on to read the 3.
  FedInput in("abc\n3\n");
  CapturedOutput out;
  ExtConfigurationData* chosen = nullptr;
  testing::internal::CaptureStdout();
  ASSERT_TRUE(yixGetConnector(in.stream(), out.stream(), true, &chosen));
  testing::internal::GetCapturedStdout();
  // The caller owns the chosen configuration; holding it here frees it on each way out of the
  // test.
  std::unique_ptr<ExtConfigurationData> owned(chosen);
  ASSERT_NE(owned, nullptr);
  EXPECT_NE(out.text().find("\nInput is invalid.\n\n"), std::string::npos);
  KString name;
  owned->GetConnectorConfigName(&name);
  // Location style first: two of them, then the dictionary's YixCon1.
  EXPECT_STREQ(name, "YixCon1");
  EXPECT_TRUE(owned->Load(false)) << owned->GetErrorText();
}

// The back end's name becomes the suffix of the test name, so it must be made of letters, digits
// or underscores and differ per value.
INSTANTIATE_TEST_SUITE_P(Backends, ConnectorMenu, testing::Values(Backend::File, Backend::Slapd),
                         [](const auto& info) { return yix_test::backendName(info.param); });

// Uses no fixture, as it needs PYLDIR to name a file that does not exist. The list is then empty
// and its range reads '1' - '0', so even 1 is out of range, while 0 still leaves.
TEST(ConnectorMenuEmpty, AnEmptyDirectoryListsNothingAndZeroLeaves) {
  ::setenv("PYLDIR", "file:///no/such/folder/x.ldif/cn=ctx,dc=none", 1);
  FedInput in("1\n0\n");
  CapturedOutput out;
  ExtConfigurationData* chosen = nullptr;
  EXPECT_FALSE(yixGetConnector(in.stream(), out.stream(), true, &chosen));
  const std::string menu =
      "Please select one of the following connectors.\n\n  0 = Exit\n\n"
      "Select Connector Config '1' - '0'\n\nYour choice: ";
  EXPECT_EQ(out.text(), menu + "Invalid connector number 1.\n\n" + menu);
}

}  // namespace
