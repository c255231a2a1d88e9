// Automation commands issued on a report row or a take-action request: the
// subnode they are for is added as the last -n.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "agentfw/avo.h"
#include "agentfw/table_manager.h"
#include "agentfw/test_driver.h"
#include "commands/agent_commands.h"
#include "recording_model.h"
#include "settings/global_info.h"

namespace {

constexpr uint32_t kRowBytes = 40;

// One row whose ORIGINNODE holds BE1, blank-padded.
class OriginTable : public tavo {
 public:
  using tavo::tavo;
  void TakeSample() override {
    SetRowSize(kRowBytes);
    std::string row(kRowBytes, ' ');
    std::memcpy(row.data(), "BE1", 3);
    InsertRow(row.data());
  }
  uint32_t NumColumns() override { return 1; }
  uint32_t GetColumnInfo(ColumnInfo* info, int index) override {
    if (index != 0) return 1;
    info->name = "originnode";
    info->offset = 0;
    info->width = 32;
    info->type = AVO_COLUMN_TEXT;
    return 0;
  }
};

class OriginManager : public TableManager {
 public:
  using TableManager::TableManager;
  tavo* CreateTable(RequestDetail* detail, ContextInfo* context) override {
    return new OriginTable(detail, context, this);
  }
};

class CommandRows : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static OriginManager rows("JUQ", "ROWS");
    static OriginManager takeAction("JUQ", "CLACTRMT");
    TableManager::RegisterWithManager(&rows);
    TableManager::RegisterWithManager(&takeAction);
  }
  void SetUp() override {
    juq::Global().beList = &model;
    AVO_RegisterCommandCallback("UQ", juq::UQCommandCallback);
  }
  void TearDown() override { juq::Global().beList = nullptr; }
  juq_test::RecordingModel model;
};

TEST_F(CommandRows, TheRowsOriginNodeOverridesTheText) {
  agentfw::RequestSpec spec;
  spec.table = "JUQ.ROWS";
  auto request = agentfw::TestRequest::open(spec);
  ASSERT_NE(request, nullptr);
  ASSERT_TRUE(request->sample());
  for (const char* text : {"UQ -start", "UQ -start -n OTHER"}) {
    model.calls.clear();
    const agentfw::CommandOutcome outcome = agentfw::sendCommand(text, &request->table(), 0);
    EXPECT_EQ(outcome.result, 0) << text;
    EXPECT_EQ(outcome.message, "TYPE=ATR;ATTR=JUQCOMND.RESULT;ENUM=0;~");
    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(model.calls, (std::vector<std::string>{"start BE1"})) << text;
  }
}

TEST_F(CommandRows, TakeActionRequestsUseTheirFirstSubnodeWithoutDestination) {
  struct Case {
    const char* destination;
    const char* call;
  } cases[] = {{"", "stop SUB1"}, {"NODE9", "stop OTHER"}};
  for (const Case& c : cases) {
    agentfw::RequestSpec spec;
    spec.table = "JUQ.CLACTRMT";
    spec.destination = c.destination;
    spec.subnodes = {"SUB1", "SUB2"};
    auto request = agentfw::TestRequest::open(spec);
    ASSERT_NE(request, nullptr);
    model.calls.clear();
    agentfw::sendCommand("UQ -stop -n OTHER", &request->table(), 0);
    EXPECT_EQ(model.calls, (std::vector<std::string>{c.call})) << c.destination;
  }
}

}  // namespace
