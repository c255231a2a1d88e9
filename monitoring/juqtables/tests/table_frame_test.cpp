// The table classes over their row layouts: columns, the threshold test,
// row insertion and the trace dump, on objects fed with rows built here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "agentfw/test_driver.h"
#include "juqtables/allocation.h"
#include "juqtables/report_tables.h"
#include "juqtables/table_manager_of.h"
#include "saq/ras1.h"
#include "table_rows.h"
#include "trace_lines.h"

namespace {

using juqtables_test::RowBuilder;
using juqtables_test::TraceLines;

// The rows the next sample of a fed table hands to AddData in one batch.
std::string feedRows;
// Kept apart from the bytes so that a test can claim a zero or negative number of rows.
int feedCount = 0;

// Puts a prepared batch in place of real sampling while the base class does the rest. InsertRow
// counts a call before passing it on, so refused rows are counted too, and lastStatus keeps the
// result that the void TakeSample cannot return.
template <class Base>
class FedTable : public Base {
 public:
  FedTable(RequestDetail* detail, ContextInfo* context, TableManager* manager)
      : Base(detail, context, manager) {}
  void TakeSample() override { lastStatus = this->AddData(feedRows.data(), feedCount); }
  uint32_t InsertRow(const char* row) override {
    ++insertCalls;
    return Base::InsertRow(row);
  }
  uint32_t lastStatus = 0;
  int insertCalls = 0;
};

using FedAlerts = FedTable<juq_alerts_base>;

// The rows are joined without separators, so each must have exactly the table's row size for
// AddData to find the next one. A test that wants another count must set feedCount after this
// call.
void feed(const std::vector<std::string>& rows) {
  feedRows.clear();
  for (const std::string& row : rows) feedRows += row;
  feedCount = static_cast<int>(rows.size());
}

// Only the node and the severity vary, which lets a test tell which rows of a batch came through.
std::string alertRow(const std::string& node, int32_t severity) {
  return RowBuilder(juq_alerts_layout)
      .text("originnode", "ORIGIN1")
      .text("node", node)
      .text("name", "Billing")
      .number("entrysev", severity)
      .text("message", "disk full")
      .text("inittime", "1261229104512345")
      .row();
}

// The expected shape of one table. Text and integer columns together make up all its columns, as
// with 7 + 2 = 9 for ALERTS.
struct LayoutCase {
  const juqtables::TableLayout& layout;
  const char* table;
  uint32_t rowSize;
  size_t columns;
  size_t texts;
  size_t integers;
};

TEST(JuqTableLayouts, EveryTableHasItsRowSizeAndColumns) {
  const LayoutCase cases[] = {
      {juq_etestatus_layout, "ETESTATUS", 292, 8, 4, 4},
      {juq_etecomps_layout, "ETECOMPS", 900, 15, 11, 4},
      {juq_etecompd_layout, "ETECOMPD", 2404, 30, 22, 8},
      {juq_svrstatus_layout, "SVRSTATUS", 1400, 20, 11, 9},
      {juq_alerts_layout, "ALERTS", 396, 9, 7, 2},
      {juq_inflight_layout, "INFLIGHT", 2936, 35, 26, 9},
      {juq_instances_layout, "INSTANCES", 920, 23, 10, 13},
      {juq_apmsgsz_layout, "APMSGSZ", 1140, 47, 12, 35},
      {juq_msgsize_layout, "MSGSIZE", 1140, 47, 12, 35},
      {juq_msgrate_layout, "MSGRATE", 1048, 24, 12, 12},
      {juq_svctime_layout, "SVCTIME", 1056, 26, 12, 14},
      {juq_tfccnts_layout, "TFCCNTS", 1040, 22, 12, 10},
      {juq_info_layout, "INFO", 574, 3, 3, 0},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.table);
    EXPECT_STREQ(c.layout.table, c.table);
    std::string className = std::string("juq_") + c.table + "_base";
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, and char may be signed.
    for (char& ch : className) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(className, c.layout.className);
    EXPECT_EQ(c.layout.rowSize, c.rowSize);
    EXPECT_EQ(c.layout.columns.size(), c.columns);
    EXPECT_EQ(juqtables::countOfType(c.layout.columns, AVO_COLUMN_TEXT), c.texts);
    EXPECT_EQ(juqtables::countOfType(c.layout.columns, AVO_COLUMN_INTEGER), c.integers);
    // The columns must follow one another without gaps and fill the row. In ALERTS the last one
    // starts at 380 and is 16 wide, which ends at the row size of 396.
    EXPECT_TRUE(juqtables::isContiguous(c.layout.columns, c.rowSize));
    for (const juqtables::Column& column : c.layout.columns) {
      std::string upper = column.name;
      for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      // The upper-case name is stored beside the normal one, and the threshold test looks columns
      // up by it, so the two must not drift apart.
      EXPECT_EQ(upper, column.upper);
    }
  }
}

TEST(JuqTableLayouts, ObjectsTakeTheirLayout) {
  // Column and size questions need only the layout, so the object can do without a request, a
  // context or a manager.
  FedTable<juq_etecompd_base> detail(nullptr, nullptr, nullptr);
  EXPECT_EQ(detail.RowSize(), 2404u);
  EXPECT_EQ(detail.NumColumns(), 30u);
  EXPECT_EQ(detail.AllocationDefault(), 10u);
  FedTable<juq_info_base> info(nullptr, nullptr, nullptr);
  EXPECT_EQ(info.NumColumns(), 3u);
  EXPECT_EQ(info.RowSize(), 574u);
}

TEST(JuqColumnInfo, GivesTheColumnOrLeavesTheDescriptorAlone) {
  FedAlerts alerts(nullptr, nullptr, nullptr);
  ColumnInfo info;
  // Indexes start at 0, so 8 is the last of the nine columns.
  ASSERT_EQ(alerts.GetColumnInfo(&info, 8), 0u);
  EXPECT_STREQ(info.name, "inittime");
  EXPECT_EQ(info.offset, 380);
  EXPECT_EQ(info.width, 16);
  EXPECT_EQ(info.type, AVO_COLUMN_TEXT);

  // The first index past the end, a negative one and one far outside.
  for (int index : {9, -1, 1000}) {
    ColumnInfo untouched;
    // Every field gets a recognisable value first, so that a partial write before the index is
    // refused would show.
    untouched.name = "before";
    untouched.offset = 7;
    untouched.width = 8;
    untouched.type = 5;
    EXPECT_EQ(alerts.GetColumnInfo(&untouched, index), juqtables::kColumnIndexInvalid) << index;
    EXPECT_STREQ(untouched.name, "before");
    EXPECT_EQ(untouched.offset, 7);
    EXPECT_EQ(untouched.width, 8);
    EXPECT_EQ(untouched.type, 5);
  }

  FedTable<juq_info_base> infoTable(nullptr, nullptr, nullptr);
  ColumnInfo response;
  ASSERT_EQ(infoTable.GetColumnInfo(&response, 2), 0u);
  EXPECT_STREQ(response.name, "response");
  // The last column ends at 319 + 255 = 574, which is the row size of this table.
  EXPECT_EQ(response.offset, 319);
  EXPECT_EQ(response.width, 255);
  EXPECT_EQ(response.type, AVO_COLUMN_TEXT);
  EXPECT_EQ(infoTable.GetColumnInfo(&response, 3), juqtables::kColumnIndexInvalid);
}

// Counts are unsigned words: the descriptor says so, and the threshold
// test compares them so; a difference of two times stays signed.
TEST(JuqColumnInfo, CountsAreUnsignedAndDifferencesSigned) {
  struct Case {
    std::span<const juqtables::Column> columns;
    const char* name;
    uint16_t flags;
  };
  const Case cases[] = {
      {juq_tfccnts_columns, "reqcount", AVO_COLUMN_UNSIGNED},
      {juq_msgsize_columns, "avgreqmsiz", AVO_COLUMN_UNSIGNED},
      {juq_inflight_columns, "bytesent", AVO_COLUMN_UNSIGNED},
      {juq_etecomps_columns, "netwtime", 0},
      {juq_etecompd_columns, "transport", 0},
      {juq_alerts_columns, "node", 0},
  };
  for (const Case& c : cases) {
    const auto found = std::find_if(
        c.columns.begin(), c.columns.end(),
        [&](const juqtables::Column& k) { return k.name == std::string_view(c.name); });
    // This must stop the test, since the end position may not be dereferenced by the next check.
    ASSERT_NE(found, c.columns.end()) << c.name;
    EXPECT_EQ(found->flags, c.flags) << c.name;
  }
  FedTable<juq_tfccnts_base> counts(nullptr, nullptr, nullptr);
  ColumnInfo info;
  ASSERT_EQ(counts.GetColumnInfo(&info, 9), 0u);
  EXPECT_STREQ(info.name, "reqcount");
  EXPECT_EQ(info.flags, AVO_COLUMN_UNSIGNED);

  // 3000000000 is too large for a signed word. The cast turns it into -1294967296 but keeps the
  // same 32 bits, which the column then reads as unsigned.
  const std::string row =
      RowBuilder(juq_tfccnts_layout).number("reqcount", static_cast<int32_t>(3000000000u)).row();
  // The threshold test takes a number as raw bytes in the machine's own order, so the value is
  // copied and not printed as text.
  const auto word = [](uint32_t value) {
    std::string bytes(4, '\0');
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
  };
  std::string big = word(2147483648u);
  // Read as unsigned words this is 3000000000 against 2147483648, so greater holds and less does
  // not.
  EXPECT_NE(counts.IsColumnException(row.data(), "REQCOUNT", AVO_OPER_GT, big.data()), 0);
  EXPECT_EQ(counts.IsColumnException(row.data(), "REQCOUNT", AVO_OPER_LT, big.data()), 0);
}

TEST(JuqColumnException, TestsTheUpperCaseNamesOnly) {
  FedAlerts alerts(nullptr, nullptr, nullptr);
  const std::string row = alertRow("node7", 3);
  // The text is padded with blanks like the column itself, and 256 bytes are enough for even the
  // 255 wide columns of JUQ.INFO.
  std::string name(256, ' ');
  name.replace(0, 7, "Billing");
  EXPECT_NE(alerts.IsColumnException(row.data(), "NAME", AVO_OPER_EQ, name.data()), 0);
  // A name that is not found gives 0, the same answer as a condition that does not hold, so the
  // caller cannot tell them apart.
  EXPECT_EQ(alerts.IsColumnException(row.data(), "name", AVO_OPER_EQ, name.data()), 0);
  EXPECT_EQ(alerts.IsColumnException(row.data(), "NOPE", AVO_OPER_EQ, name.data()), 0);
  int32_t three = 3;
  EXPECT_NE(alerts.IsColumnException(row.data(), "ENTRYSEV", AVO_OPER_EQ,
                                     reinterpret_cast<char*>(&three)),
            0);
  int32_t two = 2;
  // The row's severity is 3, and 3 is not at most 2.
  EXPECT_EQ(
      alerts.IsColumnException(row.data(), "ENTRYSEV", AVO_OPER_LE, reinterpret_cast<char*>(&two)),
      0);

  FedTable<juq_info_base> info(nullptr, nullptr, nullptr);
  const std::string infoRow = RowBuilder(juq_info_layout)
                                  .text("originnode", "host1")
                                  .text("request", "BusinessFlow")
                                  .text("response", "Billing")
                                  .row();
  for (const char* column : {"ORIGINNODE", "REQUEST", "RESPONSE"}) {
    std::string any(256, ' ');
    // Each column holds some text and so differs from all blanks. A result of 0 would mean that
    // the name was not found.
    EXPECT_NE(info.IsColumnException(infoRow.data(), column, AVO_OPER_NE, any.data()), 0) << column;
  }
  std::string any(256, ' ');
  // NAME belongs to JUQ.ALERTS and not to this table, so even the not-equal test gives 0.
  EXPECT_EQ(info.IsColumnException(infoRow.data(), "NAME", AVO_OPER_NE, any.data()), 0);
}

// A fed JUQ.ALERTS table registered with the framework, for requests.
class JuqFedAlerts : public ::testing::Test {
 protected:
  void SetUp() override {
    agentfw::resetFramework();
    // Static, so that one manager serves all tests of the fixture. The framework refuses a second
    // registration of the same manager, which is why the reset has to come first.
    static auto* manager = new juqtables::ManagerOf<FedAlerts>("JUQ", "ALERTS");
    ASSERT_EQ(TableManager::RegisterWithManager(manager), 0u);
  }
  void TearDown() override { agentfw::resetFramework(); }

  std::unique_ptr<agentfw::TestRequest> open(uint32_t rowLimit,
                                             std::vector<agentfw::FilterSpec> filters = {}) {
    agentfw::RequestSpec spec;
    spec.table = "JUQ.ALERTS";
    spec.rowLimit = rowLimit;
    spec.filters = std::move(filters);
    return agentfw::TestRequest::open(spec);
  }
  static FedAlerts& table(agentfw::TestRequest& request) {
    return dynamic_cast<FedAlerts&>(request.table());
  }
};

TEST_F(JuqFedAlerts, AddDataWithNoRowsInsertsNothing) {
  auto request = open(100);
  ASSERT_TRUE(request);
  for (int count : {0, -1, -100}) {
    feed({});
    // Set after feed, which has just put the count to 0. The same request is used for all three
    // values, so the insert counter must stay at 0 throughout.
    feedCount = count;
    ASSERT_TRUE(request->sample());
    EXPECT_EQ(table(*request).lastStatus, 0u) << count;
    EXPECT_EQ(table(*request).insertCalls, 0) << count;
    EXPECT_TRUE(request->rows().empty());
  }
}

TEST_F(JuqFedAlerts, AddDataStopsAtTheFirstRefusedRow) {
  auto request = open(1);
  ASSERT_TRUE(request);
  feed({alertRow("n1", 1), alertRow("n2", 2), alertRow("n3", 3)});
  ASSERT_TRUE(request->sample());
  EXPECT_EQ(table(*request).lastStatus, AVO_ROW_LIMIT_REACHED);
  // With a limit of one, n1 is stored, n2 is tried and refused, and n3 is never tried: two calls
  // for one stored row.
  EXPECT_EQ(table(*request).insertCalls, 2);
  const auto rows = request->rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], alertRow("n1", 1));
}

TEST_F(JuqFedAlerts, AddDataCopiesTheWantedRowsAndTracesThem) {
  TraceLines trace("juqtables=0x01");
  agentfw::FilterSpec node;
  node.column = "NODE";
  node.text = "a";
  auto request = open(100, {node});
  ASSERT_TRUE(request);
  feed({alertRow("a", 1), alertRow("b", 2), alertRow("a", 3)});
  ASSERT_TRUE(request->sample());
  // Overwriting the feed would spoil the checks below if the table had kept pointers into it.
  feedRows.assign(feedRows.size(), 'X');  // the rows were copied
  EXPECT_EQ(table(*request).lastStatus, 0u);
  const auto rows = request->rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(juqtables_test::numberAt(juq_alerts_layout, rows[0].data(), "entrysev"), 1);
  EXPECT_EQ(juqtables_test::numberAt(juq_alerts_layout, rows[1].data(), "entrysev"), 3);
  EXPECT_EQ(trace.containing("Passing row").size(), 2u);
  EXPECT_EQ(trace.containing("Passing row 0 to InsertRow().").size(), 1u);
  // The number in the trace is the position in the batch and not among the stored rows: the third
  // row is called 2 although it is stored second.
  EXPECT_EQ(trace.containing("Passing row 2 to InsertRow().").size(), 1u);
}

TEST_F(JuqFedAlerts, AddDataWithEveryRowRejectedGivesZero) {
  agentfw::FilterSpec node;
  node.column = "NODE";
  node.text = "elsewhere";
  auto request = open(100, {node});
  ASSERT_TRUE(request);
  feed({alertRow("a", 1), alertRow("b", 2)});
  ASSERT_TRUE(request->sample());
  // Filtering out every row is a normal outcome and not an error. The insert counter shows that
  // rejected rows never reach InsertRow.
  EXPECT_EQ(table(*request).lastStatus, 0u);
  EXPECT_EQ(table(*request).insertCalls, 0);
  EXPECT_EQ(table(*request).FilterRow(alertRow("a", 1).data()), 0u);
}

TEST_F(JuqFedAlerts, AccessorsReadTheRowsInPlace) {
  auto request = open(100);
  ASSERT_TRUE(request);
  feed({alertRow("a", 1), alertRow("b", 4)});
  ASSERT_TRUE(request->sample());
  FedAlerts& alerts = table(*request);
  EXPECT_EQ(alerts.IsValidRow(1), 1);
  // Two rows were stored, so 1 is the last valid index and 2 is already outside.
  EXPECT_EQ(alerts.IsValidRow(2), 0);
  EXPECT_EQ(alerts.IsValidRow(-1), 0);
  // The accessor returns an address inside the stored row, at the column's offset of 380, and not
  // a copy.
  EXPECT_EQ(alerts.get_inittime(0), alerts.Data(0) + 380);
  EXPECT_EQ(std::string(alerts.get_inittime(0), 16), "1261229104512345");
  EXPECT_EQ(alerts.get_entrysev(1), 4);
  // Text is padded with blanks and has no terminating zero, so the length must be given whenever a
  // string is made from it.
  EXPECT_EQ(std::string(alerts.get_node(1), 2), "b ");
}

TEST_F(JuqFedAlerts, PrintSelfWritesOnlyWithBit0x10) {
  auto request = open(100);
  ASSERT_TRUE(request);
  feed({alertRow("a", 2)});
  ASSERT_TRUE(request->sample());
  {
    // 0xEF has every bit of the low byte set except 0x10, so no other bit there may switch the
    // dump on.
    TraceLines trace("juqtables=0xEF");
    table(*request).PrintSelf();
    EXPECT_EQ(trace.count(), 0u);
  }
  TraceLines trace("juqtables=0x10");
  table(*request).PrintSelf();
  EXPECT_EQ(trace.containing("juq_alerts_base @").size(), 1u);
  EXPECT_EQ(trace.containing("::appl=JUQ,table=ALERTS,interval=0,samptype=0").size(), 1u);
  // One row is in use, while room for ten was allocated.
  EXPECT_EQ(trace.containing("count=1, allocated=10, allocSize=10").size(), 1u);
  // The whole column is written with its padding: 7 characters and 57 blanks make 64.
  EXPECT_EQ(trace.containing("\t\toriginnode=\"ORIGIN1" + std::string(57, ' ') + "\"").size(), 1u);
  EXPECT_EQ(trace.containing("\t\tentrysev=2").size(), 1u);
  EXPECT_EQ(trace.containing("\t\tinittime=\"1261229104512345\"").size(), 1u);
}

TEST(JuqRegister, AnAllocationFailureRegistersNothing) {
  agentfw::resetFramework();
  // A local pointer and not a static one, so that the test can see whether registerManager has
  // filled it in.
  juqtables::ManagerOf<FedAlerts>* manager = nullptr;
  juqtables::failAllocationsAfter(0);
  EXPECT_EQ(juqtables::registerManager(manager, "ALERTS"), juqtables::kRegisterNoMemory);
  juqtables::failAllocationsAfter(-1);
  // The pointer must stay null after the failure, so that the next call tries the allocation
  // again.
  EXPECT_EQ(manager, nullptr);
  EXPECT_TRUE(agentfw::tableNames().empty());

  EXPECT_EQ(juqtables::registerManager(manager, "ALERTS"), 0u);
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(agentfw::tableNames(), std::vector<std::string>{"JUQ.ALERTS"});
  agentfw::resetFramework();
  // Deleted only after the reset, while the framework no longer has the table registered.
  delete manager;
}

}  // namespace
