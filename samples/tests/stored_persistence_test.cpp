// The sample client's requests over the directory exit pylldap and the
// sample configuration are stored as the message says: with -p every
// request waits in the queue manager's file as a persistent row, without
// it none does. No server runs, so the requests stay where they were put.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

class StoredPersistenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("sample-persistence-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "qmgr");
    std::filesystem::create_directories(folder_ / "ffdc");
    std::filesystem::copy_file(SAMPLE_LDIF, folder_ / "sample.ldif");
  }
  void TearDown() override {
    if (!HasFailure()) std::filesystem::remove_all(folder_);
  }

  // The client's exit code; its standard output in client.out.
  int runClient(const std::vector<std::string>& args) const {
    const std::string out = (folder_ / "client.out").string();
    const pid_t pid = fork();
    if (pid == 0) {
      const std::vector<std::string> env = {
          "PYLDIR=file://" + (folder_ / "sample.ldif").string() + "/cn=context,o=demo",
          "PYLDIREXITS=pylldap",
          "PYLNODENAME=DEMONODE",
          "PYLMQS_QMGR=DEMOQM",
          "PYLMQS_QMGRDIR=" + (folder_ / "qmgr").string(),
          "PYLFAILURETRACEDIR=" + (folder_ / "ffdc").string(),
          "NLS1_LOCALEDIR=/usr/share/locale"};
      for (const std::string& setting : env) putenv(const_cast<char*>(setting.c_str()));
      std::freopen(out.c_str(), "w", stdout);
      std::vector<char*> argv{const_cast<char*>(SAMPLE_CLIENT)};
      for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      execv(SAMPLE_CLIENT, argv.data());
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string clientOutput() const {
    std::ifstream in(folder_ / "client.out");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // The persistence of each request row waiting on the server's queue.
  std::vector<int> storedRequestPersistence() const {
    std::vector<int> rows;
    sqlite3* db = nullptr;
    const std::string path = (folder_ / "qmgr" / "DEMOQM.qmgr").string();
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK) << path;
    sqlite3_stmt* query = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT m.persistence FROM messages m JOIN queues q ON "
                                 "q.id = m.queue_id WHERE q.name = 'DEMO.REQUESTS'",
                                 -1, &query, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    while (query && sqlite3_step(query) == SQLITE_ROW) rows.push_back(sqlite3_column_int(query, 0));
    sqlite3_finalize(query);
    sqlite3_close(db);
    return rows;
  }

  std::filesystem::path folder_;
};

TEST_F(StoredPersistenceTest, PersistentRequestsWaitAsPersistentRows) {
  EXPECT_EQ(runClient({"-n", "3", "-b", "64", "-p", "-w", "50"}), 1);
  EXPECT_NE(clientOutput().find("sent 3, answered 0, lost 3, refused 0, failed 0"),
            std::string::npos)
      << clientOutput();
  EXPECT_EQ(storedRequestPersistence(), (std::vector<int>{1, 1, 1}));
}

TEST_F(StoredPersistenceTest, NonPersistentRequestsLeaveNoRowInTheFile) {
  EXPECT_EQ(runClient({"-n", "3", "-b", "64", "-w", "50"}), 1);
  EXPECT_NE(clientOutput().find("sent 3, answered 0, lost 3, refused 0, failed 0"),
            std::string::npos)
      << clientOutput();
  EXPECT_EQ(storedRequestPersistence(), std::vector<int>{});
}

}  // namespace
