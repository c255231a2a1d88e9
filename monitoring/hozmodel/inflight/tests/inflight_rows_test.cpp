#include "inflight/inflight_rows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "hozbase/text_fields.h"
#include "hozmodel/agent_services.h"
#include "hozmodel/report_table.h"
#include "inflight/tests/inflight_records.h"

namespace hoz {
namespace {

using testing::RowCapture;

// A directory that knows one node's location.
class Directory : public AgentServices {
 public:
  Directory() { SetAgentServices(this); }
  ~Directory() override { SetAgentServices(nullptr); }
  const NodeLocation* GetNodesLocation(const char* node) override {
    asked = node;
    auto found = locations.find(node);
    return found == locations.end() ? nullptr : &found->second;
  }
  void FindLocation(const NodeLocation* location, char* text, size_t width, char* nickname,
                    size_t nicknameWidth) override {
    if (!location)
      return AgentServices::FindLocation(location, text, width, nickname, nicknameWidth);
    CopyBlankPadded(text, "Europe/Site", width, width);
    CopyBlankPadded(nickname, "nick", nicknameWidth, nicknameWidth);
  }
  std::map<std::string, NodeLocation> locations{{"hostB", NodeLocation{{"EU", "DE", "FRA"}}}};
  std::string asked;
};

// Columns read back.
constexpr size_t kBusCmpElmt = 852, kMsgRcvd = 1120, kRowType = 1160, kLocation = 1164,
                 kNickname = 1468, kLevel = 1600, kZoomOut = 1604, kZoomIn = 1668,
                 kTransport = 1868, kNetHigh = 1872, kNetLow = 2004, kSubnet = 2136, kBranch = 2268,
                 kBusSvceI = 2672, kSubsystem = 1420, kElapsed = 2532, kTranTime = 2536;

InflightDetailItem serverStep() {
  InflightDetailItem row;
  row.rowType = 12;
  row.operationKind = 5;
  row.node = "hostB";
  row.element = "PAYROLL";
  row.component = "SrvComp";
  row.service = "Pay_Svc";
  row.branchText = "1.2";
  row.queueName = "Q1@QM1@NET1@MSMQ";
  row.received = TimeValue{1000, 0};
  row.responseTime = TimeValue{1, 235};
  row.transportTime = MaxTimeValue();
  row.environmentType = 0x01010000;
  return row;
}

InlineServiceInfo clientService() {
  testing::ClientRef client;
  return client.ref.service;
}

struct InflightRowsTest : ::testing::Test {
  RowRequest request(int level, int zoom) {
    RowRequest r = capture.Request(kSampleInflight);
    r.level = level;
    r.zoom = zoom;
    return r;
  }
  int row(const InflightDetailItem& detail, int level = 2, int zoom = 0, int first = 1) {
    return GetInflightRowData(detail, request(level, zoom), clientService(), first);
  }
  Directory directory;
  RowCapture capture{kInflightRowBytes};
};

TEST_F(InflightRowsTest, AStepOfAServerShowsItsComponentQueueAndTimes) {
  ASSERT_EQ(row(serverStep()), 1);
  EXPECT_EQ(capture.Trimmed(0, kBranch, 132), "1.2");
  EXPECT_EQ(capture.Trimmed(0, kBusSvceI, 132), "1.2 Pay Svc");
  EXPECT_EQ(capture.Trimmed(0, kBusCmpElmt, 264),
            "1.2 SrvComp.PAYROLL [Get Request, Put Response]");
  EXPECT_EQ(capture.Trimmed(0, kNetHigh, 132), "QM1");
  EXPECT_EQ(capture.Trimmed(0, kNetLow, 132), "Q1");
  EXPECT_EQ(capture.Trimmed(0, kSubnet, 132), "NET1");
  EXPECT_EQ(capture.Word(0, kTransport), 2u);
  EXPECT_EQ(capture.Trimmed(0, kSubsystem, 48), "Windows NT");
  EXPECT_EQ(capture.Word(0, kElapsed), 124u);
  EXPECT_EQ(capture.Word(0, kTranTime), 0u);  // the largest time shows 0
  EXPECT_EQ(capture.Text(0, kMsgRcvd, 16), TimeStamp(TimeValue{1000, 0}));
  EXPECT_EQ(capture.Word(0, kRowType), 12u);
}

TEST_F(InflightRowsTest, AClientsOwnRowNamesTheClientAndItsUser) {
  InflightDetailItem send = serverStep();
  send.element = "CLIENT1";
  send.rowType = 11;
  send.operationKind = 0;
  send.branchText = "1";
  row(send);
  EXPECT_EQ(capture.Trimmed(0, 324, 132), "NA");
  EXPECT_EQ(capture.Trimmed(0, 588, 132), "NA");
  EXPECT_EQ(capture.Trimmed(0, kBusCmpElmt, 264), "1 Pay Svc.CLIENT1 (alice) [Put Request]");
}

TEST_F(InflightRowsTest, ACloseThemeBranchShowsTenThousandOnlyAtItsEnd) {
  InflightDetailItem closing = serverStep();
  closing.branchText = "1.2.CLOSETHEME";
  row(closing);
  EXPECT_EQ(capture.Trimmed(0, kBranch, 132), "1.2.10000");
  InflightDetailItem inside = serverStep();
  inside.branchText = "1.CLOSETHEME.2";
  row(inside);
  EXPECT_EQ(capture.Trimmed(1, kBranch, 132), "1.CLOSETHEME.2");
}

TEST_F(InflightRowsTest, LevelsAndZoomFollowTheNodesLocation) {
  struct Case {
    const char* node;
    int level, zoom;
    uint32_t shown;
    const char *out, *in, *location, *nickname;
  } cases[] = {
      {"hostB", 2, 0, 2, "EU", "EU:DE:FRA", "Europe/Site", "nick"},
      {"hostB", 1, kZoomOut, 1, "NA", "EU:DE", "Europe/Site", "nick"},
      {"hostB", 2, kZoomIn, 3, "EU:DE", "NA", "Europe/Site", "nick"},
      {"hostB", 5, 0, 5, "NA", "NA", "Europe/Site", "nick"},
      {"hostZ", 2, 0, 2, "NA", "NA", "0/0", "NA"},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    const Case& c = cases[i];
    InflightDetailItem step = serverStep();
    step.node = c.node;
    row(step, c.level, c.zoom);
    EXPECT_EQ(capture.Word(i, kLevel), c.shown) << i;
    EXPECT_EQ(capture.Trimmed(i, kZoomOut, 64), c.out) << i;
    EXPECT_EQ(capture.Trimmed(i, kZoomIn, 64), c.in) << i;
    EXPECT_EQ(capture.Trimmed(i, kLocation, 256), c.location) << i;
    EXPECT_EQ(capture.Trimmed(i, kNickname, 132), c.nickname) << i;
  }
}

TEST_F(InflightRowsTest, NoQueueAndZeroTimesShowTheirPlaceholders) {
  InflightDetailItem step = serverStep();
  step.queueName = "";
  step.received = ZeroTime();
  step.responseTime = ZeroTime();
  row(step);
  EXPECT_EQ(capture.Trimmed(0, kNetHigh, 132), "NA");
  EXPECT_EQ(capture.Trimmed(0, kNetLow, 132), "NA");
  EXPECT_EQ(capture.Trimmed(0, kSubnet, 132), "NA");
  EXPECT_EQ(capture.Word(0, kTransport), 99u);
  EXPECT_EQ(capture.Text(0, kMsgRcvd, 16), std::string(16, ' '));
  EXPECT_EQ(capture.Word(0, kElapsed), 0u);
}

TEST_F(InflightRowsTest, OlderEntriesLoseTheFirstPathMark) {
  const uint32_t shown[][2] = {{112, 102}, {102, 102}, {11, 1}, {113, 103}, {3, 3}};
  for (size_t i = 0; i < 5; ++i) {
    InflightDetailItem step = serverStep();
    step.rowType = shown[i][0];
    row(step, 2, 0, 0);
    EXPECT_EQ(capture.Word(i, kRowType), shown[i][1]) << shown[i][0];
  }
}

TEST_F(InflightRowsTest, ARowTheFilterRefusesIsNotAdded) {
  capture.refuse = "SrvComp";
  EXPECT_EQ(row(serverStep()), 0);
  EXPECT_TRUE(capture.rows.empty());
}

}  // namespace
}  // namespace hoz
