// The work queue over the broker exit pylmqsc5 and the run's throw-away
// RabbitMQ broker. The broker cannot browse (146), so a partitioned work
// queue cannot open there; the in-memory work queue keeps its units of work,
// and a partitioned one on an element of the process's own queue manager
// keeps its records beside a connection on the broker.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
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
    setenv("PYLMQS_QMGRDIR", folder_.c_str(), 1);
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

// The work queue named to an element of its own: records committed through
// the broker connection's front are there for the next opening, and its
// units of work roll back as any work queue's.
class OwnElementWorkQueue : public WorkQueueOverBroker {
 protected:
  static std::unique_ptr<yixStorageDescriptor> descriptor() {
    auto made = std::make_unique<yixStorageDescriptor>("YIXOWNWQ", true, 2, 512000);
    made->setElement("YIXWQELEM");
    return made;
  }
};

TEST_F(OwnElementWorkQueue, KeepsCommittedRecordsForTheNextOpening) {
  {
    auto first = descriptor();
    yixStorage storage(first.get());
    ASSERT_EQ(0, storage.open(hpyl_));
    PYLSYNC sync = yix_test::unitOfWork();
    yixPlugInData written(yix_test::tidBytes("OWN-KEPT").data(), 40);
    written.setUserData(4, "kept");
    ASSERT_EQ(0, storage.write(hpyl_, &written, &sync));
    ASSERT_EQ(0, storage.commit(hpyl_, &sync));
    ASSERT_EQ(0, storage.close(hpyl_));
  }
  auto second = descriptor();
  yixStorage storage(second.get());
  ASSERT_EQ(0, storage.open(hpyl_));
  yixPlugInData found(yix_test::tidBytes("OWN-KEPT").data(), 40);
  ASSERT_EQ(0, storage.read(false, hpyl_, &found, kYixSelectTid, nullptr));
  ASSERT_EQ(4u, found.getUserDataLength());
  EXPECT_EQ(0, std::memcmp("kept", found.getUserData(), 4));
  // The records are on the element's queue manager, not the broker.
  EXPECT_TRUE(std::filesystem::exists(folder_ + "/YIXWQLOCAL.qmgr"));
  for (const std::string& queue :
       rabbitmq_test::listQueues(rabbitmq_test::BrokerServer::shared().dir))
    EXPECT_EQ(queue.find("YIXOWNWQ"), std::string::npos) << queue;
}

TEST_F(OwnElementWorkQueue, RollsBackAWriteAndARead) {
  auto made = descriptor();
  yixStorage storage(made.get());
  ASSERT_EQ(0, storage.open(hpyl_));
  yix_test::expectRolledBackWriteLeavesNothing(storage, hpyl_);
  yix_test::expectRolledBackReadPutsTheRecordBack(storage, hpyl_);
}

TEST_F(OwnElementWorkQueue, AnElementThatCannotConnectFailsTheOpening) {
  yixStorageDescriptor unknown("YIXOWNWQ", true, 2, 512000);
  unknown.setElement("NOSUCHELEMENT");
  yixStorage storage(&unknown);
  EXPECT_EQ(-3, storage.open(hpyl_));
}

}  // namespace
