// What the receiving connector cannot take is rejected through the
// framework's exception service: the connector's console shows each
// rejection with its text from the connector's message library.
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>

#include "empty_message.h"
#include "pyl/pyl.h"
#include "transfer_connectors.h"

namespace ft_process {
namespace {

struct RejectionCase {
  const char* name;
  std::string data;  // a header of zeros is the wire form, too short to read
  bool datagram;
  const char* console;
  const char* reported;
};

void PrintTo(const RejectionCase& c, std::ostream* out) { *out << c.name; }

const RejectionCase kRejections[] = {
    {"EmptyRequest", "", false, "Null Request Received",
     "The File Transfer Connector rejected an empty, invalid or unknown message."},
    {"ShortWireRequest", std::string(8, '\0'), false, nullptr,
     "The File Transfer Connector rejected a request of an unsupported kind or with an invalid "
     "header."},
    {"ShortWireDatagram", std::string(8, '\0'), true, "Invalid Datagram",
     "The File Transfer Connector rejected an empty, invalid or unknown message."},
};

class Rejections : public TransferConnectors, public ::testing::WithParamInterface<RejectionCase> {
 protected:
  // The connector shows its console lines.
  void SetUp() override {
    setenv("WUB_CONSOLE", "Y", 1);
    TransferConnectors::SetUp();
  }
  void TearDown() override {
    if (client_) pylTerminate(&client_);
    TransferConnectors::TearDown();
    unsetenv("WUB_CONSOLE");
  }
  // Puts the data to the receiving connector's service as wubxfer's
  // element, without waiting for an answer.
  void put(const RejectionCase& c) {
    PYLAPPDEF def{};
    def.Signature = PYLAPPDEF_SIGNATURE;
    def.Version = 3;
    std::snprintf(def.Name, sizeof def.Name, "ClientGroup1");
    ASSERT_TRUE(pylClientInitialize(&def, &client_));
    PYLSYNC sync{PYLSYNC_SIGNATURE, 1, nullptr, PYLSYNC_LOCAL};
    PYLSERVICE service{};
    service.Signature = PYLSERVICE_SIGNATURE;
    service.Version = 1;
    std::snprintf(service.ServiceName, sizeof service.ServiceName, "FTReceiveService");
    PYLMSG_3 message = emptyMessage();
    message.MsgLen = static_cast<int32_t>(c.data.size());
    message.MsgBuffer =
        PYLBUFFER{0, static_cast<uint32_t>(c.data.size()), const_cast<char*>(c.data.data())};
    PYLPUTOPT options{};
    options.Signature = PYLPUTOPT_SIGNATURE;
    options.Version = 3;
    if (c.datagram) options.Options = PYLPOPT_DATAGRAM;
    HTHEME theme = 0;
    ASSERT_TRUE(
        pylPutRequest(client_, &service, &message, &options, &sync, c.datagram ? nullptr : &theme));
    ASSERT_TRUE(pylCommit(client_, &sync));
    if (theme) {
      PYLHANDLE closing = theme;
      pylCloseHandle(client_, &closing);
    }
  }
  HPYL client_ = 0;
};

TEST_P(Rejections, EveryRejectionReachesTheExceptionServiceWithItsMessageLibraryText) {
  const RejectionCase& c = GetParam();
  startConnector("FTReceive");
  put(c);
  EXPECT_TRUE(within(kPatience, [&] {
    return connectorOutput("FTReceive").find(c.reported) != std::string::npos;
  })) << connectorOutput("FTReceive");
  if (c.console != nullptr) {
    EXPECT_NE(connectorOutput("FTReceive").find(c.console), std::string::npos);
  }
  // The exception was taken: the shell refused nothing.
  EXPECT_EQ(connectorOutput("FTReceive").find("refused"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Messages, Rejections, ::testing::ValuesIn(kRejections),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ft_process
