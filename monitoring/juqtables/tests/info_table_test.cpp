// JUQ.INFO through the framework's requests: the business-flow question
// and its rows.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "agentfw/avo.h"
#include "agentfw/test_driver.h"
#include "hozbase/text_fields.h"
#include "juqtables/info_agent.h"
#include "juqtables/report_agent.h"
#include "table_rows.h"

namespace {

using juqtables_test::textAt;

// The agent's flow names, walked in ascending byte order as its name tree
// walks them.
class FlowNames : public juqtables::ReportAgent {
 public:
  explicit FlowNames(std::set<std::string> names) : names_(std::move(names)) {}
  void ListBFNames(juqtables::TableFrame& table, char* row) override {
    for (const std::string& name : names_) {
      // One row buffer serves all names. Padding to the full 255 bytes wipes what a longer name
      // before it left behind.
      hoz::CopyBlankPadded(row + 319, name.c_str(), 255, name.size());
      table.AddData(row, 1);
    }
  }

 private:
  std::set<std::string> names_;
};

// Drives the table inside the test process through TestRequest, with no endpoint or agent thread.
class JuqInfoTable : public ::testing::Test {
 protected:
  void SetUp() override {
    agentfw::resetFramework();
    AVO_SetHostname("host1");
    juqtables::SetReportAgent(&flows_);
    ASSERT_EQ(juq_info_register(), 0u);
  }
  void TearDown() override {
    // The bound pointer refers to a member of this fixture, so it is cleared before the fixture is
    // destroyed.
    juqtables::SetReportAgent(nullptr);
    agentfw::resetFramework();
  }

  static agentfw::FilterSpec request(const std::string& text, _IntfOper oper) {
    agentfw::FilterSpec filter;
    filter.column = "REQUEST";
    filter.text = text;
    filter.oper = oper;
    return filter;
  }
  // A request that does not open is recorded as a failure here, so a test that expects no rows
  // cannot pass by accident.
  std::vector<std::string> sample(std::vector<agentfw::FilterSpec> filters) {
    agentfw::RequestSpec spec;
    spec.table = "JUQ.INFO";
    spec.filters = std::move(filters);
    auto open = agentfw::TestRequest::open(spec);
    if (!open) {
      ADD_FAILURE() << "JUQ.INFO did not open";
      return {};
    }
    EXPECT_TRUE(open->sample());
    return open->rows();
  }
  std::string column(const std::string& row, const char* name) {
    return textAt(juq_info_layout, row.data(), name);
  }

  // Byte order puts capitals first: B is 66, S is 83 and b is 98, which gives Billing, Shipping,
  // billing.
  FlowNames flows_{{"Shipping", "billing", "Billing"}};
};

// The comparison ignores case, but the request column must repeat the question exactly as asked.
TEST_F(JuqInfoTable, TheBusinessFlowQuestionListsEveryFlowInOrder) {
  for (const char* question : {"businessflow", "BusinessFlow", "BUSINESSFLOW"}) {
    SCOPED_TRACE(question);
    const auto rows = sample({request(question, juqtables::kOperRequest)});
    ASSERT_EQ(rows.size(), 3u);
    const std::vector<std::string> expected{"Billing", "Shipping", "billing"};
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].size(), 574u);
      EXPECT_EQ(column(rows[i], "originnode"), "host1");
      EXPECT_EQ(column(rows[i], "request"), question);
      EXPECT_EQ(column(rows[i], "response"), expected[i]);
    }
  }
}

// Three ways to miss: the right text under the wrong operator, an unknown text under the right
// one, and no filter at all.
TEST_F(JuqInfoTable, OtherQuestionsAndOperatorsGiveNoRows) {
  EXPECT_TRUE(sample({request("businessflow", AVO_OPER_EQ)}).empty());
  EXPECT_TRUE(sample({request("locations", juqtables::kOperRequest)}).empty());
  EXPECT_TRUE(sample({}).empty());
}

// The table's own code looks at REQUEST filters alone and offers all three flows; the framework
// drops the other two. Billing goes as well, so this comparison respects case.
TEST_F(JuqInfoTable, AFilterOnTheResponseTakesEffect) {
  agentfw::FilterSpec response;
  response.column = "RESPONSE";
  response.text = "billing";
  const auto rows = sample({request("BusinessFlow", juqtables::kOperRequest), response});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(column(rows[0], "response"), "billing");
}

// The origin is 70 characters for a 64-byte column and must be cut; the question fills its 255
// bytes exactly.
TEST_F(JuqInfoTable, LongTextsFillTheirColumnsWithoutTerminator) {
  const std::string origin(70, 'o');
  AVO_SetHostname(origin.c_str());
  const std::string question(255, 'q');
  agentfw::RequestSpec spec;
  spec.table = "JUQ.INFO";
  spec.filters = {request(question, juqtables::kOperRequest)};
  auto open = agentfw::TestRequest::open(spec);
  ASSERT_TRUE(open);
  auto& info = dynamic_cast<juq_info_agent&>(open->table());
  // The text is there before any sampling, because the constructor reads the filters.
  ASSERT_NE(info.RequestText(), nullptr);
  EXPECT_EQ(std::string(info.RequestText()), question);

  // Not the business-flow question, so answer it by hand.
  info.ReturnBusinessFlowNames();
  ASSERT_EQ(info.NumDataItems(), 3u);
  // The length is given because the row has no terminator to stop at.
  const std::string row(info.Data(0), 574);
  EXPECT_EQ(row.substr(0, 64), std::string(64, 'o'));
  EXPECT_EQ(row.substr(64, 255), question);
  EXPECT_EQ(row.find('\0'), std::string::npos);
  EXPECT_EQ(row.substr(319, 7), "Billing");
  // The response starts at 319 and Billing takes 7 bytes, so blanks run from 326 to the end.
  EXPECT_EQ(row.substr(326), std::string(574 - 326, ' '));
}

}  // namespace
