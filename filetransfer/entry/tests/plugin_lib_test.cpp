// The plug-in library: run modes to plug-ins, the element's state, the
// registrations of the dispatchers' unfinished transactions, and the
// failures that leave no plug-in behind.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/yix_config_builder.h"
#include "wub_message_to_file_plugin.h"
#include "wub_plugin_lib.h"
#include "wub_resident_sender_plugin.h"
#include "wub_test_support.h"
#include "wub_transfer_plugin.h"
#include "yixfw320/yix_shell.h"

namespace {

using Pairs = std::vector<std::pair<const char*, const char*>>;

// Fixture for one library object that lives through a whole test, so restart claims made by one
// createPlugIn are still there for the next. The elements are owned here, but the plug-ins are
// not: a test that gets one must hand it to destroyPlugIn itself.
class PluginLibrary : public wub_test::TracedTest {
 protected:
  // A synchronizer element holding the pairs.
  yixSynchronizerConfig* element(const Pairs& pairs) {
    yixConfigData* values = yixConfigBuilder::newValues(nullptr);
    for (const auto& [name, value] : pairs) yixConfigBuilder::setPair(values, name, value);
    // A plug-in still alive keeps its element.
    if (element_) earlier_.push_back(std::move(element_));
    element_.reset(yixConfigBuilder::make<yixSynchronizerConfig>("FT", values));
    return element_.get();
  }
  // element replaces element_ on each call, so after create returns, element_ is the element that
  // this very call worked on, whether or not a plug-in came back. The tests rely on this when they
  // read GetState.
  yixPlugIn* create(const Pairs& pairs, const char* dispatcher = "D") {
    KString name(dispatcher);
    return library_.createPlugIn(name, element(pairs), &shell_);
  }

  WUB_PluginLib library_;
  // No synchronizer behind it: every call the plug-in makes is refused.
  yixShell shell_{nullptr};
  std::vector<std::unique_ptr<yixSynchronizerConfig>> earlier_;
  std::unique_ptr<yixSynchronizerConfig> element_;
};

// Two ways to end without a plug-in object. "transfer" and "Bogus" are turned down by
// loadParameters, which shows that mode names are case-sensitive. "MessageForward" loads, but its
// create operation returns null, and the 4 in the trace is its run mode number.
TEST_F(PluginLibrary, RunModesThatMakeNoPlugin) {
  struct Case {
    const char* mode;
    const char* traced;
  } cases[] = {
      {"transfer", "Loading PlugIn parameters failed."},
      {"Bogus", "Loading PlugIn parameters failed."},
      {"MessageForward", "Creating PlugIn (4) failed"},
  };
  for (const Case& c : cases) {
    // A fresh capture for each case, so a text traced by the case before cannot satisfy this one.
    capture_.emplace();
    EXPECT_EQ(create({{"PluginMode", c.mode}, {"BusinessServiceName", "FTService"}}), nullptr)
        << c.mode;
    EXPECT_TRUE(traced(c.traced)) << c.mode;
    // destroyPlugIn traces this text, and no object existed for it to delete.
    EXPECT_FALSE(traced("Terminating Plugin")) << c.mode;
    // createPlugIn sets the start state on entry and the run state as its last step, so each early
    // return leaves yixStateStart.
    EXPECT_EQ(element_->GetState(), yixStateStart) << c.mode;
  }
}

// Unlike the modes above, the object exists here when initPlugin fails. createPlugIn passes it to
// destroyPlugIn itself, so the caller gets null and has nothing to free.
TEST_F(PluginLibrary, FailingInitialisationDestroysThePlugin) {
  // The transfer mode needs the business service's name.
  EXPECT_EQ(create({{"PluginMode", "Transfer"}}), nullptr);
  EXPECT_TRUE(traced("Unable to resolve BusinessServiceName"));
  EXPECT_TRUE(traced("Terminating Plugin"));
  EXPECT_TRUE(traced("initPlugin failed."));
  EXPECT_EQ(element_->GetState(), yixStateStart);
}

TEST_F(PluginLibrary, EachModeMakesItsPlugin) {
  struct Case {
    const char* mode;
    const char* initialized;
    // Captureless lambdas convert to this plain function pointer. The dynamic_cast yields null for
    // an unrelated class, so it tells which plug-in the mode really made.
    bool (*isMode)(yixPlugIn*);
  } cases[] = {
      {"Cancel", "Cancel Plugin Initialized",
       [](yixPlugIn* p) { return dynamic_cast<WUB_CancelPlugin*>(p) != nullptr; }},
      {"UserInterface", "User Interface Plugin Initialized",
       [](yixPlugIn* p) { return dynamic_cast<WUB_UserInterfacePlugin*>(p) != nullptr; }},
  };
  for (const Case& c : cases) {
    capture_.emplace();
    yixPlugIn* plugIn = create({{"PluginMode", c.mode}, {"BusinessServiceName", "FTService"}});
    ASSERT_NE(plugIn, nullptr) << c.mode;
    EXPECT_TRUE(c.isMode(plugIn)) << c.mode;
    EXPECT_TRUE(traced(c.initialized)) << c.mode;
    EXPECT_TRUE(traced("Plugin built on ")) << c.mode;
    EXPECT_EQ(element_->GetState(), yixStateRun) << c.mode;
    library_.destroyPlugIn(plugIn);
    EXPECT_TRUE(traced("Terminating Plugin")) << c.mode;
  }
}

TEST_F(PluginLibrary, RegistrationsAreFoundByTheirExactName) {
  XactDescTag descriptors[2] = {};
  descriptors[0].TID[0] = 'a';
  descriptors[1].TID[0] = 'b';
  KString name("Dispatcher1");
  // The three-argument connect of the base class keeps the registration under its name; the
  // two-argument one below answers 0 and stores nothing.
  ASSERT_EQ(static_cast<yixPlugInLib&>(library_).connect(name, 2, descriptors), 0);
  EXPECT_EQ(library_.connect(2, descriptors), 0);
  const DispDescTag* node = nullptr;
  EXPECT_EQ(library_.findConnectorDescriptor(name, &node), WUB_Success);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->count, 2);
  // The second descriptor is checked as well, to see that the array is reachable past its first
  // entry and in its order.
  EXPECT_EQ(node->descriptors[1].TID[0], 'b');
  // A different case, a shorter prefix and a longer name must each miss.
  for (const char* other : {"dispatcher1", "Dispatcher", "Dispatcher12"}) {
    KString unknown(other);
    EXPECT_EQ(library_.findConnectorDescriptor(unknown, &node), WUB_ConnDescNotFound) << other;
    // node still held the match from before, so a failed lookup has to overwrite it with null.
    EXPECT_EQ(node, nullptr);
  }
}

// Every synchronizer of a dispatcher creates its plug-in under the
// dispatcher's name: one transfer plug-in rebuilds the unfinished transfers,
// a second would rebuild them again.
TEST_F(PluginLibrary, OnlyOneTransferPluginOfADispatcherGetsItsRestarts) {
  wub_test::TempDir home("ft_restart_claims");
  ASSERT_FALSE(home.path().empty());
  setenv("ORVANE_QUVO_HOME", home.path().c_str(), 1);
  XactDescTag first[2] = {};
  XactDescTag other[1] = {};
  KString dispatcher("D");
  KString otherDispatcher("E");
  // The counts differ, 2 for D and 1 for E, so restartCount also tells whose registration a
  // plug-in was given.
  library_.yixPlugInLib::connect(dispatcher, 2, first);
  library_.yixPlugInLib::connect(otherDispatcher, 1, other);
  const DispDescTag* node = nullptr;
  ASSERT_EQ(library_.findConnectorDescriptor(dispatcher, &node), WUB_Success);
  const Pairs transfer = {{"PluginMode", "Transfer"}, {"BusinessServiceName", "FTService"}};
  struct Step {
    Pairs pairs;
    const char* dispatcher;
    bool made;
    int count;     // the restarts the plug-in got
    bool takenUp;  // told that another plug-in has them
  } steps[] = {
      // A plug-in that never restarts takes nothing away.
      {{{"PluginMode", "Cancel"}, {"BusinessServiceName", "FTService"}}, "D", true, 2, false},
      // One whose start-up fails leaves them to the next.
      {{{"PluginMode", "Transfer"}}, "D", false, 0, false},
      {transfer, "D", true, 2, false},
      {transfer, "D", true, 0, true},
      {transfer, "E", true, 1, false},
  };
  std::vector<yixPlugIn*> made;
  // The order of the steps matters, because claims carry over. Cancel is handed D's list without
  // claiming it; the failing Transfer claims it and gives it back; the next Transfer keeps it; the
  // one after finds it claimed and gets 0; E has a registration of its own.
  for (const Step& step : steps) {
    capture_.emplace();
    yixPlugIn* plugIn = create(step.pairs, step.dispatcher);
    const std::string which = std::string(step.pairs[0].second) + " under " + step.dispatcher;
    EXPECT_EQ(traced("Restarts of \"D\" taken up by another plug-in"), step.takenUp) << which;
    ASSERT_EQ(plugIn != nullptr, step.made) << which;
    if (plugIn == nullptr) continue;
    made.push_back(plugIn);
    const auto* base = static_cast<WUB_PluginBase*>(plugIn);
    EXPECT_EQ(base->restartCount(), step.count) << which;
    EXPECT_EQ(base->restartList() != nullptr, step.count > 0) << which;
  }
  // made skips the failed step, so index 1 is the first Transfer that started. The equal pointers
  // show that it was handed the registration's own array and not a copy.
  EXPECT_EQ(static_cast<WUB_PluginBase*>(made[1])->restartList(), node->descriptors);
  // The plug-ins go before the home variable is unset, so it stays in place for their whole life.
  for (yixPlugIn* plugIn : made) library_.destroyPlugIn(plugIn);
  unsetenv("ORVANE_QUVO_HOME");
}

TEST_F(PluginLibrary, UserInterfaceAcceptsEveryRequestAndDoesNothingWithIt) {
  yixPlugIn* plugIn = create({{"PluginMode", "UserInterface"}, {"BusinessServiceName", "UI"}});
  ASSERT_NE(plugIn, nullptr);
  auto* ui = static_cast<WUB_UserInterfacePlugin*>(plugIn);
  EXPECT_EQ(ui->dispatchRequest(nullptr, nullptr), WUB_Success);
  library_.destroyPlugIn(plugIn);
}

}  // namespace
