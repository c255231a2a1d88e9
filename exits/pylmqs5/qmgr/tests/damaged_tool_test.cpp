// pylmqs5damaged run as a real process on a queue-manager file with a
// message damaged on disk.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/damaged_store_fixture.h"
#include "vela_test/small_disk.h"

namespace {

using mqs::MessageRecord;
using mqs::Outcome;
using mqs::QueueManager;

// The status stays -1 when the tool cannot be started or does not exit normally, so it matches
// none of the expected codes.
struct ToolRun {
  int status = -1;
  std::string output;
};

// Runs the tool with the arguments (our own, no caller text) and the
// fixture's folder in the environment.
ToolRun runTool(const std::string& arguments) {
  ToolRun run;
  // Error output joins standard output, so one string holds both results and refusals. The command
  // goes through a shell, which is why one argument below carries its own quotes.
  const std::string command = std::string(DAMAGED_TOOL) + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char chunk[512];
  while (size_t n = fread(chunk, 1, sizeof chunk, pipe)) run.output.append(chunk, n);
  // pclose waits for the tool and gives a wait status, not the exit code: on Linux an exit with 2
  // comes back as 512, and WEXITSTATUS makes it 2 again.
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The first of two messages damaged and kept aside by a get, which
// delivered the second.
class DamagedToolTest : public DamagedStoreTest {
 protected:
  // Each test starts with one row in the file, the damaged message number 1; number 2 has been
  // delivered and is gone.
  void SetUp() override {
    DamagedStoreTest::SetUp();
    damageFirstMessage();
    expectDamagedThenNext();
  }
  // Counts rows in any state over a connection of its own, so a damaged message counts as long as
  // its row is there.
  int64_t messagesInFile() {
    mqs::Database db(file("QM.qmgr"), SQLITE_OPEN_READONLY);
    return db.integer("SELECT count(*) FROM messages");
  }
};

TEST_F(DamagedToolTest, ListsTheMessageKeptAside) {
  const ToolRun run = runTool("QM");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("1 Q " + mqs::idText(ids_[0]) + " 4000\n"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("1 damaged message(s) in " + file("QM.qmgr")), std::string::npos)
      << run.output;
  EXPECT_EQ(messagesInFile(), 1);  // listing leaves it
}

TEST_F(DamagedToolTest, RemovesOneByItsNumberOrAll) {
  ToolRun run = runTool("QM --remove 2");  // the delivered one is gone, not damaged
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_EQ(messagesInFile(), 1);
  run = runTool("QM --remove 1");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("1 damaged message(s) removed"), std::string::npos) << run.output;
  EXPECT_EQ(messagesInFile(), 0);
  run = runTool("QM");
  EXPECT_NE(run.output.find("0 damaged message(s)"), std::string::npos) << run.output;
  // Removing all when nothing is damaged succeeds with 0, unlike naming a number that is not
  // there, which ended with 1 above.
  run = runTool("QM --remove-all");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("0 damaged message(s) removed"), std::string::npos) << run.output;
}

TEST_F(DamagedToolTest, LeavesAGoodMessageAlone) {
  {
    // The block ends the queue manager before the tool runs. The message is persistent so that it
    // lands in the file whose rows are counted.
    QueueManager qm(folder_, "QM");
    MessageRecord m;
    m.data.assign(3, 'G');
    m.persistence = 1;
    ASSERT_EQ(qm.put("Q", m, 0), Outcome::Done);
  }
  const ToolRun run = runTool("QM --remove-all");
  EXPECT_EQ(run.status, 0) << run.output;
  // Two rows before, the damaged one and the good one; one after.
  EXPECT_EQ(messagesInFile(), 1);
}

// Exit code 2 goes with arguments the tool cannot take, with the usage text; 1 goes with a
// well-formed call it cannot carry out.
TEST_F(DamagedToolTest, RefusesBadArgumentsAndMissingQueueManagers) {
  const struct {
    const char* arguments;
    int status;
    const char* says;
  } cases[] = {
      {"", 2, "usage:"},
      {"QM --remove", 2, "usage:"},
      {"QM --remove 0", 2, "usage:"},
      {"QM --remove x1", 2, "usage:"},
      {"QM --purge", 2, "usage:"},
      {"QM --remove-all extra", 2, "usage:"},
      {"'../QM'", 1, "invalid queue manager name"},
      {"OTHER", 1, "no queue manager file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ToolRun run = runTool(c.arguments);
    EXPECT_EQ(run.status, c.status) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
  }
  // Asking for an unknown queue manager must not create its file as a side effect.
  EXPECT_FALSE(std::filesystem::exists(file("OTHER.qmgr")));
  EXPECT_EQ(messagesInFile(), 1);
  // An empty file is named as such, and left empty.
  { std::ofstream(file("EMPTY.qmgr")); }
  const ToolRun empty = runTool("EMPTY");
  EXPECT_EQ(empty.status, 1) << empty.output;
  EXPECT_NE(empty.output.find("is empty"), std::string::npos) << empty.output;
  EXPECT_EQ(std::filesystem::file_size(file("EMPTY.qmgr")), 0u);
}

// A file damaged at the page level: pages that hold messages overwritten as
// a failing disk would. The salvage copies every other message into a new
// file under the old name and keeps the damaged one aside.
class SalvageTest : public QmgrFolderTest {
 protected:
  static constexpr int kMessages = 300;

  // Number 27 gives "message 0027 " and 3000 times b. The head lets damagePageOf find a message in
  // the raw file, and drain reads the number back from offset 8.
  static std::string dataOf(int number) {
    char head[32];
    std::snprintf(head, sizeof head, "message %04d ", number);
    return head + std::string(3000, static_cast<char>('a' + number % 26));
  }

  void SetUp() override {
    QmgrFolderTest::SetUp();
    {
      QueueManager qm(folder_, "QM");
      qm.defineQueue("Q", "");
      qm.defineQueue("R", "");
      for (int n = 0; n < kMessages; ++n) {
        MessageRecord m;
        const std::string data = dataOf(n);
        m.data.assign(data.begin(), data.end());
        m.persistence = 1;
        // Numbers 9, 19 and so on to 299 go to R, so it gets 30 messages and Q the other 270. The
        // salvage has to keep the two apart.
        ASSERT_EQ(qm.put(n % 10 == 9 ? "R" : "Q", m, 0), Outcome::Done);
      }
    }
    mqs::Database db(file("QM.qmgr"), SQLITE_OPEN_READWRITE);
    // Brings the messages out of the log into the database file, where damagePageOf looks for
    // their bytes.
    db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
  }

  // Overwrites the file's page that holds the message.
  void damagePageOf(int number) {
    const std::string path = file("QM.qmgr");
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    // Reading through buffer iterators leaves the stream's state flags alone, so the same stream
    // can seek and write afterwards.
    std::string bytes((std::istreambuf_iterator<char>(f)), {});
    char head[32];
    std::snprintf(head, sizeof head, "message %04d ", number);
    const size_t at = bytes.find(head);
    ASSERT_NE(at, std::string::npos) << head;
    // Integer division rounds down to the start of a 4096-byte page: a match at 10000 gives 8192,
    // and the bytes 8192 to 12287 are overwritten. Other messages with data on that page are lost
    // with it.
    const size_t page = at / 4096 * 4096;
    for (size_t i = page; i < page + 4096 && i < bytes.size(); ++i) bytes[i] = '\x5A';
    f.seekp(0);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  // The numbers of the messages a queue gives, in order.
  std::vector<int> drain(QueueManager& qm, const char* queue) {
    std::vector<int> numbers;
    std::vector<char> buffer(8192);
    mqs::GetRequest request;
    request.queue = queue;
    request.buffer = buffer.data();
    request.bufferSize = static_cast<uint32_t>(buffer.size());
    MessageRecord got;
    while (qm.get(request, got) == Outcome::Done) {
      const std::string data(buffer.data(), got.dataLength());
      const int number = std::atoi(data.c_str() + 8);
      // Compares the whole text, so a message that came through the salvage altered fails here
      // even if its number is intact.
      EXPECT_EQ(data, dataOf(number));
      numbers.push_back(number);
    }
    return numbers;
  }
};

TEST_F(SalvageTest, CopiesEveryReadableMessageAndKeepsTheDamagedFile) {
  // These numbers count from 0 and arrival numbers from 1, so 100, 150 and 201 appear in the
  // output as 101, 151 and 202.
  for (int number : {100, 150, 201}) damagePageOf(number);
  const ToolRun run = runTool("QM --salvage");
  ASSERT_EQ(run.status, 0) << run.output;
  for (const char* lost :
       {"not read: message 101", "not read: message 151", "not read: message 202"})
    EXPECT_NE(run.output.find(lost), std::string::npos) << run.output;
  const std::string copiedLine = " message(s) of 2 queue(s) copied into " + file("QM.qmgr") +
                                 "; the damaged file is kept as " + file("QM.qmgr.damaged-");
  const size_t line = run.output.find(copiedLine);
  ASSERT_NE(line, std::string::npos) << run.output;
  // Goes back to the start of the line that holds the text and reads the count there. If it is the
  // first line, rfind gives npos, and npos + 1 wraps to 0, the start of the output.
  const int copied = std::atoi(run.output.c_str() + run.output.rfind('\n', line) + 1);

  QueueManager qm(folder_, "QM");
  std::vector<int> all = drain(qm, "Q");
  const std::vector<int> fromR = drain(qm, "R");
  EXPECT_EQ(static_cast<int>(all.size() + fromR.size()), copied);
  EXPECT_GE(copied, kMessages - 9) << "three pages, at most three messages each";
  EXPECT_LT(copied, kMessages);
  // A message copied under the wrong queue id would show up here.
  for (int number : fromR) EXPECT_EQ(number % 10, 9);
  all.insert(all.end(), fromR.begin(), fromR.end());
  for (int lost : {100, 150, 201}) EXPECT_EQ(std::count(all.begin(), all.end(), lost), 0) << lost;
  // Arrival order within a queue is kept.
  const std::vector<int> q(all.begin(), all.end() - static_cast<long>(fromR.size()));
  EXPECT_TRUE(std::is_sorted(q.begin(), q.end()));
  // The damaged file is kept with its log, readable as it was.
  const size_t at = run.output.find(file("QM.qmgr.damaged-"));
  const std::string keptAs = run.output.substr(at, run.output.find('\n', at) - at);
  ASSERT_TRUE(std::filesystem::exists(keptAs)) << keptAs;
  EXPECT_FALSE(std::filesystem::exists(file("QM.qmgr.salvaging")));
  // The damage hit pages that hold messages, so the queues table of the kept file can still be
  // read.
  mqs::Database old(keptAs, SQLITE_OPEN_READONLY);
  EXPECT_EQ(old.integer("SELECT count(*) FROM queues"), 2);
}

TEST_F(SalvageTest, RefusesAFileAnotherProcessHasOpen) {
  int gate[2];
  ASSERT_EQ(pipe(gate), 0);
  const pid_t holder = fork();
  if (holder == 0) {
    // A plain descriptor takes no SQLite lock, so the refusal has to come from the search for open
    // files.
    const int fd = open(file("QM.qmgr").c_str(), O_RDONLY);
    char byte = 0;
    // The child must drop its own copy of the write end, or its read would not see end of file
    // when the parent closes the other.
    close(gate[1]);
    const ssize_t got = read(gate[0], &byte, 1);  // until the test ends it
    close(fd);
    _exit(got < 0 ? 1 : 0);
  }
  close(gate[0]);
  // The holder has the file open once its descriptor shows in /proc.
  const std::string fds = "/proc/" + std::to_string(holder) + "/fd";
  bool open = false;
  // Up to 500 tries 10 ms apart, about five seconds in all, before the test gives up.
  for (int i = 0; i < 500 && !open; ++i) {
    for (const auto& fd : std::filesystem::directory_iterator(fds)) {
      std::error_code error;
      open = open || std::filesystem::read_symlink(fd.path(), error) ==
                         std::filesystem::weakly_canonical(file("QM.qmgr"));
    }
    if (!open) usleep(10000);
  }
  ASSERT_TRUE(open);
  const ToolRun run = runTool("QM --salvage");
  // Closing the last write end ends the holder's read, so the wait below can return.
  close(gate[1]);
  waitpid(holder, nullptr, 0);
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("is in use by process " + std::to_string(holder)), std::string::npos)
      << run.output;
  EXPECT_TRUE(std::filesystem::exists(file("QM.qmgr")));
  EXPECT_FALSE(std::filesystem::exists(file("QM.qmgr.salvaging")));
}

// A salvage on a disk without room for the new file: refused, the old
// file and its name kept, nothing of the new one left; with room it runs.
TEST(SalvageOnAFullDisk, IsRefusedAndKeepsTheOldFileThenRunsWithRoom) {
  vela_test::SmallDisk disk(32 << 20);
  if (!disk.ready()) GTEST_SKIP() << disk.why();
  const char* saved = std::getenv("PYLMQS_QMGRDIR");
  // Copied now, because setenv may make the pointer from getenv invalid; later the pointer serves
  // only to tell whether the variable was set.
  const std::string before = saved ? saved : "";
  setenv("PYLMQS_QMGRDIR", disk.folder().c_str(), 1);
  setenv("PYLMQS_MEMORY_MB", "0", 1);
  // 60 messages of 20000 bytes are about 1.2 MB, so the old file and its copy fit side by side on
  // the 32 MiB disk once the filler is gone.
  constexpr int kMessages = 60;
  {
    QueueManager qm(disk.folder(), "QM");
    qm.defineQueue("Q", "");
    for (int i = 0; i < kMessages; ++i) {
      MessageRecord m;
      m.data.assign(20000, static_cast<uint8_t>('a' + i % 26));
      m.persistence = 1;
      ASSERT_EQ(qm.put("Q", m, 0), Outcome::Done);
    }
  }
  const auto bytesOf = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string file = disk.path("QM.qmgr");
  // Taken after the block has closed the queue manager, so the bytes compared later are those of a
  // file at rest.
  const std::string old = bytesOf(file);
  const std::vector<std::string> names = disk.names();
  ASSERT_TRUE(disk.fill());
  const ToolRun refused = runTool("QM --salvage");
  EXPECT_EQ(refused.status, 1) << refused.output;
  EXPECT_EQ(bytesOf(file), old);
  // The same names as before means that neither a half-written new file nor a renamed old one is
  // left.
  EXPECT_EQ(disk.names(), names) << refused.output;
  disk.free();
  const ToolRun run = runTool("QM --salvage");
  EXPECT_EQ(run.status, 0) << run.output;
  {
    mqs::Database db(file, SQLITE_OPEN_READONLY);
    EXPECT_EQ(db.integer("SELECT count(*) FROM messages"), kMessages);
  }
  // The environment belongs to the whole test process, so it is put back for the tests that
  // follow.
  unsetenv("PYLMQS_MEMORY_MB");
  if (saved) {
    setenv("PYLMQS_QMGRDIR", before.c_str(), 1);
  } else {
    unsetenv("PYLMQS_QMGRDIR");
  }
}

}  // namespace
