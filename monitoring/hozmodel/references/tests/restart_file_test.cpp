// The restart file: written as services attach and at each test, read
// back by a new list, bounded against what another writer left there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "hozbase/hoz_error.h"
#include "hozmodel/restart_file.h"
#include "hozmodel/stat_be_list.h"
#include "testing/fake_agent.h"
#include "testing/service_bench.h"
#include "trace_capture.h"

namespace hoz {
namespace {

using testing::FakeAgent;
using testing::RegisteredAs;
using testing::ServiceSetup;

std::vector<unsigned char> bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::vector<unsigned char> record(const char* name, int kind, const ProcInfo& identity,
                                  int32_t version = kILSFileVersion) {
  ILSFile file(name, kind, identity);
  file.Version = version;
  std::vector<unsigned char> bytes(kILSFileBytes);
  file.Store(bytes.data());
  return bytes;
}

// The error log's lines that name the file, whatever the trace's level.
size_t damageLines(const std::string& path, const std::string& says) {
  size_t count = 0;
  for (const LoggedLine& line : RecordedLog())
    count += line.choice != 0 && line.message.find("Restart file " + path) == 0 &&
             line.message.find(says) != std::string::npos;
  return count;
}

class RestartFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/hozrstXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    dir = folder;
    path = dir + "/HOZRST";
    agent.start["PAYROLL"] = testing::SleepingSettings(2, 3, 1);
  }
  void TearDown() override {
    testing::KillStartedChildren();
    std::remove(path.c_str());
    rmdir(dir.c_str());
  }

  testing::TraceCapture trace;
  FakeAgent agent;
  std::string dir;
  std::string path;
};

TEST_F(RestartFile, ARestartedAgentCountsTheRunningProcessesAndMatchesThemAtAttach) {
  std::vector<ProcInfo> started;
  {
    StatBEList before(dir);
    before.StartSubnode("GROUP1", "PAYROLL", kKindBusiness);
    before.StartSubnode(0, 1, "none", "");
    StatBEItem& e = *before.FindSubnode("PAYROLL");
    ASSERT_EQ(e.PendingProcesses, 2u);
    for (GenericItem* i = e.processList.Head(); i; i = i->Next())
      started.push_back(static_cast<ILSProcess*>(i->Object())->identity);
    before.TestInlineServices();
    EXPECT_EQ(bytesOf(path).size(), 2 * kILSFileBytes);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
  }
  ClearRecordedLog();
  StatBEList after(dir);
  EXPECT_EQ(damageLines(path, ""), 0u) << "a sound file is no damage";
  StatBEItem* e = after.FindSubnode("PAYROLL");
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(e->PendingProcesses, 2u);
  int same = 0;
  for (GenericItem* i = e->processList.Head(); i; i = i->Next())
    for (const ProcInfo& s : started)
      same += static_cast<ILSProcess*>(i->Object())->identity.SameProcess(s);
  EXPECT_EQ(same, 2) << "the processes read back are the ones started";

  testing::ServiceBench bench;
  const ProcInfo registered = RegisteredAs(started[0]);
  ServiceSetup setup;
  setup.identity = &registered;
  ASSERT_NE(bench.Attach(setup), nullptr);
  EXPECT_EQ(e->PendingProcesses, 1u) << "matched by IsSame at its attach";
  EXPECT_EQ(e->ActiveServices, 1u);
}

// A process that started on its own registers without its creation time,
// and so does the file's record of it: its id alone names it when it
// attaches to the next agent, which counts it once.
TEST_F(RestartFile, AProcessThatStartedOnItsOwnIsMatchedAtItsAttachToTheNextAgent) {
  testing::Sleeper server;
  const ProcInfo first = RegisteredAs(server.identity);
  ServiceSetup setup;
  setup.identity = &first;
  {
    StatBEList before(dir);
    testing::ServiceBench bench;
    ASSERT_NE(bench.Attach(setup), nullptr);
  }
  StatBEList after(dir);
  StatBEItem* e = after.FindSubnode("PAYROLL");
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(e->PendingProcesses, 1u);
  testing::ServiceBench bench;
  const ProcInfo again = RegisteredAs(server.identity);
  setup.identity = &again;
  ASSERT_NE(bench.Attach(setup), nullptr);
  EXPECT_EQ(e->PendingProcesses, 0u);
  EXPECT_EQ(e->ActiveServices, 1u);
  EXPECT_EQ(e->Potential(), 1u);
}

TEST_F(RestartFile, AnAttachAppendsAndATestRewritesEveryKnownProcess) {
  StatBEList list(dir);
  testing::ServiceBench bench;
  ASSERT_NE(bench.Attach(ServiceSetup{}), nullptr);
  ASSERT_EQ(bytesOf(path).size(), kILSFileBytes);
  ServiceSetup other;
  other.name = "LEDGER";
  ASSERT_NE(bench.Attach(other), nullptr);
  EXPECT_EQ(bytesOf(path).size(), 2 * kILSFileBytes);
  list.TestInlineServices();
  const std::vector<unsigned char> bytes = bytesOf(path);
  const RestartRead read = ParseRestartFile(bytes.data(), bytes.size());
  ASSERT_EQ(read.records.size(), 2u);
  EXPECT_EQ(read.stop, RestartStop::kEnd);
  EXPECT_STREQ(read.records[0].Name, "LEDGER");
  EXPECT_STREQ(read.records[1].Name, "PAYROLL");
  EXPECT_EQ(read.records[1].ElementType, kKindBusiness);
}

TEST_F(RestartFile, ADeadProcessLeavesTheFileAtTheNextTest) {
  StatBEList list(dir);
  list.StartSubnode("GROUP1", "PAYROLL", kKindBusiness);
  list.StartSubnode(0, 1, "none", "");
  StatBEItem& e = *list.FindSubnode("PAYROLL");
  testing::KillStarted(static_cast<ILSProcess*>(e.processList.FirstObject())->identity);
  list.TestInlineServices();
  EXPECT_EQ(e.PendingProcesses, 1u);
  EXPECT_EQ(bytesOf(path).size(), kILSFileBytes);
}

TEST_F(RestartFile, AProcessWhoseIdHasNotComeIsNeverWritten) {
  StatBEList list(dir);
  ProcInfo pending;
  pending.IdPending = 1;
  list.AddInlineService(pending, "PAYROLL", kKindBusiness);
  EXPECT_EQ(bytesOf(path).size(), 0u);
}

TEST_F(RestartFile, ARecordOfAnotherVersionStopsTheReadAndKeepsTheRecordsBefore) {
  testing::Sleeper first;
  testing::Sleeper second;
  std::vector<unsigned char> bytes = record("PAYROLL", kKindBusiness, first.identity);
  const std::vector<unsigned char> newer = record("LEDGER", kKindBusiness, second.identity, 3);
  bytes.insert(bytes.end(), newer.begin(), newer.end());
  writeBytes(path, bytes);
  StatBEList list(dir);
  ASSERT_NE(list.FindSubnode("PAYROLL"), nullptr);
  EXPECT_EQ(list.FindSubnode("PAYROLL")->PendingProcesses, 1u);
  EXPECT_EQ(list.FindSubnode("LEDGER"), nullptr);
  EXPECT_TRUE(trace.saw("Version = 3, expect 2"));
  EXPECT_TRUE(trace.saw("from HOZ_FREAD of " + path));
}

struct RefusedCase {
  const char* what;
  std::vector<unsigned char> bytes;
  const char* logged;  // what the error log says of the file
};

TEST_F(RestartFile, ADamagedRecordIsRefusedWholeAndTheErrorLogSaysSo) {
  testing::Sleeper first;
  const std::vector<unsigned char> good = record("PAYROLL", kKindBusiness, first.identity);
  std::vector<unsigned char> cut = good;
  const std::vector<unsigned char> half(good.begin(), good.begin() + 300);
  cut.insert(cut.end(), half.begin(), half.end());
  // A 10,000-byte name runs through its field and the records after it.
  std::vector<unsigned char> longName = good;
  std::vector<unsigned char> second = record("LEDGER", kKindBusiness, first.identity);
  longName.insert(longName.end(), second.begin(), second.begin() + 12);
  longName.insert(longName.end(), 10000, 'N');
  std::vector<unsigned char> badKind = good;
  std::vector<unsigned char> third = record("LEDGER", kKindBusiness, first.identity);
  third[8] = 7;
  badKind.insert(badKind.end(), third.begin(), third.end());
  std::vector<unsigned char> newer = good;
  std::vector<unsigned char> fourth = record("LEDGER", kKindBusiness, first.identity, 3);
  newer.insert(newer.end(), fourth.begin(), fourth.end());
  const RefusedCase cases[] = {
      {"cut", cut, "record 2 is cut short"},
      {"long name", longName, "record 2 holds a name without its end or an unknown element kind"},
      {"kind", badKind, "record 2 holds a name without its end or an unknown element kind"},
      {"version", newer, "record 2 is of version 3, not 2; the records before it are taken"}};
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.what);
    writeBytes(path, c.bytes);
    ClearRecordedLog();
    StatBEList list(dir);
    EXPECT_EQ(damageLines(path, c.logged), 1u);
    ASSERT_NE(list.FindSubnode("PAYROLL"), nullptr);
    EXPECT_EQ(list.FindSubnode("PAYROLL")->PendingProcesses, 1u);
    EXPECT_EQ(list.FindSubnode("LEDGER"), nullptr);
    EXPECT_EQ(list.First()->listItem.NextObject(), nullptr) << "one element only";
  }
}

// Feeds one record into the pipe at `path` to a reader that waits for a
// writer; a reader that only looks and goes leaves it to `stop`.
void feedPipe(const std::string& path, const std::vector<unsigned char>& bytes,
              const std::atomic<bool>& stop) {
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
  while (!stop) {
    const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd < 0) {
      std::this_thread::yield();
      continue;
    }
    [[maybe_unused]] const ssize_t wrote = write(fd, bytes.data(), bytes.size());
    close(fd);
    return;
  }
}

// A missing file is a first start; a folder or a pipe in its place is
// said, since it loses what the last run knew, and a pipe holds no start.
TEST_F(RestartFile, AMissingFileAFolderOrAPipeLeavesNoProcessKnown) {
  testing::Sleeper running;
  const std::vector<unsigned char> good = record("PAYROLL", kKindBusiness, running.identity);
  enum class Kind { kMissing, kFolder, kPipe };
  struct Case {
    const char* what;
    Kind kind;
    const char* note;
    const char* logged;  // "" when the error log says nothing
  } const cases[] = {{"missing", Kind::kMissing, "Error 2 from HOZ_FOPEN of ", ""},
                     {"folder", Kind::kFolder, "Error 21 from HOZ_FOPEN of ", "(Is a directory)"},
                     {"pipe", Kind::kPipe, "Error 22 from HOZ_FOPEN of ", "(not a regular file)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.kind == Kind::kFolder) {
      ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    }
    if (c.kind == Kind::kPipe) {
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    }
    std::atomic<bool> stop{false};
    std::thread writer;
    if (c.kind == Kind::kPipe) writer = std::thread(feedPipe, path, good, std::cref(stop));
    ClearRecordedLog();
    StatBEList list(dir);
    stop = true;
    if (writer.joinable()) writer.join();
    const size_t logged = *c.logged ? 1 : 0;
    EXPECT_EQ(damageLines(path, std::string(" cannot be read ") + c.logged), logged);
    EXPECT_EQ(damageLines(path, "; no process is known from before"), logged);
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_TRUE(trace.saw(c.note + path));
    if (c.kind == Kind::kFolder) rmdir(path.c_str());
    std::remove(path.c_str());
  }
}

TEST_F(RestartFile, AFolderThatCannotBeWrittenReportsTheOpenFailure) {
  ClearRecordedLog();
  StatBEList list(dir + "/missing");
  ProcInfo own;
  list.AddInlineService(own, "PAYROLL", kKindBusiness);
  bool reported = false;
  for (const LoggedLine& line : RecordedLog())
    reported |= line.message.find("10043") != std::string::npos;
  EXPECT_TRUE(reported);
}

}  // namespace
}  // namespace hoz
