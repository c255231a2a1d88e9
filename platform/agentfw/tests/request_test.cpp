/*
 * Opens requests on test tables and checks what the framework's table base class does with
 * properties, subnodes, filters, stored rows and thresholds. A request carries its spec into a new
 * table object; sample() runs that table's TakeSample, which asks the filters about each source
 * row and inserts the rows that pass. Registrations are shared by the whole process, so the
 * fixture resets and registers around each test. Rows and the throw flag are kept by table name
 * outside the framework and outlive a reset.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "agentfw/avo.h"
#include "agentfw/table_manager.h"
#include "agentfw/test_driver.h"
#include "test_tables.h"

namespace {

using namespace agentfw_test;
using agentfw::FilterSpec;
using agentfw::RequestSpec;
using agentfw::TestRequest;

class RequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset has to come first: a table that is still registered is refused as a duplicate.
    agentfw::resetFramework();
    registerTestTables();
  }
  void TearDown() override {
    // The throw flag is not framework state, so the reset below leaves it alone. Clearing it here
    // keeps a test that stopped early at an ASSERT from making later ALERTS samples throw.
    setSampleThrows("TST.ALERTS", false);
    agentfw::resetFramework();
  }
};

TEST_F(RequestTest, FilterRecordKeepsItsLayout) {
  // A member added, widened or moved ahead of these fields shifts the offsets and fails here.
  EXPECT_EQ(offsetof(FLT1_FILTERINFO, oper), 4u);
  EXPECT_EQ(sizeof(FLT1_FILTERINFO::oper), 2u);
  EXPECT_EQ(offsetof(FLT1_FILTERINFO, value), 24u);
}

TEST_F(RequestTest, RequestTellsItsPropertiesSubnodesAndFilters) {
  RequestSpec spec = requestOn("TST.ALERTS");
  spec.situation = "UADVISOR_X";
  spec.interval = 60;
  spec.destination = "NODE9";
  spec.subnodes = {"First", "Second"};
  // The name goes in as lower case and is expected back as ORIGINNODE, the form the tables compare
  // with.
  spec.filters.push_back(textFilter("originnode", "host1"));
  spec.filters.push_back(numberFilter("LEVEL", 2, AVO_OPER_GE));
  auto request = TestRequest::open(spec);
  ASSERT_NE(request, nullptr);
  tavo& table = request->table();
  EXPECT_STREQ(table.ApplicationName(), "TST");
  EXPECT_STREQ(table.TableName(), "ALERTS");
  EXPECT_STREQ(table.SituationName(), "UADVISOR_X");
  EXPECT_EQ(table.Interval(), 60u);
  EXPECT_STREQ(table.DestinationNode(), "NODE9");
  EXPECT_STREQ(table.GetSubnode(), "First");
  EXPECT_STREQ(table.GetSubnode(), "Second");
  // Each call hands out the next subnode and an empty string marks the end. The position stays
  // there until ResetGetSubnode.
  EXPECT_STREQ(table.GetSubnode(), "");
  table.ResetGetSubnode();
  EXPECT_STREQ(table.GetSubnode(), "First");

  FLT1_FILTERINFO* filter = nullptr;
  ASSERT_EQ(table.GetFilterInfo(&filter), 0);
  EXPECT_STREQ(filter->column, "ORIGINNODE");
  EXPECT_EQ(filter->oper, AVO_OPER_EQ);
  char text[140];
  EXPECT_STREQ(AVO_CopyUnpad(text, filter->value, 132), "host1");
  ASSERT_EQ(table.GetFilterInfo(&filter), 0);
  EXPECT_STREQ(filter->column, "LEVEL");
  int32_t level = 0;
  // A number filter holds its value as four raw bytes, not as digits. Copying them out avoids an
  // unaligned read.
  std::memcpy(&level, filter->value, sizeof level);
  EXPECT_EQ(level, 2);
  // A nonzero return means that no filter is left; ResetFilterIndex starts the walk again.
  EXPECT_NE(table.GetFilterInfo(&filter), 0);
  table.ResetFilterIndex();
  ASSERT_EQ(table.GetFilterInfo(&filter), 0);
  EXPECT_STREQ(filter->column, "ORIGINNODE");

  ColumnInfo info;
  ASSERT_EQ(table.GetColumnInfoByName("LEVEL", &info), 0);
  EXPECT_STREQ(info.name, "level");
  // The two text columns before it take 32 + 24 bytes, so level starts at 56.
  EXPECT_EQ(info.offset, 56);
  EXPECT_NE(table.GetColumnInfoByName("nope", &info), 0);
}

TEST_F(RequestTest, SampleInsertsTheRowsTheFiltersWant) {
  // The filters are joined by "and": row a fails on level 1, row b on host2, and only row c passes
  // both.
  setRows("TST.ALERTS", {alertsRow("host1", "a", 1, 10), alertsRow("host2", "b", 2, 20),
                         alertsRow("host1", "c", 2, 30)});
  RequestSpec spec = requestOn("TST.ALERTS");
  spec.filters.push_back(textFilter("ORIGINNODE", "host1"));
  spec.filters.push_back(numberFilter("LEVEL", 2));
  auto request = TestRequest::open(spec);
  ASSERT_NE(request, nullptr);
  ASSERT_TRUE(request->sample());
  const auto rows = request->rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], alertsRow("host1", "c", 2, 30));
  // Each sample starts empty.
  ASSERT_TRUE(request->sample());
  EXPECT_EQ(request->rows().size(), 1u);
}

// Records the order in which the filters are asked.
std::vector<std::string> asked;

// Has no columns and only answers the filter question: it notes the column and accepts when the
// value starts with 'y'. So "yes" passes and "no" refuses.
class OrderTable : public tavo {
 public:
  using tavo::tavo;
  void TakeSample() override {}
  uint32_t NumColumns() override { return 0; }
  uint32_t GetColumnInfo(ColumnInfo*, int) override { return 1; }
  int IsColumnException(const char*, const char* column, _IntfOper, char* value) override {
    asked.push_back(column);
    return value[0] == 'y';
  }
};

class OrderManager : public TableManager {
 public:
  OrderManager() : TableManager("TST", "ORDER") {}
  tavo* CreateTable(RequestDetail* detail, ContextInfo* context) override {
    // The request takes over the new table; closing the request deletes it.
    return new OrderTable(detail, context, this);
  }
};

TEST_F(RequestTest, FiltersAreAppliedInOrderUntilOneRefuses) {
  // The framework calls the manager after registration, and TearDown runs when the test body's
  // locals are gone, so the manager must be static.
  static OrderManager manager;
  ASSERT_EQ(TableManager::RegisterWithManager(&manager), 0);
  EXPECT_EQ(TableManager::RegisterWithManager(&manager), AVO_TABLE_DUPLICATE);
  RequestSpec spec = requestOn("TST.ORDER");
  for (const char* column : {"C1", "C2", "C3", "C4"})
    spec.filters.push_back(textFilter(column, std::string(column) == "C3" ? "no" : "yes"));
  auto request = TestRequest::open(spec);
  ASSERT_NE(request, nullptr);
  asked.clear();
  EXPECT_EQ(request->table().CheckForException("row"), 0u);
  // C4 is absent because the "no" of C3 ends the walk and already makes the result 0.
  EXPECT_EQ(asked, (std::vector<std::string>{"C1", "C2", "C3"}));
}

std::unique_ptr<TestRequest> alertsWithRowLimit(uint32_t limit) {
  RequestSpec spec = requestOn("TST.ALERTS");
  spec.rowLimit = limit;
  return TestRequest::open(spec);
}

TEST_F(RequestTest, InsertRowCopiesAndKeepsItsLimit) {
  auto request = alertsWithRowLimit(12);
  ASSERT_NE(request, nullptr);
  tavo& table = request->table();
  std::string row = alertsRow("host1", "first", 1, 1);
  ASSERT_EQ(table.InsertRow(row.data()), 0u);
  // Overwriting the caller's buffer after the insert shows that the table holds its own copy.
  row.replace(0, 5, "XXXXX");
  EXPECT_EQ(std::string(table.Data(0), kAlertsRowSize), alertsRow("host1", "first", 1, 1));
  // Row 0 is already in, so i from 1 to 11 fills the table to 12. ALERTS grows in steps of 10; a
  // second full step would give 20, but the allocation stops at the limit of 12.
  for (int i = 1; i < 12; ++i) ASSERT_EQ(table.InsertRow(row.data()), 0u) << i;
  EXPECT_EQ(table.NumDataItems(), 12u);
  EXPECT_EQ(table.NumRowsAllocated(), 12u);
  EXPECT_EQ(table.InsertRow(row.data()), AVO_ROW_LIMIT_REACHED);
  // Valid indexes are 0 to 11, so both neighbours of that range give null.
  EXPECT_EQ(table.Data(12), nullptr);
  EXPECT_EQ(table.Data(-1), nullptr);
  EXPECT_EQ(table.InsertRow(nullptr), AVO_ROW_NO_LAYOUT);
}

TEST_F(RequestTest, AHugeAllocationStepStopsAtTheRowLimit) {
  auto request = alertsWithRowLimit(3);
  ASSERT_NE(request, nullptr);
  tavo& table = request->table();
  // The step fits in 32 bits, but 4000000000 rows of 64 bytes are 256000000000 bytes, which do
  // not. It has to be cut to the limit of 3.
  table.SetAllocationDefault(4000000000u);
  const std::string row = alertsRow("h", "n", 1, 1);
  ASSERT_EQ(table.InsertRow(row.data()), 0u);
  EXPECT_EQ(table.NumRowsAllocated(), 3u);
}

TEST_F(RequestTest, ASampleThatThrowsFailsAndTheNextWorks) {
  setRows("TST.ALERTS", {alertsRow("host1", "a", 1, 1)});
  auto request = TestRequest::open(requestOn("TST.ALERTS"));
  ASSERT_NE(request, nullptr);
  setSampleThrows("TST.ALERTS", true);
  EXPECT_FALSE(request->sample());
  // The test table throws after its insert loop, so the row inserted before the failure can still
  // be read.
  EXPECT_EQ(request->rows().size(), 1u);
  setSampleThrows("TST.ALERTS", false);
  EXPECT_TRUE(request->sample());
  EXPECT_EQ(request->rows().size(), 1u);
}

TEST_F(RequestTest, ClosingDeletesTheTableObject) {
  // Only the difference counts, so the test does not depend on the count being zero at the start.
  const int before = liveTables;
  auto request = TestRequest::open(requestOn("TST.SVRSTATUS"));
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(liveTables, before + 1);
  request.reset();
  EXPECT_EQ(liveTables, before);
  // Both an unknown table and a name without a dot give null instead of a request.
  EXPECT_EQ(TestRequest::open(requestOn("TST.NOPE")), nullptr);
  EXPECT_EQ(TestRequest::open(requestOn("NOPOINT")), nullptr);
}

TEST_F(RequestTest, ThresholdTests) {
  auto request = TestRequest::open(requestOn("TST.ALERTS"));
  ASSERT_NE(request, nullptr);
  tavo& table = request->table();
  // The field is padded with blanks to its width, so "abc" equals "abc" and five blanks. A longer
  // value counts only up to the width: "abcdefgh" equals "abcdefghij" at 8. The unknown operator
  // 99 gives 0 even though the texts match.
  struct TextCase {
    _IntfOper oper;
    const char* field;
    const char* value;
    int width;
    int expected;
  } texts[] = {
      {AVO_OPER_EQ, "abc     ", "abc", 8, 1}, {AVO_OPER_EQ, "abcd    ", "abc", 8, 0},
      {AVO_OPER_NE, "abc     ", "abd", 8, 1}, {AVO_OPER_LT, "abc     ", "abd", 8, 1},
      {AVO_OPER_GT, "abc     ", "abd", 8, 0}, {AVO_OPER_EQ, "abcdefgh", "abcdefghij", 8, 1},
      {99, "abc     ", "abc", 8, 0},
  };
  for (const TextCase& c : texts)
    EXPECT_EQ(table.IsException(c.oper, c.field, c.value, c.width), c.expected)
        << c.field << " " << c.value;
  // The -1 cases need a signed comparison: read as unsigned, -1 would be 4294967295 and greater
  // than 0.
  struct NumberCase {
    _IntfOper oper;
    int32_t number;
    int32_t value;
    int expected;
  } numbers[] = {
      {AVO_OPER_EQ, 5, 5, 1}, {AVO_OPER_NE, 5, 5, 0},  {AVO_OPER_GE, 5, 5, 1},
      {AVO_OPER_LE, 4, 5, 1}, {AVO_OPER_GT, -1, 0, 0}, {AVO_OPER_LT, -1, 0, 1},
  };
  for (const NumberCase& c : numbers) {
    char value[4];
    std::memcpy(value, &c.value, sizeof value);
    EXPECT_EQ(table.IsException(c.oper, c.number, value), c.expected) << c.number << " " << c.value;
  }
}

}  // namespace
