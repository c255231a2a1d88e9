// A queue manager's database file: opened only when it is ours, created
// when it is missing or empty, never overwritten when it is something else.
// The schema is in qmgr_schema.cpp and described in README.md.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "file_store/sql.h"

namespace mqs {

// PRAGMA application_id of every queue-manager file ("PMQ5").
inline constexpr int64_t kApplicationId = 0x504D5135;
// PRAGMA user_version: the schema version this code writes and reads.
inline constexpr int64_t kSchemaVersion = 2;

// Opens the file of queue manager `qmgr`, creating the schema in a missing
// or empty file. Throws QmgrError naming the file when it is not an SQLite
// file, is another application's SQLite file, belongs to another queue
// manager or has a newer schema; such a file is not written to.
// The checks read the file outside SQLite, and closing any descriptor of a
// file drops every lock this process holds on it, SQLite's too: call it
// only while no connection of this process has the file open.
std::unique_ptr<Database> openQueueManagerFile(const std::string& path, const std::string& qmgr);

// Removes the visible messages of queue ?1 whose expiry is past ?2, through
// the index of the messages that can expire; is_held(seq) is the
// connection's own function. SQLite takes the indexed columns from the
// index: the row each entry leads to (t, by its row id alone) must say the
// same, or a damaged entry would delete another queue's message.
inline constexpr const char* kDeleteExpiredSql =
    "DELETE FROM messages WHERE seq IN (SELECT m.seq FROM messages AS m"
    " INDEXED BY messages_expiring CROSS JOIN messages AS t ON t.seq = m.seq"
    " WHERE m.queue_id = ?1 AND m.state = 0 AND m.expires_ms IS NOT NULL"
    " AND m.expires_ms <= ?2 AND NOT is_held(m.seq)"
    " AND +t.queue_id = ?1 AND +t.state = 0 AND +t.expires_ms <= ?2)";

// A further connection to a file this process opened (and so checked) with
// openQueueManagerFile, with the same settings.
std::unique_ptr<Database> connectQueueManagerFile(const std::string& path);

}  // namespace mqs
