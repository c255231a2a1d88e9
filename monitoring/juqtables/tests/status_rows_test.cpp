// JUQ.SVRSTATUS rows as the model builds them, read back through the
// table's layout: the columns land where the table says, and the status
// follows the process counts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "hozbase/anchor_ref.h"
#include "hozbase/time_value.h"
#include "juqtables/report_tables.h"
#include "model_fixture.h"
#include "table_rows.h"

namespace juqtables_test {
namespace {

// Builds elements, and for one test a process, in the model, samples them through a request and
// reads the row's columns by name from the table's layout. Each test prepares the model first,
// since a row shows the state at the time of the sample. Fields of an element already in the model
// are changed under its lock. The filters in the spec narrow the rows to those a test looks at, as
// elements added earlier in the same test stay in the model.
class JuqStatusRows : public ModelFixture {
 protected:
  void SetUp() override {
    // Cleared before the base set-up runs, so that a value from the surrounding environment cannot
    // reach anything built there.
    unsetenv("PYLNODENAME");
    ModelFixture::SetUp();
  }
};

struct StatusCase {
  uint32_t active;
  int32_t minimum;
  int32_t maximum;
  int32_t status;
};

TEST_F(JuqStatusRows, TheStatusFollowsTheProcessCounts) {
  // With limits 2 to 5, counts of 0, 1, 2, 3, 5 and 6 give 0, 1, 2, 3, 4 and 5. Two of 2 to 3
  // gives 3, so standing at the minimum does not settle the status alone. With all three at 0 the
  // result is 0, although the count also equals the maximum.
  const StatusCase cases[] = {
      {2, 2, 3, 3}, {2, 2, 5, 2}, {0, 2, 5, 0}, {6, 2, 5, 5},
      {1, 2, 5, 1}, {3, 2, 5, 3}, {5, 2, 5, 4}, {0, 0, 0, 0},
  };
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.active) + " of " + std::to_string(c.minimum) + ".." +
                 std::to_string(c.maximum));
    // The name holds all three numbers and is unique to the case, so the BUSELMT filter finds one
    // row among the elements of earlier passes.
    const std::string name = "Server" + std::to_string(c.active) + "_" + std::to_string(c.minimum) +
                             "_" + std::to_string(c.maximum);
    // The limits are stored under the name before the element of that name is added.
    services_.limits[name] = {c.minimum, c.maximum};
    hoz::StatBEItem* element = addElement(name);
    ASSERT_NE(element, nullptr);
    element->Lock();
    element->ActiveServices = c.active;
    element->Unlock();

    agentfw::RequestSpec spec = requestOn("JUQ.SVRSTATUS");
    spec.filters = {textFilter("BUSELMT", name)};
    auto request = open(spec);
    ASSERT_TRUE(request);
    ASSERT_TRUE(request->sample());
    const auto rows = request->rows();
    ASSERT_EQ(rows.size(), 1u);
    const char* row = rows[0].data();
    EXPECT_EQ(numberAt(juq_svrstatus_layout, row, "status"), c.status);
    EXPECT_EQ(numberAt(juq_svrstatus_layout, row, "actprocs"), static_cast<int32_t>(c.active));
    EXPECT_EQ(numberAt(juq_svrstatus_layout, row, "minprocs"), c.minimum);
    EXPECT_EQ(numberAt(juq_svrstatus_layout, row, "maxprocs"), c.maximum);
    EXPECT_EQ(textAt(juq_svrstatus_layout, row, "originnode"), element->SubnodeName());
    EXPECT_EQ(textAt(juq_svrstatus_layout, row, "service"), "server.exe");
  }
}

TEST_F(JuqStatusRows, AServerWithoutProcessesShowsTheDefaults) {
  addElement("Lonely");
  auto request = open(requestOn("JUQ.SVRSTATUS"));
  ASSERT_TRUE(request);
  ASSERT_TRUE(request->sample());
  const auto rows = request->rows();
  ASSERT_EQ(rows.size(), 1u);
  const char* row = rows[0].data();
  EXPECT_EQ(textAt(juq_svrstatus_layout, row, "buselmt"), "Lonely");
  EXPECT_EQ(textAt(juq_svrstatus_layout, row, "node"), "NA");
  EXPECT_EQ(textAt(juq_svrstatus_layout, row, "subsystem"), "Unknown");
  for (const char* column : {"nethigh", "netlow", "subnet"})
    EXPECT_EQ(textAt(juq_svrstatus_layout, row, column), "Unknown") << column;
  // A number column has no text such as Unknown to fall back on; without a process it shows 99.
  EXPECT_EQ(numberAt(juq_svrstatus_layout, row, "transport"), 99);
  EXPECT_EQ(numberAt(juq_svrstatus_layout, row, "actprocs"), 0);
  EXPECT_EQ(numberAt(juq_svrstatus_layout, row, "status"), 0);
}

TEST_F(JuqStatusRows, ClientsGiveNoServerStatusAndFiltersApplyInAddData) {
  addElement("Teller", hoz::kKindClient);
  addElement("Billing");
  addElement("Shipping");
  agentfw::RequestSpec spec = requestOn("JUQ.SVRSTATUS");
  // A row must pass both filters. Billing and Shipping both have status 0, the second filter drops
  // Billing, and Teller gives no row as a client.
  spec.filters = {numberFilter("STATUS", 0), textFilter("BUSELMT", "Billing", AVO_OPER_NE)};
  auto request = open(spec);
  ASSERT_TRUE(request);
  ASSERT_TRUE(request->sample());
  const auto rows = request->rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(textAt(juq_svrstatus_layout, rows[0].data(), "buselmt"), "Shipping");
}

// One ended process of the element whose alert slots 1 and 3 count alerts.
TEST_F(JuqStatusRows, AnInstanceRowCarriesItsProcessesAlertLevel) {
  hoz::StatBEItem* billing = addElement("Billing");
  auto* ref = new hoz::AnchorRef;
  // Six bytes are the five characters and the terminating zero.
  std::memcpy(ref->service.NodeName, "node7", 6);
  ref->service.ElementType = hoz::kElementBusiness;
  ref->retaininterval = 600;
  // Ending at the present moment keeps the process well within its retain interval of 600 when the
  // sample runs.
  ref->EndTime = hoz::CurrentTime();
  ref->alertList.counts[1] = 2;
  ref->alertList.counts[3] = 1;
  hoz::GenericItem alert;
  // The item on the alert list goes with the alertavail value of 1 below; the counts are set
  // separately.
  alert.AddToList(&ref->alertList.alerts, 0, ref);
  billing->Lock();
  ref->elementItem.AddToList(&billing->anchorList, 0, ref);
  billing->Unlock();

  auto request = open(requestOn("JUQ.INSTANCES"));
  ASSERT_TRUE(request);
  ASSERT_TRUE(request->sample());
  const auto rows = request->rows();
  ASSERT_EQ(rows.size(), 1u);
  const char* row = rows[0].data();
  EXPECT_EQ(textAt(juq_instances_layout, row, "name"), "Billing");
  EXPECT_EQ(textAt(juq_instances_layout, row, "node"), "node7");
  EXPECT_EQ(numberAt(juq_instances_layout, row, "alertavail"), 1);
  // The highest slot with a count is 3 and the row shows 4, one more. The number of alerts, 2 + 1
  // = 3, is not what is shown.
  EXPECT_EQ(numberAt(juq_instances_layout, row, "alertlevel"), 4);
  EXPECT_EQ(numberAt(juq_instances_layout, row, "objtype"), 2);
  EXPECT_EQ(numberAt(juq_instances_layout, row, "etetrace"), 0);
  EXPECT_EQ(numberAt(juq_instances_layout, row, "transport"), 99);
  EXPECT_EQ(textAt(juq_instances_layout, row, "termtime").size(), 16u);
  EXPECT_EQ(textAt(juq_instances_layout, row, "busflow"), "");
  // The item is a local variable, so it must leave the process's list before it goes out of scope.
  alert.RemoveFromList();
}

}  // namespace
}  // namespace juqtables_test
