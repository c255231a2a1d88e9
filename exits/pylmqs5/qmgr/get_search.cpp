// The search of a get in the file, over the indexes of the schema.
#include "qmgr/get_search.h"

#include <array>
#include <cstddef>

#include "file_store/message_check.h"

namespace mqs {

namespace {

constexpr const char* kNoMessageRow =
    " UNION ALL SELECT NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,"
    " NULL, NULL, NULL, NULL, NULL, NULL, NULL, (SELECT id FROM queues WHERE name = ?1), NULL,"
    " NULL";

// The index that leads a get: a selection's own, so the search reads only
// the messages that carry its identifiers.
const char* indexOf(Selection::By by) {
  if (by == Selection::By::CorrelId) return " INDEXED BY messages_correl";
  if (by == Selection::By::Any) return "";
  return " INDEXED BY messages_ids";
}

// What a selection asks of the index's entry and of the row itself.
const char* identifiersOf(Selection::By by, bool browsed) {
  switch (by) {
    case Selection::By::MsgId:
      return browsed ? " AND t.msg_id = ?3" : " AND m.msg_id = ?3 AND t.msg_id = ?3";
    case Selection::By::CorrelId:
      return browsed ? " AND t.correl_id = ?3" : " AND m.correl_id = ?3 AND t.correl_id = ?3";
    case Selection::By::Both:
      return browsed ? " AND t.msg_id = ?3 AND t.correl_id = ?6"
                     : " AND m.msg_id = ?3 AND m.correl_id = ?6";
    default:
      return "";
  }
}

std::string buildSelectText(Selection::By by, Look look) {
  // SQLite reads a column the index holds from the index, even once it has
  // the row: the index (m) chooses and orders, and every column delivered,
  // with the row's own queue and state, comes from the row (t), which the
  // index's row id finds. m is read from its index alone, so the row is
  // still looked up once.
  static const std::string rowColumns = withGetMessageColumns("SELECT * FROM (SELECT ", "", "t");
  const std::string expiry = " AND (t.expires_ms IS NULL OR t.expires_ms > ?2)";
  if (look == Look::Browsed) {
    // The browsed message is found by its number: the row alone answers,
    // looked up once, and no index entry is read.
    return rowColumns +
           ", t.queue_id, t.queue_id, t.state FROM messages AS t WHERE t.seq = ?5"
           " AND t.queue_id = (SELECT id FROM queues WHERE name = ?1) AND t.state = 0"
           " AND NOT is_held(t.seq)" +
           expiry + identifiersOf(by, true) + ")" + kNoMessageRow;
  }
  const bool unsorted = comesUnsorted(by);
  auto search = [&](const char* past) {
    return rowColumns + ", m.queue_id, t.queue_id, t.state FROM messages AS m" + indexOf(by) +
           " CROSS JOIN messages AS t ON t.seq = m.seq"
           " WHERE m.queue_id = (SELECT id FROM queues WHERE name = ?1) AND m.state = 0"
           " AND NOT is_held(m.seq)" +
           expiry + identifiersOf(by, false) + past +
           (unsorted ? ")" : " ORDER BY m.priority DESC, m.seq LIMIT 1)");
  };
  if (look == Look::First) return search("") + kNoMessageRow;
  if (unsorted)
    return search(" AND (m.priority < ?4 OR (m.priority = ?4 AND m.seq > ?5))") + kNoMessageRow;
  // Past the cursor in two seeks of the ordered index, the rest of the
  // cursor's priority first: one condition joining both would walk the
  // queue from its start to the cursor.
  return search(" AND m.priority = ?4 AND m.seq > ?5") + " UNION ALL " +
         search(" AND m.priority < ?4") + kNoMessageRow;
}

}  // namespace

Look lookOf(const GetRequest& request) {
  if (request.mode == GetMode::PeekSame || request.mode == GetMode::TakePeeked)
    return Look::Browsed;
  if (request.mode == GetMode::PeekNext && request.cursor && request.cursor->set)
    return Look::PastCursor;
  return Look::First;
}

// The index of message identifiers holds a selection's rows by identifier,
// and sorting their few rows would build a temporary b-tree on every get.
bool comesUnsorted(Selection::By by) {
  return by == Selection::By::MsgId || by == Selection::By::Both;
}

// Built once for each selection and look: a get only picks its text.
const std::string& getSearchText(Selection::By by, Look look) {
  constexpr size_t kSelections = 4;
  constexpr size_t kLooks = static_cast<size_t>(Look::Count);
  static const std::array<std::string, kSelections* kLooks> texts = [] {
    std::array<std::string, kSelections * kLooks> all;
    for (size_t b = 0; b < kSelections; ++b)
      for (size_t l = 0; l < kLooks; ++l)
        all[b * kLooks + l] = buildSelectText(static_cast<Selection::By>(b), static_cast<Look>(l));
    return all;
  }();
  return texts[static_cast<size_t>(by) * kLooks + static_cast<size_t>(look)];
}

}  // namespace mqs
