#include <sqlite3.h>

#include <cstring>
#include <string>
#include <vector>

#include "file_store/sql.h"
#include "tests/store_fixture.h"

namespace {

using PreparedStatementsTest = QmgrFolderTest;

int statementsOf(mqs::Database& db) {
  int count = 0;
  for (sqlite3_stmt* at = sqlite3_next_stmt(db.get(), nullptr); at != nullptr;
       at = sqlite3_next_stmt(db.get(), at))
    ++count;
  return count;
}

template <typename Text>
int64_t answer(mqs::Database& db, const Text& sql) {
  auto statement = db.prepared(sql);
  return statement->step() ? statement->integer(0) : -1;
}

// A text asked for again, from its own address or another, is prepared once.
TEST_F(PreparedStatementsTest, ATextIsPreparedOnceWhereverItLies) {
  mqs::Database db(file("P.db"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  static const char kText[] = "SELECT 40 + 2";
  for (int n = 0; n < 3; ++n) EXPECT_EQ(answer(db, kText), 42);
  const std::string copy(kText);
  EXPECT_EQ(answer(db, copy.c_str()), 42);
  EXPECT_EQ(answer(db, copy), 42);
  EXPECT_EQ(statementsOf(db), 1);
}

// The address is only a shortcut: a buffer that held one text and now
// holds another gets the other's statement, and each text keeps its own.
TEST_F(PreparedStatementsTest, AnAddressThatHoldsAnotherTextGetsThatTextsStatement) {
  mqs::Database db(file("P.db"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  struct Case {
    const char* sql;
    int64_t value;
  };
  const Case cases[] = {{"SELECT 1", 1}, {"SELECT 2", 2}, {"SELECT 1", 1}, {"SELECT 22", 22}};
  char buffer[32] = {};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    std::strcpy(buffer, c.sql);
    EXPECT_EQ(answer(db, buffer), c.value);
  }
  EXPECT_EQ(statementsOf(db), 3);
}

// Texts made afresh for every call, at ever new addresses, are still found
// by their text: the connection keeps one statement each.
TEST_F(PreparedStatementsTest, TextsBuiltForEachCallKeepOneStatementEach) {
  mqs::Database db(file("P.db"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  std::vector<std::string> texts;
  for (int round = 0; round < 700; ++round) {
    texts.push_back("SELECT " + std::to_string(round % 3) + " AS made_for_this_call");
    ASSERT_EQ(answer(db, texts.back()), round % 3);
  }
  EXPECT_EQ(statementsOf(db), 3);
}

}  // namespace
