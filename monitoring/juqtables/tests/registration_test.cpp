// The thirteen register functions: the loader's order, and a manager that
// cannot be allocated.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "agentfw/test_driver.h"
#include "juqtables/allocation.h"
#include "juqtables/report_tables.h"

namespace {

TEST(JuqRegistration, TheLoaderOrderRegistersAllThirteen) {
  agentfw::resetFramework();
  for (juqtables::RegisterFunction registerTable : juqtables::kStartupOrder)
    EXPECT_EQ(registerTable(), 0u);
  const std::vector<std::string> expected{
      "JUQ.MSGSIZE",   "JUQ.APMSGSZ",   "JUQ.MSGRATE",  "JUQ.SVCTIME",   "JUQ.TFCCNTS",
      "JUQ.ETESTATUS", "JUQ.ETECOMPS",  "JUQ.ETECOMPD", "JUQ.SVRSTATUS", "JUQ.ALERTS",
      "JUQ.INFLIGHT",  "JUQ.INSTANCES", "JUQ.INFO"};
  EXPECT_EQ(agentfw::tableNames(), expected);
  // A second registration of the same manager is the framework's to refuse.
  EXPECT_NE(juq_alerts_register(), 0u);
  agentfw::resetFramework();
}

// Managers live for the rest of the process, so the refusal shows only in a
// process that has made none yet: the checks run in a fresh one.
void registerWithoutMemoryThenWith() {
  agentfw::resetFramework();
  juqtables::failAllocationsAfter(0);
  EXPECT_EQ(juq_alerts_register(), juqtables::kRegisterNoMemory);
  juqtables::failAllocationsAfter(-1);
  EXPECT_EQ(juq_info_register(), 0u);
  EXPECT_EQ(agentfw::tableNames(), std::vector<std::string>{"JUQ.INFO"});
  // Start-up goes on: a later call registers the table.
  EXPECT_EQ(juq_alerts_register(), 0u);
  agentfw::resetFramework();
  std::exit(::testing::Test::HasFailure() ? 1 : 0);
}

TEST(JuqRegistration, AManagerThatCannotBeAllocatedLeavesItsTableOut) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(registerWithoutMemoryThenWith(), ::testing::ExitedWithCode(0), "");
}

TEST(JuqRegistration, ARequestObjectThatCannotBeAllocatedGivesNoRequest) {
  agentfw::resetFramework();
  ASSERT_EQ(juq_info_register(), 0u);
  juqtables::failAllocationsAfter(0);
  agentfw::RequestSpec spec;
  spec.table = "JUQ.INFO";
  EXPECT_EQ(agentfw::TestRequest::open(spec), nullptr);
  juqtables::failAllocationsAfter(-1);
  EXPECT_NE(agentfw::TestRequest::open(spec), nullptr);
  agentfw::resetFramework();
}

}  // namespace
