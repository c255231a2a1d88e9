#include <gtest/gtest.h>

#include <string>

#include "hozmodel/agent_services.h"
#include "hozmodel/anchor_ref_model.h"
#include "hozmodel/model_hooks.h"
#include "hozmodel/stat_be_list.h"
#include "hozmodel/stat_ref.h"

namespace hoz {
namespace {

TEST(AgentDefaults, LocationNamesJoinAndMissAsZeroAndNA) {
  NodeLocation location{{"EU", "DE", "FRA"}};
  EXPECT_EQ(ConstructName(location, 2), "EU:DE");
  EXPECT_EQ(ConstructName(location, 9), "EU:DE:FRA");
  char text[6];
  char nick[4];
  Agent().FindLocation(Agent().GetNodesLocation("node1"), text, sizeof text, nick, sizeof nick);
  EXPECT_EQ(std::string(text, sizeof text), "0/0   ");
  EXPECT_EQ(std::string(nick, sizeof nick), "NA  ");
}

TEST(AgentDefaults, NoDirectoryGivesStartDefaults) {
  StartSettings settings;
  EXPECT_EQ(Agent().ReadStart("PAYROLL", 1, settings), 0);
  EXPECT_EQ(settings.subsystem, "none");
  EXPECT_EQ(settings.minInstances, 0);
  DynamicSettings dynamic;
  Agent().ReadDynamic("PAYROLL", 1, dynamic);
  EXPECT_EQ(dynamic.Cost, 100);
  EXPECT_EQ(dynamic.Availability, 1);
  EXPECT_EQ(Agent().PlatformEnvironment(), "linux");
}

TEST(AgentDefaults, EmptyHookSlotsDoNothing) {
  SetModelHooks(ModelHooks{});
  EXPECT_EQ(NewPerfList(), nullptr);
  ErrDataList alerts;
  RemoveErrList(alerts);
  EXPECT_EQ(alerts.alerts.Count(), 0);
}

}  // namespace
}  // namespace hoz
