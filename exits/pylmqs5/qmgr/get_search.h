// The search a get makes in the file: one SQL text for each selection and
// look, built once.
#pragma once

#include <string>

#include "qmgr/queue_manager.h"

namespace mqs {

// One read answers both questions: its first row is the first message,
// with its queue's id and then its row's own queue and state last; when
// there is none, a row of NULLs but the queue's id (NULL when the queue is
// gone).
constexpr int kQueueIdColumn = 19;
constexpr int kRowQueueColumn = 20;
constexpr int kRowStateColumn = 21;

// Where a get's look starts: at the queue's first message, past the
// route's browse cursor, or at the browsed message itself.
enum class Look { First, PastCursor, Browsed, Count };

Look lookOf(const GetRequest& request);

// Whether a selection's rows come in no order, before the row that names
// the queue, for the caller to pick the first of in a get's order.
bool comesUnsorted(Selection::By by);

// The search, built from fixed pieces only: every value is bound (?1 the
// queue's name, ?2 the time, ?3 the identifier selected, ?4 and ?5 the
// cursor's priority and arrival number, ?6 the correlation identifier of
// a selection by both).
const std::string& getSearchText(Selection::By by, Look look);

}  // namespace mqs
