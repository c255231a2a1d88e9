#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "hozbase/command_words.h"
#include "hozbase/lock.h"
#include "hozbase/object_sweep.h"
#include "hozbase/proc_info.h"
#include "hozbase/shm.h"
#include "oslayer/named_object.h"
#include "oslayer/process.h"
#include "trace_capture.h"

namespace hoz {
namespace {

namespace fs = std::filesystem;
using testing::ChildProcess;

class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::initializeOwnInstance();
    folder_ = fs::temp_directory_path() / ("hoztest" + std::to_string(getpid()));
    fs::create_directories(folder_ / "x y");
    program_ = (folder_ / "x y" / "srv").string();
    fs::copy_file(HOZTEST_ARGV_RECORDER, program_, fs::copy_options::overwrite_existing);
    fs::permissions(program_, fs::perms::owner_all);
    argvFile_ = (folder_ / "argv").string();
    setenv("HOZTEST_ARGV_FILE", argvFile_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("HOZTEST_ARGV_FILE");
    SetSubsystemStarter({});
    fs::remove_all(folder_);
  }

  // The arguments the started program got; reaps it.
  std::vector<std::string> recordedArgs(const ProcInfo& started) {
    waitpid(started.key.pid(), nullptr, 0);
    std::vector<std::string> args;
    std::ifstream in(argvFile_);
    for (std::string line; std::getline(in, line);) args.push_back(line);
    fs::remove(argvFile_);
    return args;
  }

  fs::path folder_;
  std::string program_;
  std::string argvFile_;
  testing::TraceCapture trace;
};

TEST_F(ProcessTest, ProgramGetsItsWordsWithoutAShell) {
  const std::string marker = (folder_ / "ran").string();
  struct Case {
    std::string program;
    std::string parameters;
    std::vector<std::string> words;
  };
  const std::vector<Case> cases = {
      {program_, "-n 1", {"-n", "1"}},
      {"\"" + program_ + "\"", "-n 1", {"-n", "1"}},
      {program_, "", {}},
      {program_, "  a   b ", {"a", "b"}},
      {program_, "\"two words\" x", {"two words", "x"}},
      {program_, "a;touch " + marker, {"a;touch", marker}},
      {program_, "$(touch " + marker + ") `id`", {"$(touch", marker + ")", "`id`"}},
  };
  for (const Case& c : cases) {
    ProcInfo started(c.program.c_str(), c.parameters.c_str(), "NONE", "");
    ASSERT_EQ(started.StartStatus, 0) << c.parameters;
    EXPECT_EQ(started.IsChild, 1);
    EXPECT_EQ(started.TimeIsCreation, 1);
    std::vector<std::string> expected{program_};
    expected.insert(expected.end(), c.words.begin(), c.words.end());
    EXPECT_EQ(recordedArgs(started), expected) << c.parameters;
  }
  EXPECT_FALSE(fs::exists(marker));
  EXPECT_TRUE(trace.saw("Starting \"" + program_ + "\" -n 1"));
}

TEST_F(ProcessTest, MissingProgramGives89AndTheErrno) {
  for (const char* subsystem : {"", "none", "NoNe"}) {
    ProcInfo started((folder_ / "missing").c_str(), "-x", subsystem, "");
    EXPECT_EQ(started.StartStatus, 89);
    EXPECT_EQ(started.StartError, ENOENT);
    EXPECT_EQ(started.IsChild, 0);
    EXPECT_EQ(started.key.pid(), 0);
  }
  EXPECT_TRUE(trace.saw("FAILED_CREATEPROCESS " + std::to_string(ENOENT)));
}

TEST_F(ProcessTest, WordLimitsAreKept) {
  std::string many;
  for (int i = 0; i < 300; ++i) many += "w ";
  std::vector<std::string> words;
  EXPECT_FALSE(SplitCommandWords(many, words));
  EXPECT_TRUE(words.empty());
  EXPECT_FALSE(SplitCommandWords("\"unclosed", words));
  EXPECT_FALSE(SplitCommandWords(std::string(kMaxCommandBytes + 1, 'a'), words));
  ProcessKey key;
  EXPECT_EQ(StartProcess(&key, program_.c_str(), many.c_str()), E2BIG);
}

TEST_F(ProcessTest, SubsystemRouteHandsTheCommandOver) {
  ProcInfo unbound("prog", "p", "SUB1", "id1");
  EXPECT_EQ(unbound.StartStatus, 88);
  EXPECT_EQ(unbound.IdPending, 1);
  EXPECT_EQ(unbound.IsProcessActive(), 1);
  std::string seen;
  SetSubsystemStarter(
      [&seen](const char* subsystem, const char* id, const SubsystemCommand& command, ProcInfo*) {
        seen = std::string(subsystem) + "/" + id + "/" + command.Name + "/" + command.Parameters;
        return 0;
      });
  const std::string longName(300, 'n');
  ProcInfo started(longName.c_str(), "p q", "SUB1", "id1");
  EXPECT_EQ(started.StartStatus, 0);
  EXPECT_EQ(seen, "SUB1/id1/" + std::string(254, 'n') + "/p q");
  EXPECT_EQ(started.MatchNameBefore(TimeValue{0, 0}, "SUB1", "id1"), 1);
  EXPECT_EQ(started.MatchNameBefore(TimeValue{0, 0}, "sub1", "id1"), 0);
  ProcInfo registered;
  EXPECT_EQ(started.IsSame(&registered), 0);
}

TEST_F(ProcessTest, IdentitiesOfOneProcess) {
  ProcInfo self;
  EXPECT_EQ(self.key.IdType, 2);
  EXPECT_EQ(self.key.pid(), getpid());
  EXPECT_EQ(self.IsProcessActive(), 1);
  ProcInfo copy(&self);
  EXPECT_EQ(copy.SameProcess(self), 1);
  ProcInfo empty(nullptr);
  EXPECT_EQ(empty.key.pid(), 0);
  EXPECT_EQ(empty.SameId(self.key), 0);

  // Started here, registered later: recognised by id, takes the start time.
  ProcInfo started(self);
  started.TimeIsCreation = 1;
  started.InitTime = TimeValue{100, 5};
  ProcInfo registered;
  EXPECT_EQ(started.IsSame(&registered), 1);
  EXPECT_EQ(registered.TimeIsCreation, 1);
  EXPECT_EQ(registered.SameProcess(started), 1);
  // Both with start times: never the same.
  EXPECT_EQ(started.IsSame(&registered), 0);
  ProcInfo pending(self);
  pending.IdPending = 1;
  ProcInfo other;
  EXPECT_EQ(started.IsSame(&pending), 0);
  EXPECT_EQ(pending.IsSame(&other), 0);
}

TEST_F(ProcessTest, EndedOrReusedIdIsNotActive) {
  ProcInfo started(program_.c_str(), "", "", "");
  ASSERT_EQ(started.StartStatus, 0);
  recordedArgs(started);
  EXPECT_EQ(started.IsProcessActive(), 0);
  EXPECT_EQ(started.IsChild, 0);
  EXPECT_TRUE(trace.saw(std::to_string(started.key.pid()) + " not Active"));
  // Our own id with another start time is another process.
  ProcInfo reused;
  reused.key.set(getpid(), reused.key.startTicks() + 1);
  EXPECT_EQ(reused.IsProcessActive(), 0);
  EXPECT_EQ(reused.SameId(ProcInfo().key), 0);
}

// A process whose /proc entry cannot be read (here: the asker has no
// descriptor left) is still active: on a no its element drops it, or an
// exit takes its agent as lost.
TEST_F(ProcessTest, AnIdWhoseEntryCannotBeReadIsStillActive) {
  const ProcInfo self;
  ChildProcess asker([&](int report) {
    const rlimit none{0, 0};
    if (setrlimit(RLIMIT_NOFILE, &none) != 0 || std::ifstream("/proc/self/stat"))
      ChildProcess::say(report, 'x');
    ProcInfo parent = self;
    ChildProcess::say(report, parent.IsProcessActive() ? 'A' : 'N');
  });
  EXPECT_EQ(asker.next(), 'A');
}

TEST_F(ProcessTest, SweepRemovesOnlyEndedProcessesObjects) {
  Lock mine(1);
  ASSERT_TRUE(mine.valid);
  LockInfo theirLock;
  ShmInfo theirShm;
  ChildProcess other([&](int report) {
    auto* lock = new Lock(1);
    auto* shm = new Shm(3, 64);
    lock->GetInfo(&theirLock);
    shm->GetInfo(&theirShm);
    ChildProcess::say(report, lock->valid && shm->valid ? 'C' : 'x');
    ChildProcess::linger();
  });
  ASSERT_EQ(other.next(), 'C');
  const std::string prefix = ProcessNamePrefix(other.pid());
  EXPECT_EQ(osl::namedObjectsStartingWith(prefix).size(), 2u);
  EXPECT_EQ(SweepDeadObjects(), 0);
  other.end(true);
  EXPECT_EQ(SweepDeadObjects(), 2);
  EXPECT_TRUE(osl::namedObjectsStartingWith(prefix).empty());
  EXPECT_EQ(osl::namedObjectsStartingWith(mine.info.key.text()).size(), 1u);
}

// A child makes an object of its own and lets it go, under our instance
// or under one whose name goes on from ours by a digit (so that the digit
// and its pid read as a pid of ours). Ours is kept while the child runs,
// asked of the child itself, and goes once it has ended; the other
// instance's is never ours to sweep, running or ended.
TEST_F(ProcessTest, SweepTakesOnlyThisInstancesObjects) {
  const std::string ours = std::getenv("HOZINSTANCE");
  struct Case {
    std::string instance;
    bool ofThisInstance;
  };
  const Case cases[] = {{ours, true}, {ours + "0", false}, {ours + "7", false}};
  for (const Case& c : cases) {
    ChildProcess maker([&](int report) {
      setenv("HOZINSTANCE", c.instance.c_str(), 1);
      osl::NamedMemory made;
      bool existed = false;
      const bool ok = PlatformInitialize("hoztest", 1) &&
                      osl::NamedMemory::create(OwnNamePrefix() + "1", 8, osl::NamedAccess{}, made,
                                               existed) == 0;
      made = osl::NamedMemory();
      ChildProcess::say(report, ok ? 'C' : 'x');
      ChildProcess::linger();
    });
    ASSERT_EQ(maker.next(), 'C') << c.instance;
    const std::string start = ProcessNamePrefix(maker.pid());
    std::vector<std::string> made;
    for (const std::string& name : vela_test::instanceObjects(c.instance))
      if (name.ends_with(std::to_string(maker.pid()) + "-1")) made.push_back(name);
    ASSERT_EQ(made.size(), 1u) << c.instance;
    EXPECT_EQ(made[0].starts_with(start), c.ofThisInstance) << made[0];
    EXPECT_EQ(SweepDeadObjects(), 0) << made[0];
    maker.end(true);
    EXPECT_EQ(SweepDeadObjects(), c.ofThisInstance ? 1 : 0) << made[0];
    EXPECT_EQ(osl::unlinkNamed(made[0]), c.ofThisInstance ? ENOENT : 0) << made[0];
  }
}

// An object changed before its process started, by the wall clock as it
// reads now, is what a clock stepped forward since shows of a live owner:
// the process holding it keeps it. Shown in a pid namespace of its own,
// where the next process's id is set before it starts: the object for id
// 1000 is made, time passes, and id 1000 starts and maps it. Once it has
// ended the object goes.
TEST_F(ProcessTest, SweepKeepsAnObjectItsProcessHoldsWhateverTheClocksSay) {
  if (geteuid() != 0) GTEST_SKIP() << "a pid namespace of its own needs root";
  const std::string instance = "T" + std::to_string(getpid()) + "XN";
  const pid_t outer = fork();
  ASSERT_GE(outer, 0);
  if (outer == 0) {
    if (unshare(CLONE_NEWPID | CLONE_NEWNS) != 0) _exit(10);
    const pid_t first = fork();  // id 1 of the namespace
    if (first == 0) {
      if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          mount("proc", "/proc", "proc", 0, nullptr) != 0)
        _exit(11);
      setenv("HOZINSTANCE", instance.c_str(), 1);
      if (!PlatformInitialize("hoztest", 1)) _exit(12);
      const std::string object = ProcessNamePrefix(1000) + "1";
      {
        osl::NamedMemory made;
        bool existed = false;
        if (osl::NamedMemory::create(object, 8, osl::NamedAccess{}, made, existed) != 0) _exit(13);
      }
      int64_t changed = 0;
      uid_t owner = 0;
      if (!osl::namedObjectStatus(object, changed, owner)) _exit(14);
      // Past the comparison's slack, so that the start reads as later.
      for (int i = 0; i < 100 && std::time(nullptr) <= changed + 3; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      // The namespace's next id, which its threads would take too.
      {
        std::ofstream next("/proc/sys/kernel/ns_last_pid");
        if (!(next << 999 << std::flush)) _exit(11);
      }
      ChildProcess holder([&](int report) {
        osl::NamedMemory opened;
        ChildProcess::say(report, osl::NamedMemory::open(object, opened) == 0 ? 'O' : 'x');
        ChildProcess::linger();
      });
      if (holder.next() != 'O') _exit(15);
      if (holder.pid() != 1000) _exit(11);              // another took the id first
      if (osl::processRanAt(1000, changed)) _exit(16);  // the clocks misjudge it
      SweepDeadObjects();
      const bool kept = osl::namedObjectsStartingWith(object).size() == 1;
      holder.end(true);
      SweepDeadObjects();
      const bool gone = osl::namedObjectsStartingWith(object).empty();
      osl::unlinkNamed(object);
      _exit(kept ? (gone ? 0 : 2) : 1);
    }
    int status = 0;
    if (first < 0 || waitpid(first, &status, 0) != first) _exit(17);
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 18);
  }
  int status = 0;
  ASSERT_EQ(waitpid(outer, &status, 0), outer);
  ASSERT_TRUE(WIFEXITED(status));
  // A container may refuse new namespaces, a proc mount or the next id.
  if (WEXITSTATUS(status) == 10 || WEXITSTATUS(status) == 11)
    GTEST_SKIP() << "no pid and mount namespace of its own here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the held object was removed; 2: it outlived its holder";
}

}  // namespace
}  // namespace hoz
