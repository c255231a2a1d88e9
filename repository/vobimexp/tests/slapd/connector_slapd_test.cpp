// The connector against the test slapd: a bind with -D and -w works, a
// refused bind is reported, and the password appears in no trace line and
// no message; URLs follow PYLDIR where the switches leave it open.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "saq/ras1.h"
#include "slapd_test/silent_server.h"
#include "slapd_test/slapd_server.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobtool/connection.h"
#include "vobutil/error.h"

namespace {

std::vector<std::string> traced;
void collect(const char* line, void*) { traced.emplace_back(line); }

class ConnectorSlapdTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const slapd_test::SlapdSettings& server = slapd_test::SlapdServer::shared();
    // One entry per call: another test of the run may have made some already.
    for (const char* entry :
         {"dn: dc=VobTool,dc=test\nobjectclass: domain\ndc: VobTool\n",
          "dn: dc=Context,dc=VobTool,dc=test\nobjectclass: domain\ndc: Context\n",
          "dn: cn=ctx,dc=Context,dc=VobTool,dc=test\nobjectclass: context\ncn: ctx\n"
          "commonroot: dc=test\nnamespace: ns1\nversion: 320\n"})
      slapd_test::ldapModify(server, entry, true);
  }
  void SetUp() override {
    traced.clear();
    setenv("SAQ_RAS1", "ALL", 1);
    setenv("PYLNODENAME", "none", 1);
    unsetenv("PYLAUTH");
    RAS1_Reconfigure();
    RAS1_SetSink(collect, nullptr);
  }
  void TearDown() override {
    RAS1_SetSink(nullptr, nullptr);
    setenv("SAQ_RAS1", "NONE", 1);
    RAS1_Reconfigure();
    unsetenv("PYLDIR");
  }

  static VobConnData data(const std::string& password) {
    const slapd_test::SlapdSettings& server = slapd_test::SlapdServer::shared();
    VobConnData data;
    data.host = server.host;
    data.port = std::to_string(server.port);
    data.userId = server.rootDn;
    data.password = password;
    data.ctx = "cn=ctx,dc=Context,dc=VobTool,dc=test";
    return data;
  }

  static void expectNowhere(const std::string& secret) {
    for (const std::string& line : traced) EXPECT_EQ(line.find(secret), std::string::npos) << line;
  }
};

TEST_F(ConnectorSlapdTest, BindsWithUserAndPasswordWithoutTracingThePassword) {
  const std::string password = slapd_test::SlapdServer::shared().rootPassword;
  VobConnector connector(data(password));
  std::unique_ptr<VobStanzaDir> dir(connector.connect());
  ASSERT_NE(dir, nullptr);
  EXPECT_EQ(connector.url(), "ldap://" + data(password).host + ":" + data(password).port +
                                 "/cn=ctx,dc=Context,dc=VobTool,dc=test");
  EXPECT_FALSE(traced.empty());
  expectNowhere(password);
  std::unique_ptr<VobStanzaDir> second(connector.connect());
  EXPECT_NE(second.get(), dir.get());
}

TEST_F(ConnectorSlapdTest, RefusedBindSaysSoWithoutThePassword) {
  const std::string wrong = "Wr0ngSecret-4711";
  VobConnector connector(data(wrong));
  try {
    std::unique_ptr<VobStanzaDir> dir(connector.connect());
    FAIL() << "bound with a wrong password";
  } catch (const VobError& error) {
    EXPECT_EQ(std::string(error.getErrorMessage()).find(wrong), std::string::npos);
  }
  expectNowhere(wrong);
}

TEST_F(ConnectorSlapdTest, AServerThatNeverAnswersTimesOutNamingTheUrl) {
  slapd_test::SilentServer silent;
  slapd_test::ShortDirectoryTimeout timeout;
  VobConnData data;
  data.host = "127.0.0.1";
  data.port = std::to_string(silent.port());
  data.ctx = "cn=ctx,dc=Context,dc=VobTool,dc=test";
  VobConnector connector(data);
  try {
    std::unique_ptr<VobStanzaDir> dir(connector.connect());
    FAIL() << "connected to a server that never answers";
  } catch (const VobError& error) {
    const std::string text = error.getErrorMessage();
    EXPECT_NE(text.find("Timed out"), std::string::npos) << text;
    EXPECT_NE(text.find(connector.url()), std::string::npos) << text;
  }
}

// A repository that cannot be opened is named, with what is wrong with it.
TEST_F(ConnectorSlapdTest, AFailedConnectNamesTheRepositoryAndWhy) {
  const std::string folder = ::testing::TempDir() + "vobtool-connect-" + std::to_string(getpid());
  std::filesystem::create_directories(folder + "/store.ldif");
  std::ofstream(folder + "/locked.ldif") << "dn: dc=test\nobjectclass: domain\ndc: test\n";
  std::filesystem::permissions(folder + "/locked.ldif", std::filesystem::perms::none);
  setenv("ORVANE_QUVO_SETTINGS", (folder + "/no-settings.conf").c_str(), 1);
  struct Case {
    std::string ldif;
    std::string expected;
  };
  std::vector<Case> cases = {{folder + "/missing.ldif", folder + "/missing.ldif is missing"},
                             {folder + "/store.ldif", folder + "/store.ldif is not a file"},
                             {"", "ldap://127.0.0.1:389; PYLDIR is not set"}};
  // Permissions hold back every user but root.
  if (geteuid() != 0) cases.push_back({folder + "/locked.ldif", "locked.ldif cannot be read: "});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ldif);
    VobConnData data;
    data.ldif = c.ldif;
    try {
      std::unique_ptr<VobStanzaDir> dir(VobConnector(data).connect());
      FAIL() << "connected";
    } catch (const VobError& error) {
      EXPECT_NE(std::string(error.getErrorMessage()).find(c.expected), std::string::npos)
          << error.getErrorMessage();
    }
  }
  unsetenv("ORVANE_QUVO_SETTINGS");
  std::filesystem::remove_all(folder);
}

TEST_F(ConnectorSlapdTest, ContextReplacesThatOfPyldir) {
  setenv("PYLDIR", "ldap://127.0.0.1:1/dc=a", 1);
  VobConnData data;
  data.ctx = "cn=x";
  VobConnector connector(data);
  EXPECT_THROW(std::unique_ptr<VobStanzaDir>(connector.connect()), VobError);
  EXPECT_EQ(connector.url(), "ldap://127.0.0.1:1/cn=x");
  VobConnData ldif;
  ldif.ldif = "/no/such/store.ldif";
  VobConnector fileConnector(ldif);
  EXPECT_THROW(std::unique_ptr<VobStanzaDir>(fileConnector.connect()), VobError);
  EXPECT_EQ(fileConnector.url(), "file:////no/such/store.ldif/dc=a");
}

}  // namespace

namespace {

TEST(CommandLineTrace, PasswordValueIsMasked) {
  traced.clear();
  setenv("SAQ_RAS1", "ALL", 1);
  RAS1_Reconfigure();
  RAS1_SetSink(collect, nullptr);
  const char* argv[] = {"tool", "-D", "cn=u", "-w", "Very-Secret-99"};
  VobCmdLine line(5, argv);
  VobCmdConnectionInterpreter connection;
  connection.interpret(line);
  RAS1_SetSink(nullptr, nullptr);
  setenv("SAQ_RAS1", "NONE", 1);
  RAS1_Reconfigure();
  EXPECT_EQ(connection.getConnData().password, "Very-Secret-99");
  bool sawCommandLine = false;
  for (const std::string& line : traced) {
    EXPECT_EQ(line.find("Very-Secret-99"), std::string::npos) << line;
    sawCommandLine = sawCommandLine || line.find("Command Line: ") != std::string::npos;
  }
  EXPECT_TRUE(sawCommandLine);
}

}  // namespace
