// A dispatcher over a real connection of the messaging function API
// (transport exit pylmqs5, error-action exit yixear on its element), with a
// connector tree built as a loader builds it, recording role threads, test
// synchronizers and a process clock the test moves.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "model/tests/model_fixture.h"
#include "roles/tests/recording_role.h"
#include "roles/tests/test_synchronizer.h"
#include "threads/tests/moved_clock.h"
#include "threads/tests/worker_test_support.h"
#include "yixfw320/yix_dispatcher.h"
#include "yixfw320/yix_role_threads.h"
#include "yixfw320/yix_storage.h"
#include "yixfw320/yix_transaction.h"

namespace yix_test {

// An event the dispatcher reported, as the fixture's server records it.
inline std::string eventReport(uint32_t code, const std::string& inserts) {
  return std::to_string(code) + " " + inserts;
}

inline yixSynchronizerConfig& synchronizer(yixDispatcherConfig& owner, const char* name,
                                           Pairs pairs = {}) {
  auto* made = yixConfigBuilder::make<yixSynchronizerConfig>(
      name, yixConfigBuilder::newValues(yixConfigBuilder::valuesOf(owner)));
  yixConfigBuilder::addSynchronizer(owner, made);
  setPairs(*made, pairs);
  return *made;
}

class DispatcherTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    std::string pattern = "/tmp/yixds-XXXXXX";
    folder_ = mkdtemp(pattern.data());
    setenv("PYLMQS_QMGRDIR", folder_.c_str(), 1);
    setenv("PYLDIREXITS", "pyltestfixdir", 1);
    setenv("PYL_FIXTURE_DIRECTORY", directory().c_str(), 1);
    setenv("PYLNODENAME", "YIXDSNODE", 1);
    setenv("NLS1_LOCALEDIR", "/usr/share/locale", 1);
    clock_.emplace();
  }
  void TearDown() override {
    dropStore();
    if (dispatcher_) {
      dispatcher_->end(false);
      releaseAll();
      EXPECT_TRUE(dispatcher_->waitForEnd(30000));
      dispatcher_.reset();
    }
    clock_.reset();
    std::filesystem::remove_all(folder_);
    ReportingTest::TearDown();
  }

  // The directory answers of the test's elements.
  virtual std::string directory() const {
    return VELA_TEST_DATA_DIR "/roles/tests/dispatcher_directory.txt";
  }
  // The client element of the test's own front on the work queue.
  virtual const char* storeElement() const { return "YIXDSPEER"; }
  // The test's own front on the dispatcher's work queue, on a connection of
  // its own (made at the first use).
  yixStorage& store() {
    if (!store_) {
      PYLAPPDEF def{};
      def.Signature = PYLAPPDEF_SIGNATURE;
      def.Version = 3;
      std::snprintf(def.Name, sizeof def.Name, "%s", storeElement());
      EXPECT_TRUE(pylClientInitialize(&def, &storeConnection_));
      store_ = std::make_unique<yixStorage>(dispatcher_->descriptor());
      EXPECT_EQ(store_->open(storeConnection_), 0);
      storeSync_.Signature = PYLSYNC_SIGNATURE;
      storeSync_.Version = 1;
      storeSync_.Type = PYLSYNC_LOCAL;
    }
    return *store_;
  }
  HPYL storeConnection() const { return storeConnection_; }
  // Lets the front go with its dispatcher.
  void dropStore() {
    store_.reset();
    if (storeConnection_) pylTerminate(&storeConnection_);
  }
  // A committed transaction record of the TID, written through that front.
  void storeTransaction(const uint8_t* tid, yix_message_direction direction, const char* agent,
                        uint32_t status) {
    yixStorage& front = store();
    yixTransaction transaction(direction, agent, false);
    transaction.setTID(tid);
    transaction.setStatus(status);
    ASSERT_EQ(front.createTID(storeConnection_, &transaction, &storeSync_), 0);
    ASSERT_EQ(front.commit(storeConnection_, &storeSync_), 0);
  }
  // Moves the process clock on.
  void advanceClock(int64_t milliseconds) { clock_->advance(milliseconds); }

  yixDispatcherParts parts() {
    yixDispatcherParts made;
    if (realRoles) made.roles = yixStandardRoles(nullptr, receiveWait);
    if (!realRoles)
      made.roles = [this](yixRole role, int, yixStorageDescriptor*) {
        auto recording = std::make_unique<RecordingRole>();
        if (holdRoleEnds) recording->heldBy = &released_;
        recording->onSeen = [this, role](const Seen& seen) {
          std::lock_guard<std::mutex> lock(mutex_);
          log_.push_back({role, seen});
        };
        std::lock_guard<std::mutex> lock(mutex_);
        roles_[role].push_back(recording.get());
        return std::unique_ptr<yixTriggerable>(std::move(recording));
      };
    made.synchronizers = [this](yixSynchronizerConfig* config, const KString&, int,
                                yixDispatcher* dispatcher, yixPlugInLib*) {
      auto sync = std::make_unique<TestSynchronizer>(config, dispatcher);
      sync->releasedBy = &released_;
      sync->keepMessage = [this](std::unique_ptr<yixVelaMessage> message) {
        std::lock_guard<std::mutex> lock(mutex_);
        messages_.push_back(std::move(message));
      };
      sync->onSeen = [this](const SyncSeen& seen) {
        std::lock_guard<std::mutex> lock(mutex_);
        syncLog_.push_back(seen);
      };
      if (configureSynchronizer) configureSynchronizer(*sync);
      std::lock_guard<std::mutex> lock(mutex_);
      synchronizers_[static_cast<const char*>(config->getName())] = sync.get();
      ++synchronizersMade_;
      return std::unique_ptr<yixSynchronizer>(std::move(sync));
    };
    return made;
  }

  // Starts the dispatcher "D" (or another) on the control element.
  int startDispatcher(const char* element = "YIXDSCONTROL", yixDispatcherConfig* config = nullptr) {
    dispatcher_ = std::make_unique<yixDispatcher>(config ? config : &config_, nullptr, parts());
    KString control(element);
    return dispatcher_->start(&control, nullptr, nullptr);
  }
  // The dispatcher has connected and started its components.
  bool running() {
    return pollUntil([this] {
      return dispatcher_->runState() == yixDispatcher::kRunning &&
             (config_.getNumSynchronizers() == 0 || !synchronizers().empty());
    });
  }
  bool ended() { return dispatcher_->waitForEnd(20000); }

  // The roles made so far, of one kind, in creation order; alive only while
  // their component is.
  std::vector<RecordingRole*> roles(yixRole role) {
    std::lock_guard<std::mutex> lock(mutex_);
    return roles_[role];
  }
  std::map<std::string, TestSynchronizer*> synchronizers() {
    std::lock_guard<std::mutex> lock(mutex_);
    return synchronizers_;
  }
  TestSynchronizer& sync(const char* name = "P") { return *synchronizers().at(name); }
  // How many the creation function made (an address may be reused).
  size_t synchronizersMade() {
    std::lock_guard<std::mutex> lock(mutex_);
    return synchronizersMade_;
  }
  // What every role and synchronizer was given, kept after they are gone.
  std::vector<std::pair<yixRole, Seen>> roleLog() {
    std::lock_guard<std::mutex> lock(mutex_);
    return log_;
  }
  // What the roles of one kind were given, of one event kind.
  std::vector<Seen> given(yixRole role, int type) {
    std::vector<Seen> found;
    for (auto& [who, seen] : roleLog())
      if (who == role && seen.type == type) found.push_back(seen);
    return found;
  }
  std::vector<SyncSeen> syncLog() {
    std::lock_guard<std::mutex> lock(mutex_);
    return syncLog_;
  }
  size_t syncCount(int type) {
    size_t n = 0;
    for (const SyncSeen& s : syncLog()) n += s.type == type;
    return n;
  }
  // Lets every stubborn synchronizer and held role end, those gone
  // included.
  void releaseAll() { released_ = true; }
  bool reported(const std::string& report) {
    for (const std::string& r : taken())
      if (r == report) return true;
    return false;
  }
  size_t countReported(const std::string& report) {
    size_t n = 0;
    for (const std::string& r : taken()) n += r == report;
    return n;
  }
  // Posts an event to the dispatcher, which owns it.
  void post(yixTriggerEvent* event) {
    const int rc = dispatcher_->event(event, false);
    if (rc != 0) delete event;
    ASSERT_EQ(rc, 0);
  }
  yixNameEvent* named(int kind, const char* name) {
    auto* made = new yixNameEvent;
    made->type = kind;
    made->name = name;
    return made;
  }

  std::function<void(TestSynchronizer&)> configureSynchronizer;
  // The real role threads (their receives cut to receiveWait ms) instead
  // of the recording ones.
  bool realRoles = false;
  int32_t receiveWait = 200;
  // The recording roles, asked to stop, end only at releaseAll.
  bool holdRoleEnds = false;
  std::unique_ptr<urdConnectorConfig> top_ = connector();
  yixDispatcherConfig& config_ =
      dispatcher(*top_, "D", {{"WorkQueueCount", "0"}, {"OpMode", "Asynchronous"}});
  std::unique_ptr<yixDispatcher> dispatcher_;

 private:
  std::string folder_;
  std::optional<MovedClock> clock_;
  std::mutex mutex_;
  std::map<yixRole, std::vector<RecordingRole*>> roles_;
  std::map<std::string, TestSynchronizer*> synchronizers_;
  size_t synchronizersMade_ = 0;
  std::vector<std::pair<yixRole, Seen>> log_;
  std::vector<SyncSeen> syncLog_;
  std::atomic<bool> released_{false};
  // The synchronizers' responses, kept until the test ends.
  std::vector<std::unique_ptr<yixVelaMessage>> messages_;
  HPYL storeConnection_ = 0;
  PYLSYNC storeSync_{};
  std::unique_ptr<yixStorage> store_;
};

}  // namespace yix_test
