// The work queue over the broker exit pylmqsc5 and the run's throw-away
// RabbitMQ broker. The broker cannot browse (146), so a partitioned work
// queue cannot open there; the in-memory work queue keeps its units of work.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "pyl/pyl.h"
#include "rabbitmq_test/broker_server.h"
#include "workqueue/tests/unit_of_work_checks.h"
#include "yixfw320/yix_storage.h"

namespace {

class WorkQueueOverBroker : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/yixwq-broker-XXXXXX";
    folder_ = mkdtemp(pattern);
    rabbitmq_test::exportSettings(rabbitmq_test::BrokerServer::shared());
    setenv("PYLDIREXITS", "pyltestfixdir", 1);
    setenv("PYL_FIXTURE_DIRECTORY", VELA_TEST_DATA_DIR "/fixture_directory_broker.txt", 1);
    setenv("PYLNODENAME", "YIXWQNODE", 1);
    setenv("NLS1_LOCALEDIR", "/usr/share/locale", 1);
    setenv("PYLFAILURETRACEDIR", folder_.c_str(), 1);
    PYLAPPDEF def{};
    def.Signature = PYLAPPDEF_SIGNATURE;
    def.Version = 3;
    std::snprintf(def.Name, sizeof def.Name, "YIXBRCLIENT");
    ASSERT_TRUE(pylClientInitialize(&def, &hpyl_));
  }
  void TearDown() override {
    if (hpyl_) pylTerminate(&hpyl_);
    std::filesystem::remove_all(folder_);
  }

  std::string folder_;
  HPYL hpyl_ = 0;
};

TEST_F(WorkQueueOverBroker, PartitionedWorkQueueCannotOpenAndLeavesNoRegistry) {
  yixStorageDescriptor descriptor("YIXBRWQ", true, 8, 512000);
  yixStorage storage(&descriptor);
  EXPECT_NE(0, storage.open(hpyl_));
  PYLERROR error{};
  pylGetLastError(&error);
  EXPECT_EQ(static_cast<uint32_t>(PYLRC_PEEK_NOT_SUPPORTED), error.Main.ReturnCode);
  for (int p = 0; p < descriptor.count(); ++p) EXPECT_EQ(0, descriptor.load(p)) << p;
  EXPECT_EQ(nullptr, descriptor.cache());
  yixStorage second(&descriptor);
  EXPECT_EQ(-3, second.open(hpyl_));
}

TEST_F(WorkQueueOverBroker, InMemoryWorkQueueRollsBackAWrite) {
  yixStorageDescriptor descriptor("YIXBRMEM", false, 0, 0);
  yixStorage storage(&descriptor);
  ASSERT_EQ(0, storage.open(hpyl_));
  yix_test::expectRolledBackWriteLeavesNothing(storage, hpyl_);
}

TEST_F(WorkQueueOverBroker, InMemoryWorkQueueRollsBackARead) {
  yixStorageDescriptor descriptor("YIXBRMEM", false, 0, 0);
  yixStorage storage(&descriptor);
  ASSERT_EQ(0, storage.open(hpyl_));
  yix_test::expectRolledBackReadPutsTheRecordBack(storage, hpyl_);
}

}  // namespace
