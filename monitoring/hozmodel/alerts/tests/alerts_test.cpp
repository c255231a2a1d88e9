#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "alerts/err_data_list.h"
#include "hozbase/record_types.h"
#include "rows/tests/model_records.h"

namespace hoz {
namespace {

using testing::HeldItem;
using testing::RowCapture;

struct Alert {
  explicit Alert(uint32_t s = 1, uint32_t f = 0, std::vector<unsigned char> d = {},
                 std::string t = "")
      : severity(s), format(f), data(std::move(d)), text(std::move(t)) {}
  uint32_t severity;
  uint32_t format;
  std::vector<unsigned char> data;
  std::string text;
};

void putAlertWord(std::vector<unsigned char>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

// The record the exit writes: the caller's 36-byte header, the data, the
// text and its NUL.
std::vector<unsigned char> alertBytes(const Alert& alert) {
  std::vector<unsigned char> bytes(
      AlertLength(static_cast<uint32_t>(alert.data.size()), alert.text.size()), 0);
  putAlertWord(bytes, 0, 0x594C4C44);
  putAlertWord(bytes, 4, 1);
  putAlertWord(bytes, 8, alert.severity);
  putAlertWord(bytes, 12, alert.format);
  putAlertWord(bytes, 32, static_cast<uint32_t>(alert.data.size()));
  std::copy(alert.data.begin(), alert.data.end(), bytes.begin() + kAlertHeaderBytes);
  std::copy(alert.text.begin(), alert.text.end(),
            bytes.begin() + kAlertHeaderBytes + alert.data.size());
  return bytes;
}

InlineServiceInfo service() {
  InlineServiceInfo info{};
  std::snprintf(info.NodeName, sizeof info.NodeName, "%s", "hostA");
  std::snprintf(info.ObjName, sizeof info.ObjName, "%s", "PAYROLL");
  ProcInfo identity;
  identity.InitTime = TimeValue{777, 0};
  StoreProcInfo(info.Process, identity);
  return info;
}

struct AlertsTest : ::testing::Test {
  int add(const Alert& alert, int keepAll = 0) {
    HeldItem item(alertBytes(alert), kRecordAlert);
    return UpdateErrData(list, ref, item.get(), keepAll);
  }
  std::vector<uint32_t> severities() {
    std::vector<uint32_t> out;
    for (auto* at = static_cast<ErrDataItem*>(list.alerts.FirstObject()); at;
         at = static_cast<ErrDataItem*>(at->item.NextObject()))
      out.push_back(at->Severity());
    return out;
  }
  void TearDown() override { RemoveList(list); }

  AnchorRef ref;
  ErrDataList list;
};

TEST_F(AlertsTest, TheEleventhOfTenEvictsTheOldestAndTheCountersFollow) {
  ref.alertsmax = 10;
  for (uint32_t i = 0; i < 10; ++i) ASSERT_EQ(add(Alert{i % 2 ? 3u : 0u}), 1);
  EXPECT_EQ(list.counts[1], 5u);
  EXPECT_EQ(list.counts[4], 5u);
  add(Alert{2});
  EXPECT_EQ(list.alerts.Count(), 10);
  EXPECT_EQ(severities().front(), 3u);
  EXPECT_EQ(list.counts[1], 4u);
  EXPECT_EQ(list.counts[3], 1u);
  add(Alert{2}, 1);  // a request's own list keeps all
  EXPECT_EQ(list.alerts.Count(), 11);
  RemoveList(list);
  for (uint32_t count : list.counts) EXPECT_EQ(count, 0u);
}

TEST_F(AlertsTest, LevelsComeFromSeverityUnlessTheFormatSaysZero) {
  struct Case {
    uint32_t severity, format, level;
  } cases[] = {{3, 0, 4}, {0, 0, 1}, {3, 2, 0}, {1, 6, 0}, {2, 4, 3}};
  ref.alertsmax = 100;
  for (const Case& c : cases) {
    add(Alert{c.severity, c.format});
    auto* last = static_cast<ErrDataItem*>(list.alerts.Tail()->Object());
    EXPECT_EQ(last->Level(), c.level) << c.severity << "/" << c.format;
  }
  add(Alert{9});  // no counter for a level past 4
  add(Alert{UINT32_MAX});
  uint32_t counted = 0;
  for (uint32_t count : list.counts) counted += count;
  EXPECT_EQ(counted, 5u);
}

TEST_F(AlertsTest, ARecordWithDataPastItsBytesIsRejectedWhole) {
  ref.alertsmax = 1;
  add(Alert{1});
  std::vector<unsigned char> bytes = alertBytes(Alert{1, 0, {1, 2, 3}, "x"});
  putAlertWord(bytes, 32, 100);
  HeldItem bad(bytes, kRecordAlert);
  EXPECT_EQ(UpdateErrData(list, ref, bad.get(), 0), 0);
  std::vector<unsigned char> cut(20, 0);
  HeldItem shortItem(cut, kRecordAlert);
  EXPECT_EQ(UpdateErrData(list, ref, shortItem.get(), 0), 0);
  EXPECT_EQ(list.alerts.Count(), 1);  // the kept alert was not trimmed for it
}

TEST_F(AlertsTest, AHundredCharacterTextGivesRowsOf48_48_4) {
  ref.alertsmax = 10;
  add(Alert{1, 0, {}, std::string(100, 'm')});
  RowCapture rows(kAlertRowBytes);
  EXPECT_EQ(GetErrData(list, rows.Request(9), service()), 1);
  ASSERT_EQ(rows.rows.size(), 3u);
  EXPECT_EQ(rows.Text(0, 268, 48), std::string(48, 'm'));
  EXPECT_EQ(rows.Text(2, 268, 48), std::string(4, 'm') + std::string(44, ' '));
  EXPECT_EQ(rows.Word(0, 264), 1u);
  EXPECT_EQ(rows.Word(1, 264), 1u);
  EXPECT_EQ(rows.Word(2, 264), 0u);
  EXPECT_EQ(rows.Word(0, 260), 2u);
  EXPECT_EQ(rows.Trimmed(0, 0, 64), "PAYROLL0001:hostA:UQ");
  EXPECT_EQ(rows.Trimmed(0, 64, 64), "hostA");
  EXPECT_EQ(rows.Trimmed(0, 128, 132), "PAYROLL");
  EXPECT_EQ(rows.Text(0, 316, 48), std::string(48, ' '));
  EXPECT_EQ(rows.Text(0, 380, 16), TimeStamp(TimeValue{777, 0}));
  EXPECT_EQ(list.alerts.Count(), 1);  // interactive: kept
}

TEST_F(AlertsTest, ThirtyBytesInHexGive48DigitsThen12) {
  ref.alertsmax = 10;
  std::vector<unsigned char> data(30);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(0xA0 + i);
  add(Alert{1, 4, data, ""});
  RowCapture rows(kAlertRowBytes);
  GetErrData(list, rows.Request(9), service());
  ASSERT_EQ(rows.rows.size(), 2u);
  EXPECT_EQ(rows.Text(0, 316, 6), "A0A1A2");
  EXPECT_EQ(rows.Text(0, 316 + 46, 2), "B7");
  EXPECT_EQ(rows.Text(1, 316, 48), "B8B9BABBBCBD" + std::string(36, ' '));
  EXPECT_EQ(rows.Word(0, 264), 1u);
  EXPECT_EQ(rows.Word(1, 264), 0u);
  EXPECT_EQ(rows.Text(0, 268, 48), std::string(48, ' '));
}

TEST_F(AlertsTest, PlainDataStopsAtANulAndAnEmptyAlertStillGivesOneRow) {
  ref.alertsmax = 10;
  add(Alert{1, 0, {'a', 'b', 0, 'c'}, ""});
  add(Alert{1});
  RowCapture rows(kAlertRowBytes);
  GetErrData(list, rows.Request(9), service());
  ASSERT_EQ(rows.rows.size(), 2u);
  EXPECT_EQ(rows.Trimmed(0, 316, 48), "ab");
  EXPECT_EQ(rows.Word(0, 264), 0u);
  EXPECT_EQ(rows.Text(1, 268, 96), std::string(96, ' '));
}

TEST_F(AlertsTest, AnIntervalizedRequestReceivesEachAlertOnce) {
  ref.alertsmax = 10;
  add(Alert{1, 0, {}, "one"});
  add(Alert{3, 0, {}, "two"});
  RowCapture rows(kAlertRowBytes);
  rows.refuse = "one";  // a refused row does not stop the others
  EXPECT_EQ(GetErrData(list, rows.Request(9, 1), service()), 1);
  EXPECT_EQ(rows.rows.size(), 1u);
  EXPECT_EQ(list.alerts.Count(), 0);
  EXPECT_EQ(GetErrData(list, rows.Request(9, 1), service()), 0);
}

}  // namespace
}  // namespace hoz
