// A queue manager whose first message gets damaged behind its back.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "file_store/message_check.h"
#include "qmgr/queue_manager.h"
#include "tests/store_fixture.h"

// Flips 64 bytes inside the first stored copy of `marker` (at least 164
// bytes) in the file, as a failing disk would; false when it is not there.
inline bool flipBytesAfter(const std::string& path, const std::string& marker) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), {});
  const size_t at = bytes.find(marker);
  if (marker.size() < 164 || at == std::string::npos) return false;
  for (size_t i = 0; i < 64; ++i) bytes[at + 100 + i] ^= 0x5A;
  file.seekp(0);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

// Damage done to a stored message behind the queue manager's back: each is
// found by the get, which fails naming the file and the message, and keeps
// the message aside; the next message is delivered.
class DamagedStoreTest : public QmgrFolderTest {
 protected:
  void SetUp() override {
    QmgrFolderTest::SetUp();
    qm_ = std::make_unique<mqs::QueueManager>(folder_, "QM");
    qm_->defineQueue("Q", "");
    for (const std::string& data : {std::string(4000, 'D'), std::string("next")}) {
      mqs::MessageRecord m;
      m.data.assign(data.begin(), data.end());
      m.persistence = 1;  // in the file, where a disk can damage it
      ASSERT_EQ(qm_->put("Q", m, 0), mqs::Outcome::Done);
      ids_.push_back(m.msgId);
    }
  }
  void TearDown() override {
    qm_.reset();
    QmgrFolderTest::TearDown();
  }
  // Closes the queue manager and leaves everything in the main file.
  void closeAndCheckpoint() {
    qm_.reset();
    mqs::Database db(file("QM.qmgr"), SQLITE_OPEN_READWRITE);
    db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
  }
  void expectDamagedThenNext(bool idReadable = true) {
    char buffer[8192];
    mqs::GetRequest request;
    request.queue = "Q";
    request.buffer = buffer;
    request.bufferSize = sizeof buffer;
    mqs::MessageRecord got;
    try {
      qm_->get(request, got);
      ADD_FAILURE() << "a damaged message was delivered";
    } catch (const mqs::QmgrError& error) {
      const std::string text = error.what();
      EXPECT_NE(text.find(file("QM.qmgr")), std::string::npos) << text;
      EXPECT_NE(text.find("is damaged"), std::string::npos) << text;
      if (idReadable) {
        EXPECT_NE(text.find(mqs::idText(ids_[0])), std::string::npos) << text;
      }
    }
    ASSERT_EQ(qm_->get(request, got), mqs::Outcome::Done);
    EXPECT_EQ(std::string(buffer, got.data.size()), "next");
    EXPECT_EQ(qm_->get(request, got), mqs::Outcome::NoMessage);
    qm_.reset();
    mqs::Database db(file("QM.qmgr"), SQLITE_OPEN_READONLY);
    EXPECT_EQ(db.integer("SELECT count(*) FROM messages"), 1);  // kept aside
  }

  // Flips bytes inside the first message's data in the file and opens the
  // queue manager again.
  void damageFirstMessage() {
    closeAndCheckpoint();
    ASSERT_TRUE(flipBytesAfter(file("QM.qmgr"), std::string(200, 'D')));
    qm_ = std::make_unique<mqs::QueueManager>(folder_, "QM");
  }

  std::unique_ptr<mqs::QueueManager> qm_;
  std::vector<mqs::MessageId> ids_;
};
