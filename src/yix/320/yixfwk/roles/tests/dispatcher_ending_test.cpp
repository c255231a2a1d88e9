// A dispatcher on its way out: its last plug-in was stopped by name, so it
// stops its client, which the test holds. What is asked of it meanwhile
// neither starts a component its stop would take with it nor takes the
// stop's budget away; the manager refuses a pause or continue with the
// reason, and leaves a start to the end of the stop, as the dispatcher
// does with one that reaches it now.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "roles/tests/asked_control_server.h"
#include "roles/tests/dispatcher_fixture.h"

namespace {

using namespace yix_test;

class DispatcherEnding : public DispatcherTest {
 protected:
  void SetUp() override {
    DispatcherTest::SetUp();
    holdRoleEnds = true;
    synchronizer(config_, "P");
    client(config_, "C", {{"VelaClient", "YIXDSPEER"}});
    ASSERT_EQ(startDispatcher(), 0);
    config_.setDispatcher(dispatcher_.get());
    ASSERT_TRUE(running());
    post(named(51, "P"));
    ASSERT_TRUE(pollUntil([&] { return reported(eventReport(0x19, "Shell/PlugIn P")); }));
    ASSERT_TRUE(pollUntil([&] { return dispatcher_->runState() == yixDispatcher::kStopping; }));
  }
  void TearDown() override {
    config_.setDispatcher(nullptr);
    releaseAll();
    DispatcherTest::TearDown();
  }
  // Posts a start of the synchronizer Nobody, which is refused: once that
  // is reported, what was posted before it was handled.
  void settle() {
    post(named(47, "Nobody"));
    ASSERT_TRUE(
        pollUntil([&] { return reported(eventReport(0x8000003C, "D synchronizer Nobody")); }));
  }
};

// A start of a configured component is not refused, since the tool was
// told it was done before this stop began: it is kept for the manager,
// which starts the whole dispatcher again once it has ended.
TEST_F(DispatcherEnding, StartsNoComponentAndKeepsItsStopWhateverIsAsked) {
  const size_t made = synchronizersMade();
  EXPECT_FALSE(dispatcher_->startAskedDuringEnd());
  post(named(47, "P"));
  post(named(46, "C"));
  auto* pause = new yixTriggerEvent;
  pause->type = 52;
  post(pause);
  settle();
  EXPECT_EQ(synchronizersMade(), made);
  EXPECT_FALSE(reported(eventReport(0x63, "Shell/PlugIn P")));
  EXPECT_FALSE(reported(eventReport(0x8000003C, "D synchronizer P")));
  EXPECT_FALSE(reported(eventReport(0x8000003C, "D client C")));
  EXPECT_TRUE(dispatcher_->startAskedDuringEnd());
  EXPECT_EQ(dispatcher_->runState(), yixDispatcher::kStopping);
  EXPECT_TRUE(dispatcher_->ends());
  releaseAll();
  ASSERT_TRUE(ended());
  EXPECT_FALSE(reported(eventReport(0x8000004F, "D")));
  EXPECT_EQ(synchronizersMade(), made);
}

struct AskedOfAnEndingDispatcher {
  int32_t code;
  const char* component;
  const char* why;  // the refusal, "" for a request carried out
};

TEST_F(DispatcherEnding, TheManagerRefusesAPauseOrContinueAndSaysWhy) {
  const std::vector<AskedOfAnEndingDispatcher> asked = {
      {YIXS_PAUSE_DISPATCHER, "", "Dispatcher [D] is stopping."},
      {YIXS_CONTINUE_DISPATCHER, "", "Dispatcher [D] is stopping."},
      {YIXS_CLIENT_FIRST + 2, "C", "Dispatcher [D] is stopping."},
      {YIXS_PLUGIN_FIRST + 3, "P", "Dispatcher [D] is stopping."},
      // A stop finds done what it asks for; a start waits for the end.
      {YIXS_STOP_DISPATCHER, "", ""},
      {YIXS_CLIENT_FIRST + 1, "C", ""},
      {YIXS_START_DISPATCHER, "", ""},
      {YIXS_PLUGIN_FIRST, "P", ""},
      {YIXS_CLIENT_FIRST, "C", ""},
  };
  AskedControlServer server(top_.get());
  for (const AskedOfAnEndingDispatcher& c : asked)
    EXPECT_STREQ(static_cast<const char*>(server.ask(config_, c.code, c.component)), c.why)
        << c.code << " " << c.component;
  // Once it has ended, and until the manager takes it away, it is not
  // running, as the tools show it.
  releaseAll();
  ASSERT_TRUE(ended());
  for (const AskedOfAnEndingDispatcher& c : asked) {
    const std::string why = *c.why ? "Dispatcher [D] is not running." : "";
    EXPECT_EQ(static_cast<const char*>(server.ask(config_, c.code, c.component)), why)
        << c.code << " " << c.component;
  }
}

}  // namespace
