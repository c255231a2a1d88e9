// A queue-manager folder with a small memory of non-persistent messages,
// queues Q and R, and the puts and gets the memory store's tests share.
#pragma once

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "qmgr/queue_manager.h"
#include "tests/store_fixture.h"

struct Got {
  mqs::Outcome outcome = mqs::Outcome::NoMessage;
  std::string data;
  mqs::MessageRecord record;
};

class MemoryStoreTest : public QmgrFolderTest {
 protected:
  void SetUp() override {
    QmgrFolderTest::SetUp();
    setenv("PYLMQS_MEMORY_MB", "1", 1);  // small, so filling it is quick
    open();
  }
  void TearDown() override {
    qm_.reset();
    unsetenv("PYLMQS_MEMORY_MB");
    QmgrFolderTest::TearDown();
  }
  void open() {
    qm_.reset();
    qm_ = std::make_unique<mqs::QueueManager>(folder_, "QM");
    for (const char* queue : {"Q", "R"}) qm_->defineQueue(queue, "");
  }
  static mqs::MessageRecord message(const std::string& data, bool persistent,
                                    int32_t priority = 0) {
    mqs::MessageRecord m;
    m.data.assign(data.begin(), data.end());
    m.persistence = persistent ? 1 : 0;
    m.priority = priority;
    return m;
  }
  static void put(mqs::QueueManager& qm, const std::string& queue, const std::string& data,
                  bool persistent, int64_t unit = 0, int32_t priority = 0) {
    mqs::MessageRecord m = message(data, persistent, priority);
    ASSERT_EQ(qm.put(queue, m, unit), mqs::Outcome::Done);
  }
  static Got get(mqs::QueueManager& qm, const std::string& queue, mqs::GetRequest request = {},
                 mqs::BrowseCursor* cursor = nullptr) {
    std::vector<char> buffer(1 << 20);
    request.queue = queue;
    request.buffer = buffer.data();
    request.bufferSize = static_cast<uint32_t>(buffer.size());
    request.cursor = cursor;
    Got got;
    got.outcome = qm.get(request, got.record);
    if (got.outcome == mqs::Outcome::Done) got.data.assign(buffer.data(), got.record.dataLength());
    return got;
  }
  // Non-persistent messages of `bytes` bytes each, of the letters from 'a'
  // to `last`, put on Q; what was sent.
  std::vector<std::string> putLetters(char last, size_t bytes) {
    std::vector<std::string> sent;
    for (char c = 'a'; c <= last; ++c) {
      sent.emplace_back(bytes, c);
      put(*qm_, "Q", sent.back(), false);
    }
    return sent;
  }
  std::vector<std::string> drain(const std::string& queue) {
    std::vector<std::string> all;
    for (Got got = get(*qm_, queue); got.outcome == mqs::Outcome::Done; got = get(*qm_, queue))
      all.push_back(got.data);
    return all;
  }
  // Overwrites four bytes inside `data` where the memory store keeps it.
  void damageInMemory(const std::string& data) const {
    std::fstream mem(file("QM.mem"), std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(mem)), {});
    const size_t at = bytes.find(data);
    ASSERT_NE(at, std::string::npos);
    mem.seekp(static_cast<std::streamoff>(at + 100));
    mem.write("XXXX", 4);
  }
  std::unique_ptr<mqs::QueueManager> qm_;
};
