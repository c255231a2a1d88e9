// The plug-in library inside a real dispatcher of each operation mode that
// no file-transfer plug-in runs in: no plug-in is made, and the refusal,
// naming OpMode, reaches the event log under the dispatcher's name.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <string>

#include "plugin_fixture.h"
#include "wub_plugin_lib.h"

namespace wub_test {
namespace {

class PluginLibraryModes : public PluginDispatcherTest,
                           public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    PluginDispatcherTest::SetUp();
    eventLog_ = folder_ + "/events.log";
    setenv("PYLSYSLOGFILE", eventLog_.c_str(), 1);
  }
  void TearDown() override {
    PluginDispatcherTest::TearDown();
    unsetenv("PYLSYSLOGFILE");
  }
  // Dispatcher "DP" without a server (these modes receive on the
  // synchronizer's own element), its plug-in the file-transfer library's.
  void startFileTransferDispatcher(const char* mode) {
    config_ = &yix_test::dispatcher(
        *connector_, "DP", {{"WorkQueueCount", "0"}, {"OpMode", mode}, {"VelaEMS", "YIXRLEMS"}});
    yixConfigData* values = yix_test::inheritedValues(*config_);
    yixConfigBuilder::setPair(values, "PluginMode", "Transfer");
    yixConfigBuilder::setPair(values, "BusinessServiceName", "WUBTEST");
    element_ = yix_test::addPlugInSynchronizer(*config_, values);
    yixConfigBuilder::setPair(*element_, "VelaBE", "YIXRLSERVER");
    ASSERT_NO_FATAL_FAILURE(
        yix_test::startPlugInDispatcher(dispatcher_, config_, &fileTransfer_, "YIXRLSERVER"));
  }
  std::string events() const {
    std::ifstream in(eventLog_);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  WUB_PluginLib fileTransfer_;
  std::string eventLog_;
};

TEST_P(PluginLibraryModes, NoPluginIsMadeAndTheRefusalNamesOpMode) {
  const std::string mode = GetParam();
  ASSERT_NO_FATAL_FAILURE(startFileTransferDispatcher(mode.c_str()));
  const std::string refusal = "DP Error,The file transfer plug-in cannot run in OpMode=" + mode +
                              " of dispatcher DP: set OpMode to Synchronous or Asynchronous";
  EXPECT_TRUE(pollUntil([&] { return events().find(refusal) != std::string::npos; })) << events();
  EXPECT_NE(element_->GetState(), yixStateRun);
}

INSTANTIATE_TEST_SUITE_P(Modes, PluginLibraryModes, ::testing::Values("Coupled", "Interlocked"));

TEST(PluginLibraryOpMode, OnlyTheModesThatReceiveThemselvesAreRefused) {
  const struct {
    yixDispatcherConfig::URDOPMODE mode;
    bool refused;
  } cases[] = {{yixDispatcherConfig::Coupled, true},
               {yixDispatcherConfig::Interlocked, true},
               {yixDispatcherConfig::Synchronous, false},
               {yixDispatcherConfig::Asynchronous, false}};
  for (const auto& c : cases)
    EXPECT_EQ(WUB_PluginLib::refuseOpMode(c.mode, "D"), c.refused) << c.mode;
}

}  // namespace
}  // namespace wub_test
