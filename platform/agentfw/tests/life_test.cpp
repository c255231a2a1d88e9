#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "agentfw/automation_capsule.h"
#include "agentfw/avo.h"
#include "agentfw/test_driver.h"
#include "test_tables.h"
#include "wait_for.h"

namespace {

using namespace agentfw_test;

std::atomic<int> loaderRuns{0};
std::atomic<int> tablesAtLoad{-1};

void countingLoader() {
  tablesAtLoad = static_cast<int>(agentfw::tableNames().size());
  ++loaderRuns;
  registerTestTables();
}

class LifeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    agentfw::resetFramework();
    loaderRuns = 0;
  }
  void TearDown() override { agentfw::resetFramework(); }
};

TEST_F(LifeTest, LoaderRunsOnceBeforeAnyRequest) {
  AVO_RegisterAgentLoader(countingLoader);
  // The tables exist only through the loader, so an open request proves it ran first.
  auto request = agentfw::TestRequest::open(requestOn("TST.ALERTS"));
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(loaderRuns, 1);
  EXPECT_EQ(tablesAtLoad, 0);
  EXPECT_TRUE(agentfw::runLoader());
  auto second = agentfw::TestRequest::open(requestOn("TST.SVRSTATUS"));
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(loaderRuns, 1);
}

TEST_F(LifeTest, WithoutLoaderRunLoaderSaysSo) { EXPECT_FALSE(agentfw::runLoader()); }

TEST_F(LifeTest, TwoShutdownsFromAnotherThreadGiveOneReturn) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("agentfw_life_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  setenv("AGENTFW_RUN_DIR", folder.c_str(), 1);
  setenv("AGENTFW_LOG_DIR", folder.c_str(), 1);
  setenv("AGENTFW_PORT", "0", 1);
  AVO_RegisterAgentLoader(countingLoader);
  std::atomic<int> returns{0};
  std::atomic<int> result{-1};
  std::thread agent([&] {
    char name[] = "lifeagent";
    char* argv[] = {name, nullptr};
    result = fydmain(1, argv);
    ++returns;
  });
  const auto portFile = folder / "lifeagent.port";
  ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(portFile); }));
  EXPECT_EQ(returns, 0);
  std::thread stopper([] {
    AVO_Shutdown(1);
    AVO_Shutdown(1);
  });
  stopper.join();
  agent.join();
  EXPECT_EQ(returns, 1);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(loaderRuns, 1);
  EXPECT_FALSE(std::filesystem::exists(portFile));
  unsetenv("AGENTFW_RUN_DIR");
  unsetenv("AGENTFW_LOG_DIR");
  unsetenv("AGENTFW_PORT");
  std::filesystem::remove_all(folder);
}

struct SeenCommand {
  std::string command;
  std::string table;
  int row = -1;
};
SeenCommand seen;

int uqCallback(TavoAutomationCapsule* capsule) {
  seen = {capsule->Command(), capsule->Request() ? capsule->Request()->TableName() : "",
          capsule->DataRowNum()};
  capsule->SetResults(7);
  capsule->SetMessage("TYPE=ATR;ATTR=JUQCOMND.RESULT;ENUM=7;~");
  if (capsule->Request()) capsule->Request()->FinishedAutomationCommand(capsule);
  return 0;
}

int yfCallback(TavoAutomationCapsule* capsule) {
  capsule->SetResults(99);
  return 0;
}

TEST_F(LifeTest, CapsuleReachesTheCallbackOfItsCode) {
  registerTestTables();
  ASSERT_EQ(AVO_RegisterCommandCallback("UQ", uqCallback), 0);
  ASSERT_EQ(AVO_RegisterCommandCallback("YF", yfCallback), 0);
  EXPECT_EQ(AVO_RegisterCommandCallback("U", uqCallback), 1);
  EXPECT_EQ(AVO_RegisterCommandCallback(nullptr, uqCallback), 1);
  auto request = agentfw::TestRequest::open(requestOn("TST.ALERTS"));
  ASSERT_NE(request, nullptr);
  const auto outcome = agentfw::sendCommand("UQ -start -n Billing", &request->table(), 3);
  EXPECT_EQ(seen.command, "UQ -start -n Billing");
  EXPECT_EQ(seen.table, "ALERTS");
  EXPECT_EQ(seen.row, 3);
  EXPECT_EQ(outcome.result, 7);
  EXPECT_EQ(outcome.message, "TYPE=ATR;ATTR=JUQCOMND.RESULT;ENUM=7;~");
  EXPECT_TRUE(outcome.finished);
  const auto unknown = agentfw::sendCommand("ZZ -start", &request->table(), 0);
  EXPECT_EQ(unknown.result, -1);
  EXPECT_FALSE(unknown.finished);
}

TEST_F(LifeTest, OriginnodeFollowsTheSetHostname) {
  EXPECT_NE(std::string(AVO_GetHostname()), "");
  const char* before = AVO_GetOriginnode();
  EXPECT_STREQ(before, AVO_GetHostname());
  AVO_SetHostname("NODE1");
  EXPECT_STREQ(AVO_GetOriginnode(), "NODE1");
  // A text handed out before stays readable.
  EXPECT_STREQ(before, AVO_GetHostname());
}

TEST(CopyUnpad, CutsTrailingBlanksWithinTheField) {
  struct Case {
    const char* field;
    int n;
    const char* expected;
  } cases[] = {
      {"abc   ", 6, "abc"}, {"abcdef", 4, "abcd"}, {"      ", 6, ""},
      {"a b  x", 5, "a b"}, {"ab\0cd", 5, "ab"},   {"xyz", 0, ""},
  };
  for (const Case& c : cases) {
    char out[16];
    std::memset(out, '#', sizeof out);
    EXPECT_STREQ(AVO_CopyUnpad(out, c.field, c.n), c.expected) << c.field << " " << c.n;
  }
}

}  // namespace
