// The raw bytes of a message waiting in the embedded queue manager's
// database: data with the trailers the core wrote. Shared with the probe of
// the Java natives' tests.
#pragma once

#include <sqlite3.h>

#include <string>

namespace pylo_test {

// The raw bytes of the one message waiting on the queue, as the core wrote
// them into the embedded queue manager: data with its trailers.
inline std::string waitingMessage(const std::string& home, const char* queue) {
  sqlite3* db = nullptr;
  std::string data;
  if (sqlite3_open_v2((home + "/OMQM.qmgr").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
      SQLITE_OK) {
    sqlite3_stmt* query = nullptr;
    const char* sql =
        "select m.data from messages m join queues q on m.queue_id = q.id where q.name = ?";
    if (sqlite3_prepare_v2(db, sql, -1, &query, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(query, 1, queue, -1, SQLITE_STATIC);
      if (sqlite3_step(query) == SQLITE_ROW)
        data.assign(static_cast<const char*>(sqlite3_column_blob(query, 0)),
                    static_cast<size_t>(sqlite3_column_bytes(query, 0)));
    }
    sqlite3_finalize(query);
  }
  sqlite3_close(db);
  return data;
}

}  // namespace pylo_test
