// Starting and stopping an element's processes: real programs started by
// the model, real attached services told to terminate through their entry.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hozbase/hoz_error.h"
#include "hozmodel/stat_be_list.h"
#include "testing/fake_agent.h"
#include "testing/service_bench.h"
#include "trace_capture.h"

namespace hoz {
namespace {

using testing::FakeAgent;
using testing::RegisteredAs;
using testing::ServiceBench;
using testing::ServiceSetup;
using testing::Sleeper;

int timesLogged(int code) {
  int times = 0;
  for (const LoggedLine& line : RecordedLog())
    times += line.message.find(std::to_string(code)) != std::string::npos;
  return times;
}

bool logged(int code) { return timesLogged(code) > 0; }

class ProcessControl : public ::testing::Test {
 protected:
  void SetUp() override { ClearRecordedLog(); }
  void TearDown() override { testing::KillStartedChildren(); }
  StatBEItem& element(const char* name = "PAYROLL") { return *list.FindSubnode(name); }
  int activeStarted(StatBEItem& e) {
    int running = 0;
    for (GenericItem* i = e.processList.Head(); i; i = i->Next())
      running += static_cast<ILSProcess*>(i->Object())->identity.IsProcessActive();
    return running;
  }

  testing::TraceCapture trace;
  FakeAgent agent;
  StatBEList list{""};
  ServiceBench bench;
};

TEST_F(ProcessControl, AStartGroupBringsTheMinimumACommandOneMoreThenTheMaximumHolds) {
  agent.start["PAYROLL"] = testing::SleepingSettings(2, 3, 1);
  ASSERT_EQ(list.StartSubnode("GROUP1", "PAYROLL", kKindBusiness), 1);
  list.StartSubnode(0, 1, "none", "");
  StatBEItem& e = element();
  EXPECT_EQ(e.PendingProcesses, 2u);
  EXPECT_EQ(activeStarted(e), 2);
  EXPECT_EQ(e.AutoStartDone, 1);
  EXPECT_EQ(list.StartSubnodebyName("PAYROLL"), 0);
  EXPECT_EQ(e.PendingProcesses, 3u);
  // Nothing is left to start: the command says so instead of done.
  EXPECT_EQ(list.StartSubnodebyName("PAYROLL"), 95);
  EXPECT_EQ(e.PendingProcesses, 3u);
  EXPECT_TRUE(trace.saw("PAYROLL: Potential (3) greater than max (3)"));
  EXPECT_FALSE(logged(10095));
  EXPECT_EQ(activeStarted(e), 3);
}

TEST_F(ProcessControl, WithoutAutomaticStartTheFirstCommandReports82AndStartsOne) {
  agent.start["PAYROLL"] = testing::SleepingSettings(2, 3, 0);
  agent.configured.insert("PAYROLL");  // made by the command itself
  EXPECT_EQ(list.StartSubnodebyName("PAYROLL"), 82);
  EXPECT_TRUE(logged(10082));
  EXPECT_EQ(element().PendingProcesses, 1u);
  EXPECT_EQ(list.StartSubnodebyName("PAYROLL"), 0);
  EXPECT_EQ(element().PendingProcesses, 2u);
}

TEST_F(ProcessControl, CommandsOnUnknownOrWrongElementsGiveTheirStatus) {
  EXPECT_EQ(list.StartSubnodebyName("NOSUCH"), 40);
  EXPECT_TRUE(logged(10040));
  EXPECT_EQ(list.StopSubnodebyQueue("Q9"), 40);
  list.AddSubnode("TELLER", kKindClient);
  EXPECT_EQ(list.StartSubnodebyName("TELLER"), 100);
  EXPECT_EQ(list.StopSubnodebyName("TELLER"), 100);
  EXPECT_TRUE(logged(10100));
  agent.directory = false;
  list.AddSubnode("PAYROLL", kKindBusiness);
  EXPECT_EQ(list.StopSubnodebyName("PAYROLL"), 80);
  EXPECT_EQ(list.StartSubnodebyName("PAYROLL"), 81);
}

struct EnvironmentCase {
  const char* environment;
  const char* unitTest;
  int status;
};

TEST_F(ProcessControl, OnlyThisPlatformsElementsStartUnlessTheUnitTestIgnoresIt) {
  const EnvironmentCase cases[] = {{"linux", "N", 0},
                                   {"LINUX", "N", 0},
                                   {"windows", "N", 83},
                                   {"NT", "N", 83},
                                   {"windows", "IGNORE ENV", 0}};
  list.AddSubnode("PAYROLL", kKindBusiness);
  for (const EnvironmentCase& c : cases) {
    SCOPED_TRACE(c.environment);
    StartSettings s = testing::SleepingSettings(0, 9, 0);
    s.environmentStyle = c.environment;
    agent.start["PAYROLL"] = s;
    agent.unitTest = c.unitTest;
    const uint32_t before = element().PendingProcesses;
    int status = 0;
    element().Lock();
    element().StartSubnode(status);
    element().Unlock();
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(element().PendingProcesses, before + (c.status == 0 ? 1 : 0));
  }
  EXPECT_TRUE(trace.saw("PAYROLL, found windows, should be linux"));
}

TEST_F(ProcessControl, AMissingProgramReports84AndKeepsNoRecord) {
  StartSettings s = testing::SleepingSettings(1, 2, 1);
  s.fileInformation = "/nonexistent/program";
  agent.start["PAYROLL"] = s;
  list.StartSubnode("GROUP1", "PAYROLL", kKindBusiness);
  EXPECT_EQ(list.StartSubnodebyName("PAYROLL"), 84);
  EXPECT_TRUE(logged(10084));
  EXPECT_EQ(element().PendingProcesses, 0u);
}

// A start command whose automatic start failed does not try the same
// settings again: the operator reads the fault once.
TEST_F(ProcessControl, AStartCommandReportsAFailedAutomaticStartOnce) {
  struct Case {
    const char* name;
    const char* environment;
    const char* program;
    bool directory;
    int status;
  } cases[] = {{"WRONGENV", "windows", nullptr, true, 83},
               {"NOPROGRAM", "linux", "/nonexistent/program", true, 84},
               {"EMPTYPROGRAM", "linux", "", true, 84},
               {"NODIRECTORY", "linux", nullptr, false, 81}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearRecordedLog();
    StartSettings s = testing::SleepingSettings(1, 2, 1);
    s.environmentStyle = c.environment;
    if (c.program) s.fileInformation = c.program;
    agent.start[c.name] = s;
    agent.directory = c.directory;
    list.AddSubnode(c.name, kKindBusiness);
    EXPECT_EQ(list.StartSubnodebyName(c.name), c.status);
    EXPECT_EQ(timesLogged(10000 + c.status), 1);
    EXPECT_EQ(element(c.name).PendingProcesses, 0u);
  }
}

TEST_F(ProcessControl, StopsTerminateAttachedServicesDownToTheMinimum) {
  agent.start["PAYROLL"] = testing::SleepingSettings(1, 3, 1);
  AvoAnchor* services[3];
  for (AvoAnchor*& s : services) ASSERT_NE(s = bench.Attach(ServiceSetup{}), nullptr);
  StatBEItem& e = element();
  EXPECT_EQ(list.StopSubnodebyName("PAYROLL"), 0);
  EXPECT_EQ(list.StopSubnodebyName("PAYROLL"), 0);
  EXPECT_EQ(e.Terminating, 2u);
  int told = 0;
  for (AvoAnchor* s : services) told += static_cast<int>(bench.Entry(s).TerminateRequest);
  EXPECT_EQ(told, 2);
  // Nothing is left to stop: the command says so instead of done.
  EXPECT_EQ(list.StopSubnodebyName("PAYROLL"), 94);
  EXPECT_TRUE(trace.saw("Potential (1) less than or equal to min (1)"));
  EXPECT_EQ(e.Terminating, 2u);
}

TEST_F(ProcessControl, AStopWhileProcessesStartMarksOneThatIsToldAtItsAttach) {
  agent.start["PAYROLL"] = testing::SleepingSettings(0, 3, 1);
  list.AddSubnode("PAYROLL", kKindBusiness);
  StatBEItem& e = element();
  e.AutoStartDone = 1;
  EXPECT_EQ(list.StartSubnodebyName("PAYROLL"), 0);
  EXPECT_EQ(list.StartSubnodebyName("PAYROLL"), 0);
  EXPECT_EQ(list.StopSubnodebyName("PAYROLL"), 0);
  EXPECT_TRUE(trace.saw("Will terminate a process when it connects"));
  EXPECT_EQ(e.TerminatePending, 1u);
  const ProcInfo registered =
      RegisteredAs(static_cast<ILSProcess*>(e.processList.FirstObject())->identity);
  ServiceSetup setup;
  setup.identity = &registered;
  AvoAnchor* anchor = bench.Attach(setup);
  ASSERT_NE(anchor, nullptr);
  EXPECT_EQ(e.PendingProcesses, 1u) << "the attached process left the process list";
  EXPECT_EQ(e.TerminatePending, 0u);
  EXPECT_EQ(e.Terminating, 1u);
  EXPECT_EQ(anchor->pRef->TerminateSent, 1);
  EXPECT_EQ(bench.Entry(anchor).TerminateRequest, 1u);
}

TEST_F(ProcessControl, AStartDuringATerminationRestartsWhenTheServiceEnds) {
  agent.start["PAYROLL"] = testing::SleepingSettings(0, 1, 1);
  Sleeper process;
  const ProcInfo registered = RegisteredAs(process.identity);
  ServiceSetup setup;
  setup.identity = &registered;
  setup.retaininterval = 600;
  AvoAnchor* anchor = bench.Attach(setup);
  ASSERT_NE(anchor, nullptr);
  StatBEItem& e = element();
  EXPECT_EQ(list.StopSubnodebyName("PAYROLL"), 0);
  EXPECT_EQ(e.Terminating, 1u);
  EXPECT_EQ(list.StartSubnodebyName("PAYROLL"), 0);
  EXPECT_TRUE(trace.saw("PAYROLL: Restart after one terminates"));
  EXPECT_EQ(e.RestartPending, 1u);
  EXPECT_EQ(e.PendingProcesses, 0u);
  process.Kill();
  bench.End(anchor);
  EXPECT_EQ(e.RestartPending, 0u);
  EXPECT_EQ(e.Terminating, 0u);
  EXPECT_EQ(e.PendingProcesses, 1u) << "the owed start was made";
  EXPECT_EQ(activeStarted(e), 1);
}

TEST_F(ProcessControl, AFailedRestartStaysOwedUntilTheNextEnd) {
  agent.start["PAYROLL"] = testing::SleepingSettings(0, 2, 1);
  Sleeper first;
  Sleeper second;
  const ProcInfo firstId = RegisteredAs(first.identity);
  const ProcInfo secondId = RegisteredAs(second.identity);
  ServiceSetup setup;
  setup.retaininterval = 600;
  setup.identity = &firstId;
  AvoAnchor* a = bench.Attach(setup);
  setup.identity = &secondId;
  AvoAnchor* b = bench.Attach(setup);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  StatBEItem& e = element();
  EXPECT_EQ(list.StopSubnodebyName("PAYROLL"), 0);
  EXPECT_EQ(list.StartSubnodebyName("PAYROLL"), 0);
  ASSERT_EQ(e.RestartPending, 1u);
  StartSettings broken = testing::SleepingSettings(0, 2, 1);
  broken.fileInformation = "/nonexistent/program";
  agent.start["PAYROLL"] = broken;
  const bool toldFirst = bench.Entry(a).TerminateRequest == 1;
  AvoAnchor* told = toldFirst ? a : b;
  AvoAnchor* other = toldFirst ? b : a;
  (toldFirst ? first : second).Kill();
  bench.End(told);
  EXPECT_EQ(e.RestartPending, 1u) << "the start failed: still owed";
  EXPECT_EQ(e.PendingProcesses, 0u);
  agent.start["PAYROLL"] = testing::SleepingSettings(0, 2, 1);
  (toldFirst ? second : first).Kill();
  bench.End(other);
  EXPECT_EQ(e.RestartPending, 0u);
  EXPECT_EQ(e.PendingProcesses, 1u);
}

TEST_F(ProcessControl, AServiceThatDetachesWhileItsProcessRunsStaysCountedAsPending) {
  agent.start["PAYROLL"] = testing::SleepingSettings(0, 3, 1);
  ServiceSetup setup;  // the test process itself: it goes on running
  setup.retaininterval = 600;
  AvoAnchor* anchor = bench.Attach(setup);
  StatBEItem& e = element();
  EXPECT_EQ(list.StopSubnodebyName("PAYROLL"), 0);
  bench.End(anchor);
  EXPECT_EQ(e.PendingProcesses, 1u);
  EXPECT_EQ(e.TerminatePending, 1u) << "it had been told to terminate";
  EXPECT_EQ(e.Terminating, 0u);
  // The test process itself is no process to kill at the end.
  e.DropProcess(static_cast<ILSProcess*>(e.processList.FirstObject()), 0);
}

TEST_F(ProcessControl, CostAndAvailabilityGoToTheDirectoryByNameOrQueue) {
  EXPECT_EQ(list.UpdateCostbyName("NOSUCH", 1, 0), 40);
  EXPECT_EQ(list.UpdateAvailabilitybyQueue("Q1", 2), 40);
  EXPECT_TRUE(agent.updates.empty());
  ASSERT_NE(bench.Attach(ServiceSetup{}), nullptr);
  EXPECT_EQ(list.UpdateCostbyName("PAYROLL", 4, 250), 0);
  EXPECT_EQ(list.UpdateCostbyQueue("Q1", 1, 0), 0);
  agent.directoryStatus = 102;
  EXPECT_EQ(list.UpdateAvailabilitybyName("PAYROLL", 2), 102);
  EXPECT_EQ(agent.updates, (std::vector<std::string>{"PAYROLL cost 1 4 250", "PAYROLL cost 1 1 0",
                                                     "PAYROLL availability 1 2"}));
}

TEST_F(ProcessControl, TraceCommandsNeedAClientWithAnAttachedService) {
  const TraceControl controls{2, 60, CurrentTime(), 10};
  EXPECT_EQ(list.EteTrace("NOSUCH", controls), 40);
  EXPECT_FALSE(logged(10040)) << "trace commands report no unknown name";
  list.AddSubnode("PAYROLL", kKindBusiness);
  EXPECT_EQ(list.InflightTrace("PAYROLL", controls), 53);
  EXPECT_TRUE(logged(10053));
  list.AddSubnode("TELLER", kKindClient);
  EXPECT_EQ(list.EteTrace("TELLER", controls), 52);
  ServiceSetup setup;
  setup.name = "TELLER";
  setup.kind = kKindClient;
  AvoAnchor* anchor = bench.Attach(setup);
  EXPECT_EQ(list.InflightTrace("TELLER", controls), 0);
  EXPECT_EQ(bench.Entry(anchor).InflightControl, 2u);
  EXPECT_EQ(bench.Entry(anchor).InflightNumber, 10u);
  EXPECT_EQ(list.EteTrace("TELLER", controls), 0);
  EXPECT_EQ(bench.Entry(anchor).EteControl, 2u);
}

}  // namespace
}  // namespace hoz
