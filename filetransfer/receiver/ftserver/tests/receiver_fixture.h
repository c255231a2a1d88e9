// The receiver inside a real dispatcher: the connector's server over
// pylmqs5 takes the far sender's file requests and data datagrams, the
// synchronizer hands them to a file-transfer plug-in whose receivers write
// into a folder of the test's own, and the receivers' responses travel back
// to the far sender.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "receiver_test_plugin.h"
#include "server_fixture.h"
#include "transfer_messages.h"

namespace wub_test {

class ReceiverTest : public ServerTest<ReceiverTestPlugIn> {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    setenv("WUB_PASSWORDKEY", "receiver-test-key", 1);
  }

  // The connector with the plug-in's settings; ReceivePath is the test's
  // folder unless the pairs name one.
  void startDispatcher(Pairs pairs = {}) {
    bool named = false;
    for (const auto& [name, value] : pairs) named = named || name == "ReceivePath";
    if (!named) pairs.emplace_back("ReceivePath", outPath_);
    ServerTest::startDispatcher(std::move(pairs));
    ASSERT_TRUE(pollUntil([this] { return library_.last.load() != nullptr; }));
  }

  // The next response, read as the sender reads it; false when none came.
  bool response(WUB_ReceiveResponse* out, int tenthsOfSeconds = 100) {
    std::string got;
    if (!answer(&got, tenthsOfSeconds)) return false;
    WUB_Hdr hdr{};
    TransferMessages reader("", 1);
    return reader.readResponse(got, &hdr, out);
  }
};

}  // namespace wub_test
