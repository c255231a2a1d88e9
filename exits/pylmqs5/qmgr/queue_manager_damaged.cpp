// Damaged messages: kept aside when a get finds one, listed and removed.
#include "qmgr/queue_manager.h"

#include <algorithm>
#include <utility>

#include "file_store/message_check.h"
#include "pylxtra/pyl_error_codes.h"
#include "qmgr/queue_manager_steps.h"

namespace mqs {

// Only builds the error; the caller throws it. The text names found.sequence, so both keepAside
// and keepAsideFromMemory set that number in a copy first.
QmgrError damagedError(const std::string& path, const MessageRecord& found,
                       const std::string& why) {
  return QmgrError(PYLRC_TRANSPORT_FAILURE,
                   "Message " + std::to_string(found.sequence) + " (identifier " +
                       idText(found.msgId) + ") in queue manager file " + path +
                       " is damaged: " + why + "; it is kept aside and not delivered");
}

// False means the row is gone and nothing was rebuilt; true means the caller can repeat its change
// on fresh indexes.
bool rebuildIndexesFor(Database& db, int64_t sequence) {
  if (!db.prepared("SELECT 1 FROM messages WHERE seq = ?1")->bind(1, sequence).step()) return false;
  // An update or delete must find the row's entries to move them.
  db.exec("REINDEX messages");
  return true;
}

// Ends in a throw on every path, so a caller's code after it does not run. The mark is committed
// first: later searches, which want state 0, then pass over the message.
void QueueManager::keepAside(Database& db, int64_t sequence, const std::string& why,
                             const MessageRecord& found) {
  {
    Writing keeping(*this, db);
    db.prepared("UPDATE messages SET state = 3 WHERE seq = ?1 AND state = 0")
        ->bind(1, sequence)
        .run();
    // No row changed means the row is gone, which ends the matter, or its state does not read as
    // 0, as when the column holds another type. The second update therefore goes by the number
    // alone.
    if (db.changes() == 0 && rebuildIndexesFor(db, sequence))
      db.prepared("UPDATE messages SET state = 3 WHERE seq = ?1")->bind(1, sequence).run();
    keeping.commit(false);
  }
  MessageRecord kept = found;
  kept.sequence = sequence;
  throw damagedError(db.path(), kept, why);
}

QmgrError staleRowError(const std::string& path, const std::string& what,
                        const std::string& outcome) {
  // The outcome follows "messages" directly, so it must be empty or bring its own punctuation, as
  // ", which stay where they are" does.
  return QmgrError(PYLRC_TRANSPORT_FAILURE, "Queue manager file " + path + " is damaged: " + what +
                                                "; the indexes are built again from the messages" +
                                                outcome);
}

// The rebuild is committed before the throw, so the call fails but the next search already runs on
// the new indexes.
void QueueManager::failOnForeignRow(Database& db, const std::string& what,
                                    const std::string& outcome) {
  {
    Writing rebuilding(*this, db);
    db.exec("REINDEX messages");
    rebuilding.commit(false);
  }
  throw staleRowError(db.path(), what, outcome);
}

void QueueManager::rebuildStaleIndex(Database& db, const std::string& queue, int64_t sequence) {
  failOnForeignRow(db,
                   "its index of messages named message " + std::to_string(sequence) +
                       " of another queue or state for queue " + queue,
                   ", which stay where they are");
}

std::vector<DamagedMessage> QueueManager::damagedMessages() {
  Borrowed db(*this);
  std::vector<DamagedMessage> found;
  // The left join keeps messages whose queue is gone: their name is NULL and the queue stays
  // empty.
  auto rows = db->prepared(
      "SELECT m.seq, q.name, m.msg_id, length(m.data) FROM messages m"
      " LEFT JOIN queues q ON q.id = m.queue_id WHERE m.state = 3 ORDER BY m.seq");
  while (rows->step()) {
    // Only what can be read is shown: the columns of a damaged row are
    // untrusted like any other.
    DamagedMessage message;
    message.sequence = rows->integer(0);
    if (rows->type(1) == SQLITE_TEXT) message.queue = rows->text(1);
    const std::span<const uint8_t> id =
        rows->type(2) == SQLITE_BLOB ? rows->blob(2) : std::span<const uint8_t>();
    if (id.size() == kIdSize) {
      MessageId copy{};
      std::copy(id.begin(), id.end(), copy.begin());
      message.msgIdText = idText(copy);
    } else {
      message.msgIdText = "?";
    }
    // A NULL data column has a NULL length, which leaves dataBytes at -1.
    if (rows->type(3) == SQLITE_INTEGER) message.dataBytes = rows->integer(3);
    found.push_back(std::move(message));
  }
  return found;
}

// With 7 and 9 damaged and 8 good, 0 deletes both and returns 2, 7 returns 1, and 8 returns 0 and
// stays.
int QueueManager::removeDamaged(int64_t sequence) {
  Borrowed db(*this);
  Writing removing(*this, *db);
  if (sequence == 0)
    db->prepared("DELETE FROM messages WHERE state = 3")->run();
  else
    db->prepared("DELETE FROM messages WHERE state = 3 AND seq = ?1")->bind(1, sequence).run();
  // Read before the commit, while the delete is still the connection's last change.
  const int removed = db->changes();
  removing.commit(false);
  return removed;
}

}  // namespace mqs
