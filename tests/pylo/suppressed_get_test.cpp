// A plain get whose message the default actions send on as an exception
// message: with no syncpoint the element is told nothing came, so the
// message must not wait in its unit of work either. Over the real core, the
// embedded queue manager and the LDIF directory.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "message_text.h"
#include "pyl/pyl.h"
#include "pylo/pylo.h"
#include "session_environment.h"

namespace {
namespace suppressed {

using pylo_test::dataOf;
using pylo_test::textOf;

// Outside a unit of work, so what is stored waits at once.
constexpr unsigned long kInOut =
    VELA_STQ_OPEN_OUTPUT | VELA_STQ_OPEN_INPUT | VELA_STQ_OPEN_NON_XACTIONAL;

VelaStoreOptions unsynchronised() {
  VelaStoreOptions options;
  options.setSyncpointDef(VelaSyncpointDef(Vela::SyncNone));
  return options;
}

VelaRetrieveOptions noWait() {
  VelaRetrieveOptions options;
  options.setWaitInterval(0);
  options.setSyncpointDef(VelaSyncpointDef(Vela::SyncNone));
  return options;
}

// A message without trailers, stored straight onto a queue.
bool storeNative(VelaClient& client, const char* queueName, const std::string& data) {
  VelaStorageQueue queue(client, queueName, kInOut);
  VelaStorable storable(data.data(), static_cast<int>(data.size()));
  return queue.isOpen() && queue.store(storable, unsynchronised()) && queue.close();
}

// The data of each message waiting on a queue, taken off it.
std::vector<std::string> takeAll(VelaClient& client, const char* queueName) {
  std::vector<std::string> taken;
  VelaStorageQueue queue(client, queueName, kInOut);
  while (queue.isOpen()) {
    std::unique_ptr<VelaStorable> storable(queue.retrieve(noWait()));
    if (!storable) break;
    taken.push_back(dataOf(*storable));
  }
  queue.close();
  return taken;
}

// What a plain get of a message without trailers leaves once the default
// actions have sent the message on to the exception service (PYLEMS): with
// no syncpoint nothing is told and nothing waits in the unit of work, so a
// rollback brings nothing back; under the local syncpoint the warning is
// told and the take stays the caller's to commit or roll back.
struct Case {
  const char* name;
  Vela::SyncType sync;
  bool told;
  size_t backAfterRollback;
};

class SuppressedGets : public ::testing::TestWithParam<Case> {};

TEST_P(SuppressedGets, AMessageSentOnIsHeldOnlyWhereTheCallerIsTold) {
  const Case& c = GetParam();
  pylo_test::SessionEnvironment environment;
  VelaClient client("OmClient");
  VelaBusinessElement element("OmKeptElement");
  ASSERT_TRUE(client.isConnected()) << textOf(client.error());
  ASSERT_TRUE(element.isConnected()) << textOf(element.error());
  const std::string data = "a native message for a plain get";
  ASSERT_TRUE(storeNative(client, "OM.KEPT", data)) << textOf(client.error());
  VelaGetOptions plain;
  plain.setWaitInterval(pylo_test::kWaitMillis);
  plain.setSyncpointDef(VelaSyncpointDef(c.sync));
  std::unique_ptr<VelaBeRequest> request(element.get(plain));
  EXPECT_EQ(request, nullptr);
  ASSERT_EQ(element.anyError(), c.told) << textOf(element.error());
  if (c.told) {
    EXPECT_EQ(element.error().returnCode(Vela::Primary), PYLRC_MESSAGE_SUPPRESSED);
  }
  const std::vector<std::string> sentOn = takeAll(client, "PYLEMS");
  ASSERT_EQ(sentOn.size(), 1u);
  EXPECT_EQ(sentOn[0].find(data), 0u);
  ASSERT_TRUE(element.rollbackLocal()) << textOf(element.error());
  const std::vector<std::string> back = takeAll(client, "OM.KEPT");
  ASSERT_EQ(back.size(), c.backAfterRollback);
  if (!back.empty()) {
    EXPECT_EQ(back[0], data);
  }
}

INSTANTIATE_TEST_SUITE_P(Syncpoints, SuppressedGets,
                         ::testing::Values(Case{"None", Vela::SyncNone, false, 0},
                                           Case{"Local", Vela::SyncLocal, true, 1}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

// A plain get is outside the caller's unit of work: a message it finds sent
// on must not settle what the unit already holds. A take under the local
// syncpoint, then a plain get whose message is sent on, then a rollback:
// the first message is back on its queue and its exception copy gone.
TEST(SuppressedGetsBesideAUnit, APlainGetLeavesTheCallersUnitToItsRollback) {
  pylo_test::SessionEnvironment environment;
  VelaClient client("OmClient");
  VelaBusinessElement element("OmKeptElement");
  ASSERT_TRUE(client.isConnected()) << textOf(client.error());
  ASSERT_TRUE(element.isConnected()) << textOf(element.error());
  const std::string held = "a message the unit holds";
  const std::string plain = "a message for a plain get";
  const auto getWith = [&](Vela::SyncType sync) {
    VelaGetOptions options;
    options.setWaitInterval(pylo_test::kWaitMillis);
    options.setSyncpointDef(VelaSyncpointDef(sync));
    return std::unique_ptr<VelaBeRequest>(element.get(options));
  };
  ASSERT_TRUE(storeNative(client, "OM.KEPT", held)) << textOf(client.error());
  EXPECT_EQ(getWith(Vela::SyncLocal), nullptr);
  ASSERT_TRUE(element.anyError());
  ASSERT_EQ(element.error().returnCode(Vela::Primary), PYLRC_MESSAGE_SUPPRESSED);
  ASSERT_TRUE(storeNative(client, "OM.KEPT", plain)) << textOf(client.error());
  EXPECT_EQ(getWith(Vela::SyncNone), nullptr);
  EXPECT_FALSE(element.anyError()) << textOf(element.error());
  ASSERT_TRUE(element.rollbackLocal()) << textOf(element.error());
  const std::vector<std::string> back = takeAll(client, "OM.KEPT");
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0], held);
  const std::vector<std::string> sentOn = takeAll(client, "PYLEMS");
  ASSERT_EQ(sentOn.size(), 1u);
  EXPECT_EQ(sentOn[0].find(plain), 0u);
}

}  // namespace suppressed
}  // namespace
