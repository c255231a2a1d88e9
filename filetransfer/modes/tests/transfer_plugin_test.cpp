// The transfer plug-in's routing on a real shell inside a real dispatcher:
// what it rejects, with which code, and what it leaves alone. Each case
// runs inside the handling of a far client's request, on the
// synchronizer's thread, with a transfer plug-in over the same shell.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "plugin_fixture.h"
#include "transfer_messages.h"
#include "wub_ft_client.h"
#include "wub_parameters.h"
#include "wub_server_transaction.h"
#include "wub_test_support.h"
#include "wub_transfer_plugin.h"

namespace wub_test {
namespace {

enum class Handler { Request, Datagram, Response };

struct RouteCase {
  const char* name;
  Handler handler;
  std::vector<uint8_t> data;
  WUB_Status status;
  const char* console;   // expected console text, or null
  const char* jettison;  // the rejection traced, or null for none
};

// A wire header of the kind, as a peer connector writes it.
std::vector<uint8_t> wireHeader(uint16_t kind) {
  WUB_Translate translate;
  WUB_Hdr header{};
  header.version = WUB_MSG_VERSION;
  header.msgType = kind;
  header.fileCount = 1;
  header.fileNumber = 0;
  std::vector<uint8_t> bytes(WUB_MSG_HDR_SIZE, 0);
  translate.translateOutputMsgHdr(&header, bytes.data());
  return bytes;
}

std::vector<uint8_t> text(const char* value) { return {value, value + std::strlen(value)}; }

const RouteCase kRouteCases[] = {
    {"RequestOfKindNine", Handler::Request, wireHeader(9), WUB_Success,
     "Invalid request message type - 9", "jettison code A0000065"},
    {"ShortWireRequest", Handler::Request, std::vector<uint8_t>(64, 0), WUB_InvalidMsgFormat,
     nullptr, "jettison code A0000065"},
    {"EmptyDatagram",
     Handler::Datagram,
     {},
     WUB_Success,
     "Null Datagram Received",
     "jettison code A0000064"},
    {"DatagramOfAnotherForm", Handler::Datagram, text("plain text"), WUB_Success, nullptr,
     "jettison code A0000064"},
    {"DatagramOfAnUnknownKind", Handler::Datagram, wireHeader(WUB_MSG_REQUEST), WUB_Success,
     "Unknown Datagram type", "jettison code A0000064"},
    {"EmptyResponse", Handler::Response, {}, WUB_EmptyResponse, "Null Response", nullptr},
    {"ResponseOfAnotherForm", Handler::Response, text("<VelaFileTransfer/>"), WUB_InvalidMsgFormat,
     "Response failed validity test", "jettison code A0000066"},
    {"ResponseForNoSender", Handler::Response, wireHeader(WUB_MSG_COMPLETION_RESPONSE), WUB_Success,
     "Unable to resolve client TID", "jettison code A0000066"},
};

void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

class TransferRouting : public PluginDispatcherTest,
                        public ::testing::WithParamInterface<RouteCase> {};

TEST_P(TransferRouting, RejectsWithItsCodeOrLeavesAlone) {
  const RouteCase& c = GetParam();
  startDispatcher("Synchronous");
  WUB_Status status = WUB_Incomplete;
  probe("route", [&](ProbePlugin& probePlugin, const uint8_t* tid) {
    WUB_TransferPlugin plugin(element_, probePlugin.shell(), probePlugin.parameters(), 0, nullptr);
    // The routing works on the transaction of the far client's request.
    yixTransaction transaction(tid);
    yixVelaMessage message;
    std::vector<uint8_t> data = c.data;
    message.setVelaMsg(yixServerRequest, data.empty() ? nullptr : data.data(),
                       static_cast<uint32_t>(data.size()), nullptr);
    switch (c.handler) {
      case Handler::Request:
        status = plugin.dispatchRequest(&transaction, &message);
        break;
      case Handler::Datagram:
        status = plugin.dispatchDatagram(&transaction, &message);
        break;
      case Handler::Response:
        status = plugin.dispatchResponse(&transaction, &message);
        break;
    }
  });
  EXPECT_EQ(status, c.status);
  if (c.console != nullptr) {
    EXPECT_TRUE(traced(c.console)) << c.console;
  }
  if (c.jettison != nullptr) {
    EXPECT_TRUE(traced(c.jettison)) << c.jettison;
  } else {
    EXPECT_FALSE(traced("jettison code"));
  }
}

INSTANTIATE_TEST_SUITE_P(Messages, TransferRouting, ::testing::ValuesIn(kRouteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A plug-in that ends (a dispatcher restarting after a transport failure)
// takes its senders with it, their transactions left to the recovery: the
// next plug-in never reaches a sender whose buffers went with the first.
TEST_F(PluginDispatcherTest, AnEndedPlugInsSendersGoWithItAndTheNextOneNeverSeesThem) {
  startDispatcher("Synchronous");
  static const uint8_t kSender[25] = "SENDERTIDOFANENDEDPLUGIN";
  size_t before = 0;
  size_t after = 0;
  bool located = true;
  WUB_Status status = WUB_Incomplete;
  probe("restart", [&](ProbePlugin& probePlugin, const uint8_t* tid) {
    before = WUB_FTClient::registeredCount();
    {
      WUB_TransferPlugin ended(element_, probePlugin.shell(), probePlugin.parameters(), 0, nullptr);
      new WUB_FTClient(&ended, kSender, new WUB_Parameters);
    }
    after = WUB_FTClient::registeredCount();
    located = WUB_FTClient::locateClient(kSender) != nullptr;
    // The next plug-in's response for that sender finds none.
    WUB_TransferPlugin next(element_, probePlugin.shell(), probePlugin.parameters(), 0, nullptr);
    WUB_Translate translate;
    WUB_Hdr header{};
    header.version = WUB_MSG_VERSION;
    header.msgType = WUB_MSG_REQUEST_RESPONSE;
    header.fileCount = 1;
    std::memcpy(header.requestTID, kSender, sizeof header.requestTID);
    std::vector<uint8_t> data(WUB_MSG_HDR_SIZE, 0);
    translate.translateOutputMsgHdr(&header, data.data());
    yixTransaction transaction(tid);
    yixVelaMessage message;
    message.setVelaMsg(yixServerRequest, data.data(), static_cast<uint32_t>(data.size()), nullptr);
    status = next.dispatchResponse(&transaction, &message);
  });
  EXPECT_EQ(after, before);
  EXPECT_FALSE(located);
  EXPECT_EQ(status, WUB_Success);
  EXPECT_TRUE(traced("Unable to resolve client TID"));
}

// A plug-in that ends takes its receivers' sets with it too, their records
// left to the recovery: the next plug-in (which may take the ended one's
// place in memory) never finds a set whose receivers wrote through the
// first, and the output the ended one had open is closed.
TEST_F(PluginDispatcherTest, AnEndedPlugInsSetsGoWithItAndTheNextOneNeverSeesThem) {
  TempDir received("wubended");
  const std::string receivePath = received.path().string();
  startDispatcher("Synchronous", {{"ReceivePath", receivePath.c_str()}});
  size_t during = 0;
  size_t after = 0;
  size_t ofNext = 0;
  int openDuring = 0;
  int openAfter = 0;
  probe("ended", [&](ProbePlugin& probePlugin, const uint8_t*) {
    // The receiver's temporary files held open (the files made ahead of
    // need, without a name, are the process's).
    const auto openFiles = [] {
      int count = 0;
      for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(fd.path(), error).string();
        if (!error && target.find("wubended") != std::string::npos &&
            target.find(".part") != std::string::npos)
          ++count;
      }
      return count;
    };
    const WUB_PluginBase* address = nullptr;
    {
      WUB_TransferPlugin ended(element_, probePlugin.shell(), probePlugin.parameters(), 0, nullptr);
      address = &ended;
      TransferMessages t("T-ENDED-PLUGIN-SET", 1);
      const WUB_FileDescriptor fd = t.descriptor("ended.dat");
      std::string data = t.datagram(0, fd, 1, 0, {{"first of two", false}});
      // A transaction of its own: the receiver completes what it took.
      yixTransaction transaction(reinterpret_cast<const uint8_t*>("DATAGRAMOFANENDEDPLUGIN1"));
      yixVelaMessage message;
      message.setVelaMsg(yixServerRequest, data.data(), static_cast<uint32_t>(data.size()),
                         nullptr);
      ended.dispatchDatagram(&transaction, &message);
      during = WUB_ServerTransaction::transactionCount(&ended);
      openDuring = openFiles();
    }
    after = WUB_ServerTransaction::transactionCount(address);
    openAfter = openFiles();
    WUB_TransferPlugin next(element_, probePlugin.shell(), probePlugin.parameters(), 0, nullptr);
    ofNext = WUB_ServerTransaction::transactionCount(&next);
  });
  EXPECT_EQ(during, 1u);
  EXPECT_EQ(openDuring, 1);
  EXPECT_EQ(after, 0u);
  EXPECT_EQ(openAfter, 0);
  EXPECT_EQ(ofNext, 0u);
}

// While a restart has both plug-ins up, every look-up of the next one passes
// over the senders of the one still ending: by TID, by message ID and by
// names alike, while the ending one still finds its own.
TEST_F(PluginDispatcherTest, DuringARestartEachLookUpOfTheNextPlugInPassesOverTheEndingOnes) {
  startDispatcher("Synchronous");
  static const uint8_t kSender[25] = "SENDERTIDOFANENDINGPLUGN";
  // What each look-up finds: by TID, by message ID, by names.
  using Found = std::vector<const WUB_FTClient*>;
  Found ofNext;
  Found ofEnding;
  const WUB_FTClient* sender = nullptr;
  probe("restart", [&](ProbePlugin& probePlugin, const uint8_t*) {
    WUB_TransferPlugin ending(element_, probePlugin.shell(), probePlugin.parameters(), 0, nullptr);
    WUB_TransferPlugin next(element_, probePlugin.shell(), probePlugin.parameters(), 0, nullptr);
    sender = new WUB_FTClient(&ending, kSender, new WUB_Parameters);
    const std::string messageID = sender->state().messageID;
    const std::string sourceBE = sender->state().sourceBE;
    auto lookUps = [&](const WUB_PluginBase* owner) {
      return Found{WUB_FTClient::locateClient(kSender, owner),
                   WUB_FTClient::locateClient(messageID.c_str(), owner),
                   WUB_FTClient::locateClient(nullptr, sourceBE.c_str(), nullptr, nullptr, nullptr,
                                              nullptr, owner)};
    };
    ofNext = lookUps(&next);
    ofEnding = lookUps(&ending);
  });
  EXPECT_EQ(ofNext, Found(3, nullptr));
  EXPECT_EQ(ofEnding, Found(3, sender));
}

}  // namespace
}  // namespace wub_test
