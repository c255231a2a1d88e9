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

// An element and a client on their own environment; get() is the element's
// get with the given syncpoint.
template <class Param>
class ElementAndClient : public ::testing::TestWithParam<Param> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(client.isConnected()) << textOf(client.error());
    ASSERT_TRUE(element.isConnected()) << textOf(element.error());
  }

  std::unique_ptr<VelaBeRequest> get(Vela::SyncType sync) {
    VelaGetOptions options;
    options.setWaitInterval(pylo_test::kWaitMillis);
    options.setSyncpointDef(VelaSyncpointDef(sync));
    return std::unique_ptr<VelaBeRequest>(element.get(options));
  }

  pylo_test::SessionEnvironment environment;
  VelaClient client{"OmClient"};
  VelaBusinessElement element{"OmKeptElement"};
};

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

class SuppressedGets : public ElementAndClient<Case> {};

TEST_P(SuppressedGets, AMessageSentOnIsHeldOnlyWhereTheCallerIsTold) {
  const Case& c = GetParam();
  const std::string data = "a native message for a plain get";
  ASSERT_TRUE(storeNative(client, "OM.KEPT", data)) << textOf(client.error());
  EXPECT_EQ(get(c.sync), nullptr);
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

// A plain get whose message is sent on beside a take the caller's unit
// already holds: committing the unit would settle that take too, so the
// plain take stays in the unit and the caller is told (warning 26). Once the
// caller settled the unit, the plain take is made final again untold.
struct BesideCase {
  const char* name;
  bool commitFirst;
  bool told;
  std::vector<std::string> backAfterRollback;
};

class SuppressedGetsBesideAUnit : public ElementAndClient<BesideCase> {};

constexpr char kHeld[] = "a message the unit holds";
constexpr char kPlain[] = "a message for a plain get";

TEST_P(SuppressedGetsBesideAUnit, APlainGetLeavesTheCallersUnitToItsRollback) {
  const BesideCase& c = GetParam();
  ASSERT_TRUE(storeNative(client, "OM.KEPT", kHeld)) << textOf(client.error());
  EXPECT_EQ(get(Vela::SyncLocal), nullptr);
  ASSERT_TRUE(element.anyError());
  ASSERT_EQ(element.error().returnCode(Vela::Primary), PYLRC_MESSAGE_SUPPRESSED);
  if (c.commitFirst) {
    ASSERT_TRUE(element.commitLocal()) << textOf(element.error());
  }
  ASSERT_TRUE(storeNative(client, "OM.KEPT", kPlain)) << textOf(client.error());
  EXPECT_EQ(get(Vela::SyncNone), nullptr);
  ASSERT_EQ(element.anyError(), c.told) << textOf(element.error());
  if (c.told) {
    EXPECT_EQ(element.error().returnCode(Vela::Primary), PYLRC_MESSAGE_SUPPRESSED);
  }
  ASSERT_TRUE(element.rollbackLocal()) << textOf(element.error());
  EXPECT_EQ(takeAll(client, "OM.KEPT"), c.backAfterRollback);
  // Each exception copy went out outside the unit and stays.
  const std::vector<std::string> sentOn = takeAll(client, "PYLEMS");
  ASSERT_EQ(sentOn.size(), 2u);
  EXPECT_EQ(sentOn[0].find(kHeld), 0u);
  EXPECT_EQ(sentOn[1].find(kPlain), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Syncpoints, SuppressedGetsBesideAUnit,
    ::testing::Values(BesideCase{"UnitHoldsATake", false, true, {kHeld, kPlain}},
                      BesideCase{"UnitSettled", true, false, {}}),
    [](const ::testing::TestParamInfo<BesideCase>& info) { return std::string(info.param.name); });

}  // namespace suppressed
}  // namespace
