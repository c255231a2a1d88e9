// The plans SQLite makes for a get's searches: each goes straight to its
// messages through an index, whatever the queue's depth, and none sorts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file_store/qmgr_schema.h"
#include "qmgr/get_search.h"
#include "tests/store_fixture.h"

namespace {

using By = mqs::Selection::By;
using mqs::Look;

class GetSearchTest : public QmgrFolderTest {};

TEST_F(GetSearchTest, EverySearchSeeksItsIndexAndNeverSorts) {
  // Steps are matched as substrings of SQLite's plan text, so the closing parenthesis pins the
  // exact columns an index is sought by. A search past the cursor needs two seeks: with the cursor
  // at priority 5, seq 12, one takes priority 5 with seq above 12, the other takes priorities
  // below 5.
  const struct Case {
    const char* name;
    By by;
    Look look;
    std::vector<std::string> steps;  // each in the plan
  } cases[] = {
      {"first", By::Any, Look::First, {"INDEX messages_order (queue_id=? AND state=?)"}},
      {"past the cursor",
       By::Any,
       Look::PastCursor,
       {"INDEX messages_order (queue_id=? AND state=? AND priority=? AND seq>?)",
        "INDEX messages_order (queue_id=? AND state=? AND priority<?)"}},
      {"by message id", By::MsgId, Look::First, {"INDEX messages_ids (queue_id=? AND msg_id=?)"}},
      {"by message id past the cursor",
       By::MsgId,
       Look::PastCursor,
       {"INDEX messages_ids (queue_id=? AND msg_id=?)"}},
      {"by correlation id",
       By::CorrelId,
       Look::First,
       {"INDEX messages_correl (queue_id=? AND correl_id=? AND state=?)"}},
      {"by correlation id past the cursor",
       By::CorrelId,
       Look::PastCursor,
       {"INDEX messages_correl (queue_id=? AND correl_id=? AND state=? AND priority=? AND seq>?)",
        "INDEX messages_correl (queue_id=? AND correl_id=? AND state=? AND priority<?)"}},
      {"by both",
       By::Both,
       Look::First,
       {"INDEX messages_ids (queue_id=? AND msg_id=? AND correl_id=? AND state=?)"}},
      {"the browsed one", By::CorrelId, Look::Browsed, {"SEARCH t USING INTEGER PRIMARY KEY"}},
  };
  auto db = mqs::openQueueManagerFile(file("QM.qmgr"), "QM");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string plan = queryPlan(*db, mqs::getSearchText(c.by, c.look));
    for (const std::string& step : c.steps) EXPECT_NE(plan.find(step), std::string::npos) << plan;
    // SQLite reports a walk through a whole table or index as SCAN and a sort as TEMP B-TREE.
    // Steps beyond those listed are allowed, so these two checks are what rule out a slow extra
    // step.
    EXPECT_EQ(plan.find("SCAN m"), std::string::npos) << plan;
    EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << plan;
  }
}

TEST_F(GetSearchTest, AFileMadeBeforeTheCorrelationIndexGetsIt) {
  const std::string& search = mqs::getSearchText(By::CorrelId, Look::First);
  {
    // The inner scope ends this handle before the file is opened again, so the second open meets a
    // file that lacks the index.
    auto db = mqs::openQueueManagerFile(file("QM.qmgr"), "QM");
    db->exec("DROP INDEX messages_correl");
  }
  auto db = mqs::openQueueManagerFile(file("QM.qmgr"), "QM");
  // Without the index SQLite would still plan the search, only by another route, so its name in
  // the plan shows that it exists and is chosen.
  EXPECT_NE(queryPlan(*db, search).find("messages_correl"), std::string::npos);
}

}  // namespace
