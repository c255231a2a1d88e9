// A connection whose transport is the loopback exit, loaded by the real
// loader: server element on subnet NET1, transport MQSeries, input queue
// IN.Q on QM1.
#pragma once

#include <cstring>
#include <string>

#include "core/route_handles.h"
#include "core/tests/test_support.h"
#include "core/text_fields.h"
#include "exits/exits.h"
#include "pyl/pyl_message.h"
#include "pyl/pyl_options.h"
#include "routes/queue_layer.h"
#include "routes/route_cache.h"

namespace pyl::test {

class LoopbackTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    handle_ = openLoopbackConnection();
  }
  void TearDown() override { closeLoopbackConnection(handle_); }

  static HPYL openLoopbackConnection() {
    HPYL handle = newConnection(PYL_ELEMENT_SERVER);
    PylConnection* connection = resolveConnection(handle);
    copyField(connection->subnet, "NET1");
    connection->transportType = 1;
    PylExitNames names{"pylloopback"};
    EXPECT_EQ(pylExitInitialize(handle, nullptr, names, PYL_ELEMENT_SERVER), 1);
    copyField(connection->exits.details.InputQueue, "IN.Q@QM1@NET1@MQSeries");
    clearErrors();
    return handle;
  }
  static void closeLoopbackConnection(HPYL handle) {
    pylCacheRouteDisable(handle);
    pylRouteTerminate(handle, 0);
    pylExitTerminate(handle, 0);
    endConnection(handle);
  }

  // A storage queue of the connection's own queue manager.
  HSTOREQ openQueue(const char* name, uint32_t options) {
    PYLROUTEDEF definition{};
    definition.Version = 2;
    definition.Options = options;
    copyField(definition.QueueName, name);
    HSTOREQ queue = 0;
    EXPECT_EQ(pylQueueOpen(handle_, &definition, &queue), 1);
    return queue;
  }

  static PYLMSG message(std::string& data) {
    PYLMSG m{};
    m.Signature = PYLMSG_SIGNATURE;
    m.Version = PYLMSG_VERSION_3;
    m.MsgLen = static_cast<int32_t>(data.size());
    m.MsgBuffer = PYLBUFFER{0, static_cast<uint32_t>(data.size()), data.data()};
    return m;
  }
  static PYLPUTOPT putOptions(uint32_t options) {
    PYLPUTOPT o{};
    o.Signature = PYLPUTOPT_SIGNATURE;
    o.Version = 3;
    o.Options = options;
    return o;
  }
  static PYLGETOPT getOptions(uint32_t options, int32_t waitLen = 0) {
    PYLGETOPT o{};
    o.Signature = PYLGETOPT_SIGNATURE;
    o.Version = 3;
    o.ReceiveOptions = options;
    o.WaitLen = waitLen;
    return o;
  }

  int32_t put(HPYL handle, HSTOREQ queue, std::string data, uint32_t options = PYLPOPT_NOSYNC) {
    PYLMSG m = message(data);
    PYLPUTOPT o = putOptions(options);
    return pylQueuePut(handle, queue, &o, nullptr, &m);
  }
  // The data of the message got, or "" after a failure.
  std::string get(HPYL handle, HSTOREQ queue, uint32_t options = 0, int32_t waitLen = 0) {
    std::string buffer(256, '\0');
    PYLMSG m = message(buffer);
    PYLGETOPT o = getOptions(options, waitLen);
    if (!pylQueueGet(handle, queue, &o, nullptr, &m)) return "";
    return buffer.substr(0, static_cast<size_t>(m.MsgLen));
  }

  HPYL handle_ = 0;
};

}  // namespace pyl::test
