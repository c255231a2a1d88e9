// The raw bytes of a message waiting in the embedded queue manager's
// database, and a request over them, for the tests that interpret a message
// with its trailers.
#pragma once

#include <sqlite3.h>

#include <string>

#include "frame/impl_access.h"
#include "messages/impl_incoming.h"
#include "pylo/pylo.h"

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

// A request over raw, as an element holds a message it got (the bytes stay
// raw's).
inline VelaBeRequest requestOver(std::string& raw) {
  PYLMSG record{};
  record.Signature = PYLMSG_SIGNATURE;
  record.Version = PYLMSG_VERSION_3;
  record.MsgLen = static_cast<int32_t>(raw.size());
  record.MsgBuffer = PYLBUFFER{0, static_cast<uint32_t>(raw.size()), raw.data()};
  return VelaImplAccess::wrap<VelaBeRequest>(new VelaImplMsgIncoming(record, 0, 0, nullptr));
}

}  // namespace pylo_test
