#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "hozbase/avo_subsystem_anchor.h"
#include "hozbase/init_anchor.h"
#include "trace_capture.h"

namespace hoz {
namespace {

SubsystemCommand command(uint32_t requester, const char* name) {
  SubsystemCommand c;
  c.Requester = requester;
  std::strncpy(c.Name, name, sizeof c.Name - 1);
  std::strncpy(c.Parameters, "-x", sizeof c.Parameters - 1);
  return c;
}

class SubsystemCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::initializeOwnInstance();
    agent = std::make_unique<InitAnchor>(kAgentEntryBytes, 10 * kApplicationEntryBytes,
                                         2 * kSubsystemEntryBytes, 20480, 10, 2, 120);
    ASSERT_TRUE(agent->valid);
    // A subsystem process's registration of entry 0, made by hand.
    AgentEntry& a = *agent->common_shm;
    ASSERT_TRUE(agent->get_subsystem_entry(0, 0));
    SubsystemEntry& e = *agent->subsystem_shm;
    a.free_subsystem_index = e.next;
    e.next = a.active_subsystem_index;
    a.active_subsystem_index = 0;
    e.flags = kEntryAttached;
    std::strcpy(e.Data.Subsystem, "SUBA");
    std::strcpy(e.Data.SubsystemId, "Id1");
    e.DqSize = 20480;
    e.RegistrationTime = Store(CurrentTime());
    subsystemEvent.GetInfo(&e.SubsystemEvent);
    subsystem = std::make_unique<AvoSubsystemAnchor>(0);
    ASSERT_TRUE(subsystem->valid) << subsystem->reason;
    subsystem->listItem.AddToList(&SubsystemList(), 1, subsystem.get());
    entry = agent->subsystem_shm;
  }
  void TearDown() override {
    if (subsystem) {
      subsystem->listItem.RemoveFromList();
      subsystem->Clean();
      EXPECT_EQ(agent->common_shm->free_subsystem_index, 0);
    }
  }
  testing::TraceCapture trace;
  std::unique_ptr<InitAnchor> agent;
  Notify subsystemEvent{2, 1};
  std::unique_ptr<AvoSubsystemAnchor> subsystem;
  SubsystemEntry* entry = nullptr;
};

TEST_F(SubsystemCommands, TwoFreeSlotsTakeTheTwoOldestCommands) {
  entry->NumCommands = 18;
  EXPECT_EQ(StartProcessOnSubystem("suba", "ID1", command(7, "first")), 0);
  EXPECT_EQ(StartProcessOnSubystem("SUBA", "id1", command(8, "second")), 0);
  EXPECT_EQ(StartProcessOnSubystem("SubA", "Id1", command(7, "third")), 0);
  EXPECT_EQ(entry->NumCommands, 20u);
  EXPECT_STREQ(entry->Commands[18].Name, "first");
  EXPECT_STREQ(entry->Commands[19].Name, "second");
  EXPECT_EQ(subsystem->QueuedCommands(), 1);
  SendQueuedCommands();
  EXPECT_TRUE(trace.saw("No commands transfered"));
  EXPECT_EQ(subsystem->QueuedCommands(), 1);
  // The subsystem took two out: the queued one follows.
  entry->NumCommands = 18;
  SendQueuedCommands();
  EXPECT_EQ(entry->NumCommands, 19u);
  EXPECT_STREQ(entry->Commands[18].Name, "third");
}

TEST_F(SubsystemCommands, NoMatchGives88AndQueuesNothing) {
  EXPECT_EQ(StartProcessOnSubystem("SUBB", "Id1", command(1, "x")), kNoSubsystem);
  EXPECT_EQ(StartProcessOnSubystem("SUBA", "Id2", command(1, "x")), kNoSubsystem);
  EXPECT_EQ(entry->NumCommands, 0u);
  EXPECT_EQ(subsystem->QueuedCommands(), 0);
}

TEST_F(SubsystemCommands, APurgeDropsOnlyTheRequestersQueuedCommands) {
  entry->NumCommands = 19;
  StartProcessOnSubystem("SUBA", "Id1", command(5, "delivered"));
  StartProcessOnSubystem("SUBA", "Id1", command(5, "purged"));
  StartProcessOnSubystem("SUBA", "Id1", command(6, "kept"));
  PurgeCommandsOnSubystem("suba", "id1", 5);
  EXPECT_EQ(subsystem->QueuedCommands(), 1);
  EXPECT_STREQ(entry->Commands[19].Name, "delivered");
  entry->NumCommands = 0;
  SendQueuedCommands();
  EXPECT_STREQ(entry->Commands[0].Name, "kept");
}

TEST(SubsystemList, TerminatingNoSubsystemReturnsAtOnce) {
  TerminateSubsystems();
  EXPECT_EQ(SubsystemList().Count(), 0);
}

}  // namespace
}  // namespace hoz
