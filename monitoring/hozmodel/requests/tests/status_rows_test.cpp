// The server status, end-to-end status and instance rows, read from real
// attached and ended services.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "hozmodel/stat_be_list.h"
#include "hozmodel/stat_ref.h"
#include "requests/status_rows.h"
#include "testing/fake_agent.h"
#include "testing/fake_request.h"
#include "testing/service_bench.h"

namespace hoz {
namespace {

using testing::FakeSample;
using testing::ReplyRowText;
using testing::RowNumber;
using testing::ServiceSetup;

class StatusRows : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("PYLNODENAME");
    StartSettings s;
    s.minInstances = 2;
    s.maxInstances = 5;
    s.fileInformation = "payroll.exe";
    s.parameters = "-q Q1";
    agent.start["PAYROLL"] = s;
    DynamicSettings d;
    d.Cost = 120;
    d.Availability = 0;
    agent.dynamic["PAYROLL"] = d;
  }
  // A request of the kind bound to the element; its sample names no subnode
  // unless told.
  StatRef& bound(FakeSample& sample, const char* name, int kind = kKindBusiness) {
    StatRef& request = sample.NewRequest();
    StatBEItem* element = list.AddSubnode(name, kind);
    element->SetSubnode(request);
    return request;
  }

  testing::FakeAgent agent;
  StatBEList list{""};
  testing::ServiceBench bench;
};

TEST_F(StatusRows, AServerWithoutServicesStillGivesItsRow) {
  FakeSample sample(kSampleSvrStatus, kInteractive, kSvrStatusRowBytes);
  StatRef& request = bound(sample, "PAYROLL");
  list.StartSubnode("GROUP1 X", "PAYROLL", kKindBusiness);
  EXPECT_EQ(request.GetData(), 1);
  ASSERT_EQ(sample.table.added.size(), 1u);
  const std::string& row = sample.table.added[0];
  ASSERT_EQ(row.size(), kSvrStatusRowBytes);
  EXPECT_EQ(ReplyRowText(row, 0, 64), "PAYROLL0001:hostA:UQ");
  EXPECT_EQ(ReplyRowText(row, 64, 64), "NA");
  EXPECT_EQ(ReplyRowText(row, 128, 132), "GROUP1 X");
  EXPECT_EQ(ReplyRowText(row, 260, 132), "PAYROLL");
  EXPECT_EQ(ReplyRowText(row, 392, 264), "GROUP1.PAYROLL");
  EXPECT_EQ(ReplyRowText(row, 656, 132), "payroll.exe");
  EXPECT_EQ(ReplyRowText(row, 788, 132), "-q Q1");
  EXPECT_EQ(RowNumber(row, 920), 0);
  EXPECT_EQ(RowNumber(row, 924), 2);
  EXPECT_EQ(RowNumber(row, 928), 5);
  EXPECT_EQ(RowNumber(row, 932), 120);
  EXPECT_EQ(RowNumber(row, 936), 0);
  EXPECT_EQ(RowNumber(row, 940), 99);
  EXPECT_EQ(ReplyRowText(row, 944, 132), "Unknown");
  EXPECT_EQ(ReplyRowText(row, 1076, 132), "Unknown");
  EXPECT_EQ(RowNumber(row, 1208), 0);
  EXPECT_EQ(ReplyRowText(row, 1212, 132), "Unknown");
  EXPECT_EQ(ReplyRowText(row, 1344, 48), "Unknown");
  EXPECT_EQ(RowNumber(row, 1392), 0);
  EXPECT_EQ(RowNumber(row, 1396), 0);

  setenv("PYLNODENAME", "NODE7", 1);
  request.GetData();
  unsetenv("PYLNODENAME");
  EXPECT_EQ(ReplyRowText(sample.table.added.back(), 64, 64), "NODE7");
}

TEST_F(StatusRows, ARequestNamingTheSubnodeGetsRowsOnlyWhileTheElementIsOnline) {
  FakeSample sample(kSampleSvrStatus, kInteractive, kSvrStatusRowBytes);
  sample.subnodes = 1;
  StatRef& request = bound(sample, "PAYROLL");
  EXPECT_EQ(request.GetData(), 0);
  EXPECT_TRUE(sample.table.added.empty());
  ASSERT_NE(bench.Attach(ServiceSetup{}), nullptr);
  EXPECT_EQ(request.GetData(), 1);
  ASSERT_EQ(sample.table.added.size(), 1u);
  const std::string& row = sample.table.added[0];
  EXPECT_EQ(ReplyRowText(row, 64, 64), "node1");
  EXPECT_EQ(RowNumber(row, 920), 1);
  EXPECT_EQ(RowNumber(row, 940), 2);
  EXPECT_EQ(ReplyRowText(row, 944, 132), "QM1");
  EXPECT_EQ(ReplyRowText(row, 1076, 132), "Q1");
  EXPECT_EQ(ReplyRowText(row, 1212, 132), "NET1");
  EXPECT_EQ(ReplyRowText(row, 1344, 48), "Windows NT");
  EXPECT_EQ(RowNumber(row, 1208), 1);
  EXPECT_EQ(RowNumber(row, 1396), 1);
}

TEST_F(StatusRows, TheAttachedCountDrivesTheStatusColumn) {
  FakeSample sample(kSampleSvrStatus, kInteractive, kSvrStatusRowBytes);
  StatRef& request = bound(sample, "PAYROLL");
  const int32_t expected[] = {1, 2, 3, 3, 4, 5};
  for (int32_t want : expected) {
    ASSERT_NE(bench.Attach(ServiceSetup{}), nullptr);
    request.GetData();
    EXPECT_EQ(RowNumber(sample.table.added.back(), 1396), want);
  }
}

TEST_F(StatusRows, EachTableAnswersOnlyForItsKindOfElement) {
  FakeSample status(kSampleSvrStatus, kInteractive, kSvrStatusRowBytes);
  FakeSample ete(kSampleEteStatus, kInteractive, kEteStatusRowBytes);
  EXPECT_EQ(bound(status, "TELLER", kKindClient).GetData(), 0);
  EXPECT_EQ(bound(ete, "PAYROLL").GetData(), 0);
  EXPECT_TRUE(status.table.added.empty());
  EXPECT_TRUE(ete.table.added.empty());
}

TEST_F(StatusRows, ARowTheFilterRejectsIsNotAdded) {
  FakeSample sample(kSampleSvrStatus, kInteractive, kSvrStatusRowBytes);
  sample.table.filter = [](const std::string&) { return false; };
  EXPECT_EQ(bound(sample, "PAYROLL").GetData(), 0);
  EXPECT_TRUE(sample.table.added.empty());
}

TEST_F(StatusRows, AnEndedClientKeepsItsInstanceRowWithItsEndTime) {
  FakeSample instances(kSampleInstances, kInteractive, kInstancesRowBytes);
  FakeSample ete(kSampleEteStatus, kInteractive, kEteStatusRowBytes);
  StatRef& request = bound(instances, "TELLER", kKindClient);
  StatRef& eteRequest = bound(ete, "TELLER", kKindClient);
  ServiceSetup setup;
  setup.name = "TELLER";
  setup.kind = kKindClient;
  setup.perfType = 0x40;
  setup.retaininterval = 600;
  AvoAnchor* anchor = bench.Attach(setup);
  ASSERT_NE(anchor, nullptr);
  ApplicationEntry& entry = bench.Entry(anchor);
  entry.EteControl = 2;
  entry.EteNumber = 25;
  entry.InflightRequests = 1;
  AnchorRef* ref = anchor->pRef;

  EXPECT_EQ(eteRequest.GetData(), 1);
  ASSERT_EQ(ete.table.added.size(), 1u);
  const std::string& eteRow = ete.table.added[0];
  EXPECT_EQ(ReplyRowText(eteRow, 64, 132), "TELLER");
  EXPECT_EQ(ReplyRowText(eteRow, 196, 16).size(), 16u);
  EXPECT_EQ(RowNumber(eteRow, 212), 1);
  EXPECT_EQ(RowNumber(eteRow, 216), 0);
  EXPECT_EQ(RowNumber(eteRow, 224), 25);
  EXPECT_EQ(ReplyRowText(eteRow, 228, 64), "node1");

  EXPECT_EQ(request.GetData(), 1);
  const std::string attached = instances.table.added.at(0);
  EXPECT_EQ(ReplyRowText(attached, 128, 132), "TELLER");
  EXPECT_EQ(RowNumber(attached, 276), 1);
  EXPECT_EQ(RowNumber(attached, 288), 1);
  EXPECT_EQ(RowNumber(attached, 300), 25);
  EXPECT_EQ(RowNumber(attached, 304), 1);
  EXPECT_EQ(RowNumber(attached, 720), 1);
  EXPECT_EQ(attached.substr(904, 16), std::string(16, ' '));

  bench.End(anchor);
  ASSERT_EQ(ref->Anchor(), nullptr);
  EXPECT_EQ(request.GetData(), 1);
  const std::string ended = instances.table.added.at(1);
  EXPECT_EQ(RowNumber(ended, 288), 0);
  EXPECT_EQ(RowNumber(ended, 300), 0);
  EXPECT_EQ(RowNumber(ended, 304), 0);
  char stamp[16];
  FormatTimeStamp16(stamp, ref->EndTime);
  EXPECT_EQ(ended.substr(904, 16), std::string(stamp, 16));
}

TEST_F(StatusRows, InstanceRowsShowTheElementKindAndTheHighestAlertLevel) {
  FakeSample instances(kSampleInstances, kInteractive, kInstancesRowBytes);
  StatRef& request = bound(instances, "PAYROLL");
  ServiceSetup setup;
  setup.perfType = 0x80;
  AvoAnchor* anchor = bench.Attach(setup);
  anchor->pRef->alertList.counts[1] = 2;
  anchor->pRef->alertList.counts[3] = 1;
  request.GetData();
  const std::string& row = instances.table.added.at(0);
  EXPECT_EQ(RowNumber(row, 276), 2);
  EXPECT_EQ(RowNumber(row, 284), 4);
  EXPECT_EQ(RowNumber(row, 288), 0) << "trace columns are a client's";
  EXPECT_EQ(RowNumber(row, 720), 2);
  EXPECT_EQ(RowNumber(row, 320), 2);
  EXPECT_EQ(ReplyRowText(row, 724, 48), "Windows NT");
  anchor->pRef->alertList.counts[1] = 0;
  anchor->pRef->alertList.counts[3] = 0;
}

}  // namespace
}  // namespace hoz
