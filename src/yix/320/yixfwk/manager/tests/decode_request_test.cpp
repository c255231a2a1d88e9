// The manager's reading of control requests: each request code, for a
// dispatcher that runs and one that does not, becomes the dispatcher event
// and target of the control dialogue.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/tests/model_fixture.h"
#include "oslayer/clock.h"
#include "yixfw320/yix_dispatcher.h"
#include "yixfw320/yix_manager.h"
#include "yixshr/yix_server_connector.h"

namespace yix_test {
namespace {

// What the untyped target pointer is expected to be: null, the dispatcher's configuration object,
// or a yixMiscellEvent that the test takes over and deletes.
enum class Target { None, Dispatcher, Purge };

struct Decoded {
  const char* name;
  int32_t request;
  // Null leaves the request's pointer null, which is not the same as a pointer to an empty name.
  const char* dispatcher;
  const char* component;
  // Whether the configuration of D has a dispatcher object set while the request is decoded.
  bool running;
  // The expected return value; in the rows below, 0 comes with no target and no name.
  int code;
  Target target;
  const char* handedName;  // the component name handed out, or null
};

void PrintTo(const Decoded& c, std::ostream* os) { *os << c.name; }

// The fixture builds one dispatcher D with a server S, a client C and a synchronizer P, so a
// request that names only a component has one of each kind to resolve to.
class DecodeRequest : public testing::TestWithParam<Decoded> {
 protected:
  void SetUp() override {
    auto& d = dispatcher(*connector_, "D");
    server(d, "S");
    client(d, "C");
    auto* sync = yixConfigBuilder::make<yixSynchronizerConfig>(
        "P", yixConfigBuilder::newValues(yixConfigBuilder::valuesOf(d)));
    yixConfigBuilder::addSynchronizer(d, sync);
    dispatcherConfig_ = &d;
    // A fixed clock makes the purge time exact, down to the 250 milliseconds.
    osl::setClockForTesting([] { return osl::WallTime{1700000000, 250}; });
  }
  void TearDown() override {
    // The dispatcher set by the test body is a local there and already destroyed, so the
    // configuration must let go of it before the fixture's members are torn down.
    dispatcherConfig_->setDispatcher(nullptr);
    osl::setClockForTesting(nullptr);
  }

  // Declared ahead of the manager, as are the two strings: the manager is built with pointers to
  // them, and members are destroyed in reverse order, so they outlive it.
  std::unique_ptr<urdConnectorConfig> connector_ = connector();
  yixDispatcherConfig* dispatcherConfig_ = nullptr;
  KString id_{"1"};
  KString display_{"Vela Connector"};
  yixManager manager_{nullptr, &id_, connector_.get(), nullptr, &display_, nullptr};
};

TEST_P(DecodeRequest, GivesTheEventAndItsTarget) {
  const Decoded& c = GetParam();
  // Never started: only its presence in the configuration counts.
  yixDispatcher idle(dispatcherConfig_, nullptr, yixDispatcherParts{});
  if (c.running) dispatcherConfig_->setDispatcher(&idle);
  // These strings stay in scope until the end of the test because the request holds only their
  // addresses.
  KString dispatcherName(c.dispatcher ? c.dispatcher : "");
  KString componentName(c.component ? c.component : "");
  KString actionText("action");
  ActionRequest request;
  request.dispatcherName = c.dispatcher ? &dispatcherName : nullptr;
  request.componentName = c.component ? &componentName : nullptr;
  request.actionText = &actionText;
  request.actionCode = c.request;
  void* target = nullptr;
  KString* handed = nullptr;
  EXPECT_EQ(manager_.decodeConnectorRequest(&request, &target, &handed), c.code);
  // The caller owns the name handed out; taking it over here frees it even when an assertion
  // leaves the test early.
  std::unique_ptr<KString> name(handed);
  if (c.handedName) {
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(static_cast<const char*>(*name), c.handedName);
  } else {
    EXPECT_EQ(name, nullptr);
  }
  switch (c.target) {
    case Target::None:
      EXPECT_EQ(target, nullptr);
      break;
    case Target::Dispatcher:
      // Compared by address: the target is the configuration object itself, not the dispatcher set
      // in it.
      EXPECT_EQ(target, dispatcherConfig_);
      break;
    case Target::Purge: {
      std::unique_ptr<yixMiscellEvent> when(static_cast<yixMiscellEvent*>(target));
      ASSERT_NE(when, nullptr);
      // One day, 86400 seconds, before the fixed clock: 1699913600. The milliseconds are carried
      // over unchanged.
      EXPECT_EQ(when->value, 1700000000 - 86400);
      EXPECT_EQ(when->millisecs, 250);
      break;
    }
  }
}

// The component rows show how state and kind decide the code. Starting server S gives 45 and the
// name S while D runs; with D stopped it gives 44, the same as starting D itself, and no name,
// while stopping S then gives 0. The general requests 56 and 59 take the kind from the component
// found: 59 on P gives 59, just as the plug-in request 71 does.
INSTANTIATE_TEST_SUITE_P(
    Manager, DecodeRequest,
    testing::Values(
        Decoded{"StopConnector", 50, nullptr, nullptr, false, 48, Target::None, nullptr},
        Decoded{"StopDispatcher", 52, "D", nullptr, true, 48, Target::Dispatcher, nullptr},
        Decoded{"PauseDispatcher", 53, "D", nullptr, true, 52, Target::Dispatcher, nullptr},
        Decoded{"ContinueDispatcher", 54, "D", nullptr, true, 56, Target::Dispatcher, nullptr},
        Decoded{"StartDispatcher", 55, "D", nullptr, false, 44, Target::Dispatcher, nullptr},
        Decoded{"UnknownDispatcher", 52, "X", nullptr, true, 0, Target::None, nullptr},
        Decoded{"StartServer", 60, "D", "S", true, 45, Target::Dispatcher, "S"},
        Decoded{"StartServerOfStopped", 60, "D", "S", false, 44, Target::Dispatcher, nullptr},
        Decoded{"StopServerOfStopped", 61, "D", "S", false, 0, Target::None, nullptr},
        Decoded{"StopClient", 65, "D", "C", true, 50, Target::Dispatcher, "C"},
        Decoded{"PausePlugIn", 70, "D", "P", true, 55, Target::Dispatcher, "P"},
        Decoded{"ContinuePlugIn", 71, "D", "P", true, 59, Target::Dispatcher, "P"},
        Decoded{"StartComponentIsAClient", 56, "D", "C", true, 46, Target::Dispatcher, "C"},
        Decoded{"ContinueComponentIsAPlugIn", 59, "D", "P", true, 59, Target::Dispatcher, "P"},
        Decoded{"UnknownComponent", 56, "D", "Q", true, 0, Target::None, nullptr},
        Decoded{"Purge", 72, nullptr, nullptr, false, 61, Target::Purge, nullptr},
        Decoded{"Status", 51, "D", nullptr, true, 0, Target::None, nullptr}),
    [](const testing::TestParamInfo<Decoded>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace yix_test
