// Datagrams that reach the receiving connector before their file's
// request (a dispatcher's threads may take them first), then the connector
// stopped in order or killed before the request came: what they carried
// must not be lost with the stop, and once the request and the rest come
// the file must arrive whole, once, and be answered. The sender's side is
// played by the test itself, so that the datagrams surely come first.
#include "pyl_test/function_calls.h"
#include "transfer_connectors.h"
#include "transfer_messages.h"
#include "vela_test/far_client.h"
#include "wub_base.h"
#include "wub_transfer_record.h"

namespace ft_process {
namespace {

using wub_test::Record;
using wub_test::TransferMessages;

enum class Stop { InOrder, Killed };

struct EarlyRoad {
  const char* name;
  bool append;
  uint32_t early;  // datagrams 1..early come before the request
  Stop stop;
};

void PrintTo(const EarlyRoad& road, std::ostream* os) { *os << road.name; }

constexpr uint32_t kDatagrams = 4;
constexpr const char* kHeld = "held before;";

class EarlyDatagrams : public TransferConnectors, public ::testing::WithParamInterface<EarlyRoad> {
 protected:
  void TearDown() override {
    if (hpyl_) pylTerminate(&hpyl_);
    TransferConnectors::TearDown();
  }
  // The records of datagram n, each of its own bytes.
  static std::vector<Record> records(uint32_t n) {
    std::vector<Record> out;
    for (int i = 0; i < 3; ++i)
      out.push_back({"d" + std::to_string(n) + "r" + std::to_string(i) + std::string(20, 'x')});
    return out;
  }
  static std::string fileBytes() {
    std::string all;
    for (uint32_t n = 1; n <= kDatagrams; ++n)
      for (const Record& r : records(n)) all += r.data;
    return all;
  }
  // A request as a requester puts it; a datagram as a connector does, a
  // put that takes no answer.
  void put(const std::string& data, bool request) {
    vela_test::putFarRequest(
        hpyl_, sync_, "FTReceiveService", data,
        {.datagram = !request, .putOptions = request ? 0u : uint32_t{PYLPOPT_DATAGRAM}});
  }
  void putDatagram(TransferMessages& t, const WUB_FileDescriptor& fd, uint32_t n) {
    const bool last = n == kDatagrams;
    put(t.datagram(0, fd, n, last ? kDatagrams : 0, records(n),
                   last ? static_cast<uint32_t>(fileBytes().size()) : 0),
        false);
  }
  bool told(const std::string& text) {
    return connectorOutput("FTReceive").find(text) != std::string::npos;
  }
  // The file's completion response, read as its sender reads it; false
  // when none came within a minute.
  bool completion(TransferMessages& t, WUB_ReceiveResponse* out) {
    for (int i = 0; i < 60; ++i) {
      std::string got;
      if (!vela_test::takeFarResponse(hpyl_, sync_, &got, {.polls = 10})) continue;
      WUB_Hdr hdr{};
      if (t.readResponse(got, &hdr, out) && hdr.msgType == WUB_MSG_COMPLETION_RESPONSE) return true;
    }
    return false;
  }

  HPYL hpyl_ = 0;
  PYLSYNC sync_ = pyl_test::localSync();
};

TEST_P(EarlyDatagrams, WhatCameBeforeTheRequestOutlastsTheStop) {
  const EarlyRoad& road = GetParam();
  static const WUB_Status initialised = WUB_Base::pluginInit();
  ASSERT_EQ(initialised, WUB_Success);
  const std::string name = "early.dat";
  const std::string target = receivePath() + "/" + name;
  if (road.append) std::ofstream(target, std::ios::binary) << kHeld;
  setenv("WUB_CONSOLE", "Y", 1);
  startConnector("FTReceive");
  PYLAPPDEF client = pyl_test::appDefOf("ClientGroup1");
  ASSERT_TRUE(pylClientInitialize(&client, &hpyl_)) << pyl_test::lastErrorText();
  TransferMessages t("EARLY-DATAGRAMS-TRANSFER", 1);
  WUB_FileDescriptor fd = t.descriptor(name.c_str(), "", road.append ? WUB_FD_APPEND : 0);
  std::snprintf(fd.sourceBE, sizeof fd.sourceBE, "FTSendService");
  std::snprintf(fd.targetBE, sizeof fd.targetBE, "FTReceiveService");
  for (uint32_t n = 1; n <= road.early; ++n) putDatagram(t, fd, n);
  if (HasFatalFailure()) return;
  // The last early one handled: every one before it was taken whole.
  const std::string handled = "Datagram #" + std::to_string(road.early) + " received";
  ASSERT_TRUE(within(kPatience, [&] { return told(handled); })) << connectorOutput("FTReceive");
  if (road.stop == Stop::Killed)
    killConnector("FTReceive");
  else
    stopConnector("FTReceive");
  startConnector("FTReceive");
  unsetenv("WUB_CONSOLE");
  put(t.request(0, fd), true);
  for (uint32_t n = road.early + 1; n <= kDatagrams; ++n) putDatagram(t, fd, n);
  if (HasFatalFailure()) return;
  WUB_ReceiveResponse answer{};
  ASSERT_TRUE(completion(t, &answer)) << connectorOutput("FTReceive");
  EXPECT_EQ(answer.status, WUB_Success) << answer.errorValue << " " << answer.errorInfo;
  EXPECT_TRUE(holdsBytes(target, std::string(road.append ? kHeld : "") + fileBytes()));
  EXPECT_EQ(temporaries(receivePath()), std::vector<std::string>{});
  // Nothing of the file is left to restart: no record, no kept datagram.
  stopConnector("FTReceive");
  setenv("WUB_CONSOLE", "Y", 1);
  startConnector("FTReceive");
  unsetenv("WUB_CONSOLE");
  ASSERT_TRUE(within(kPatience, [&] {
    return told("No Restart Records") || told("End of Restart Processing");
  })) << connectorOutput("FTReceive");
  EXPECT_TRUE(told("No Restart Records")) << connectorOutput("FTReceive");
}

INSTANTIATE_TEST_SUITE_P(Roads, EarlyDatagrams,
                         ::testing::Values(EarlyRoad{"AppendStopped", true, 1, Stop::InOrder},
                                           EarlyRoad{"AppendKilled", true, 2, Stop::Killed},
                                           EarlyRoad{"NewFileStopped", false, 1, Stop::InOrder},
                                           EarlyRoad{"NewFileKilled", false, 2, Stop::Killed}),
                         [](const ::testing::TestParamInfo<EarlyRoad>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace ft_process
