// The commit tokens a connector keeps in its queue manager's files (one a
// unit it used) go once the connector is killed and another process of
// the queue manager looks for ended owners; a live connector's stay.
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "transfer_connectors.h"

namespace ft_process {
namespace {

class EndedOwnerTokens : public TransferConnectors {
 protected:
  // The tokens of this process in every queue manager file of the test.
  int tokensOf(pid_t pid) {
    int count = 0;
    const std::string like = "unit " + std::to_string(pid) + " %";
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      if (entry.path().extension() != ".qmgr") continue;
      sqlite3* db = nullptr;
      if (sqlite3_open_v2(entry.path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM qmgr_info WHERE key LIKE ?1", -1, &select,
                               nullptr) == SQLITE_OK) {
          sqlite3_bind_text(select, 1, like.c_str(), -1, SQLITE_TRANSIENT);
          if (sqlite3_step(select) == SQLITE_ROW) count += sqlite3_column_int(select, 0);
        }
        sqlite3_finalize(select);
      }
      sqlite3_close(db);
    }
    return count;
  }
};

TEST_F(EndedOwnerTokens, AKilledConnectorsTokensGoOnceAnotherStartsAndALiveOnesStay) {
  for (int i = 0; i < 4; ++i)
    putFile("t" + std::to_string(i) + ".txt", makeContents(5000, i, true));
  startBoth();
  ASSERT_EQ(transfer("t*.txt").status, 0) << connectorOutput("FTSend");
  const pid_t killed = running_[0];
  const pid_t live = running_[1];
  ASSERT_GT(tokensOf(killed), 0) << "the sending connector kept no token";
  ASSERT_GT(tokensOf(live), 0) << "the receiving connector kept no token";
  killConnector("FTSend");
  startConnector("FTSend");
  EXPECT_TRUE(within(std::chrono::seconds(60), [&] { return tokensOf(killed) == 0; }))
      << tokensOf(killed) << " tokens of the killed connector stayed";
  EXPECT_GT(tokensOf(live), 0) << "a live connector's tokens went";
  // The connectors go on: another transfer completes.
  putFile("after.txt", makeContents(7000, 9, true));
  EXPECT_EQ(transfer("after.txt").status, 0) << connectorOutput("FTSend");
  EXPECT_EQ(completedFiles("after.txt"), 1);
}

}  // namespace
}  // namespace ft_process
