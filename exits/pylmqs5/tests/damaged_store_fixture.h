// A queue manager whose first message gets damaged behind its back.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "file_store/message_check.h"
#include "oslayer/clock.h"
#include "qmgr/queue_manager.h"
#include "tests/store_fixture.h"

// Changes the bytes of the file as `change` does, as a failing disk would;
// false when `change` finds nothing to change.
inline bool changeFile(const std::string& path, const std::function<bool(std::string&)>& change) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), {});
  if (!change(bytes)) return false;
  file.seekp(0);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

// Flips 64 bytes inside the first stored copy of `marker` (at least 164
// bytes) in the file; false when it is not there.
inline bool flipBytesAfter(const std::string& path, const std::string& marker) {
  return changeFile(path, [&](std::string& bytes) {
    const size_t at = bytes.find(marker);
    if (marker.size() < 164 || at == std::string::npos) return false;
    for (size_t i = 0; i < 64; ++i) bytes[at + 100 + i] ^= 0x5A;
    return true;
  });
}

// Clears the state of message `id`'s row in the file (to NULL) and leaves
// the indexes saying it is visible, as a damaged page would; false when
// the row is not there once as expected (queue 1, state 0, no owner).
inline bool clearStateBehindIndexes(const std::string& path, const mqs::MessageId& id) {
  return changeFile(path, [&](std::string& bytes) {
    // The row's record header: seq (the row id), queue_id 1, state 0,
    // three NULL owner columns, then msg_id and correl_id, blobs of 24
    // bytes; the msg_id's bytes open its body a few header bytes later.
    const std::string header("\x00\x09\x08\x00\x00\x00\x3c\x3c", 8);
    const std::string idBytes(id.begin(), id.end());
    size_t state = std::string::npos;
    int rows = 0;
    for (size_t at = bytes.find(idBytes); at != std::string::npos;
         at = bytes.find(idBytes, at + 1)) {
      const size_t start = bytes.rfind(header, at);
      if (start == std::string::npos || start + 64 < at) continue;
      state = start + 2;
      ++rows;
    }
    if (rows != 1) return false;
    bytes[state] = '\x00';
    return true;
  });
}

// Gives the row of queue `name`, of row id 2 after queue 1's row, the row
// id 0 in the file, as a damaged page would: a scan still finds the row, a
// look-up by its id does not. False when the row is not there once so.
inline bool misplaceQueueRow(const std::string& path, const std::string& name) {
  return changeFile(path, [&](std::string& bytes) {
    // The cell: its length, its row id (2), the record's header (its size,
    // the id as NULL, the name as text), then the name.
    const char nameType = static_cast<char>(name.size() * 2 + 13);
    size_t rowId = std::string::npos;
    int rows = 0;
    for (size_t at = bytes.find(name); at != std::string::npos; at = bytes.find(name, at + 1)) {
      for (size_t size = 3; size < 16 && size + 1 < at; ++size) {
        const size_t header = at - size;
        if (static_cast<size_t>(bytes[header]) == size && bytes[header + 1] == '\0' &&
            bytes[header + 2] == nameType && bytes[header - 1] == '\x02') {
          rowId = header - 1;
          ++rows;
        }
      }
    }
    if (rows != 1) return false;
    bytes[rowId] = '\0';
    return true;
  });
}

// Adds to the file's index `index` of the messages an entry for message
// `sequence` as though its row held `columns` (names and values), leaving
// the row, its own entries and the other indexes as they were, as a stale
// page of the index would: SQLite keeps a partial index only for the rows
// its condition takes.
inline void indexAs(const std::string& path, int64_t sequence, const std::string& index,
                    const std::vector<std::pair<std::string, int64_t>>& columns) {
  std::vector<std::pair<std::string, std::string>> indexes;
  std::string names;
  std::string taken;
  for (const auto& [name, value] : columns) {
    names += (names.empty() ? "" : ", ") + name;
    taken += (taken.empty() ? "" : " AND ") + name + " = " + std::to_string(value);
  }
  std::vector<std::optional<int64_t>> own;
  {
    mqs::Database db(path, SQLITE_OPEN_READWRITE);
    mqs::Statement texts(db,
                         "SELECT name, sql FROM sqlite_schema WHERE type = 'index' AND"
                         " tbl_name = 'messages' AND sql IS NOT NULL");
    while (texts.step()) indexes.emplace_back(texts.text(0), texts.text(1));
    mqs::Statement row(db, ("SELECT " + names + " FROM messages WHERE seq = ?1").c_str());
    ASSERT_TRUE(row.bind(1, sequence).step());
    for (size_t i = 0; i < columns.size(); ++i)
      own.push_back(row.isNull(static_cast<int>(i)) ? std::nullopt
                                                    : std::optional<int64_t>(row.integer(i)));
  }
  // Each step on a connection of its own, which reads the schema as set:
  // `condition` for `index`, no row for the others; an empty one puts
  // every index back as it was.
  const auto step = [&](const std::string& condition,
                        const std::vector<std::optional<int64_t>>* values) {
    {
      mqs::Database db(path, SQLITE_OPEN_READWRITE);
      db.exec("PRAGMA writable_schema = ON");
      mqs::Statement set(db, "UPDATE sqlite_schema SET sql = ?2 WHERE name = ?1");
      for (const auto& [name, sql] : indexes) {
        const std::string kept = condition.empty() ? "" : name == index ? condition : "0";
        const bool partial = sql.find(" WHERE ") != std::string::npos;
        set.bind(1, name).bind(2,
                               kept.empty() ? sql : sql + (partial ? " AND " : " WHERE ") + kept);
        set.run();
        set.reset();
      }
    }
    if (!values) return;
    mqs::Database db(path, SQLITE_OPEN_READWRITE);
    std::string sets;
    for (size_t i = 0; i < columns.size(); ++i)
      sets += (i ? ", " : "") + columns[i].first + " = ?" + std::to_string(i + 2);
    mqs::Statement move(db, ("UPDATE messages SET " + sets + " WHERE seq = ?1").c_str());
    move.bind(1, sequence);
    for (size_t i = 0; i < columns.size(); ++i) {
      const int at = static_cast<int>(i) + 2;
      if ((*values)[i])
        move.bind(at, *(*values)[i]);
      else
        move.bindNull(at);
    }
    move.run();
  };
  std::vector<std::optional<int64_t>> stale;
  for (const auto& column : columns) stale.emplace_back(column.second);
  step(taken, &stale);
  step("0", &own);
  step("", nullptr);
}

// An entry for message `sequence` under queue `queueId` (with
// `expiresMillis` as its expiry, when not 0) in index `index`.
inline void indexUnderQueue(const std::string& path, int64_t sequence, int64_t queueId,
                            const std::string& index = "messages_order",
                            int64_t expiresMillis = 0) {
  std::vector<std::pair<std::string, int64_t>> columns{{"queue_id", queueId}};
  if (expiresMillis) columns.emplace_back("expires_ms", expiresMillis);
  indexAs(path, sequence, index, columns);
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
    osl::setClockForTesting({});
    qm_.reset();
    QmgrFolderTest::TearDown();
  }
  // Closes the queue manager and leaves everything in the main file.
  void closeAndCheckpoint() {
    qm_.reset();
    mqs::Database db(file("QM.qmgr"), SQLITE_OPEN_READWRITE);
    db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
  }
  // `count` persistent messages of priority 5 on Q, ahead of its two.
  void putAhead(int count) {
    for (int i = 0; i < count; ++i) {
      mqs::MessageRecord m;
      m.data = {'e'};
      m.priority = 5;
      m.persistence = 1;
      ASSERT_EQ(qm_->put("Q", m, 0), mqs::Outcome::Done);
    }
  }
  // Puts `count` ahead and takes them, then the first of Q's two, in unit
  // `unit` (past QueueManager::kHeldPerUnit a unit's gets are marked in the
  // file); the first's number.
  int64_t takeThroughFirst(int count, int64_t unit) {
    putAhead(count);
    mqs::GetRequest take = takeFrom("Q");
    take.unit = unit;
    mqs::MessageRecord got;
    for (int i = 0; i <= count; ++i) EXPECT_EQ(qm_->get(take, got), mqs::Outcome::Done);
    EXPECT_EQ(got.msgId, ids_[0]);
    return got.sequence;
  }
  // A take of `queue` outside a unit, into buffer_.
  mqs::GetRequest takeFrom(const std::string& queue) {
    mqs::GetRequest request;
    request.queue = queue;
    request.buffer = buffer_;
    request.bufferSize = sizeof buffer_;
    return request;
  }
  void expectDamagedThenNext(bool idReadable = true, int64_t unit = 0) {
    mqs::GetRequest request = takeFrom("Q");
    request.unit = unit;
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
    EXPECT_EQ(std::string(buffer_, got.data.size()), "next");
    EXPECT_EQ(qm_->get(request, got), mqs::Outcome::NoMessage);
    if (unit) qm_->commit(unit);
    qm_->settleCommittedTakes();  // a take committed in the table leaves the file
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
  char buffer_[8192];
};
