// A helper process plays a subsystem: it takes the start commands the
// model queued in the subsystem's entry, starts the programs and answers
// with the started process's handle and id; the model matches the replies
// by handle, by id and by the subsystem's start time.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include <cstring>
#include <memory>
#include <vector>

#include "hozbase/avo_subsystem_anchor.h"
#include "hozmodel/stat_be_list.h"
#include "oslayer/process.h"
#include "testing/fake_agent.h"
#include "testing/service_bench.h"
#include "trace_capture.h"

namespace hoz {
namespace {

using Reply = std::vector<unsigned char>;

void putWord(unsigned char* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

// Record type 9: IdType, then 40 bytes of process id.
Reply idReply(const ProcessKey& key) {
  Reply reply(44, 0);
  putWord(reply.data(), static_cast<uint32_t>(key.IdType));
  std::memcpy(reply.data() + 4, key.ProcessId, sizeof key.ProcessId);
  return reply;
}

Reply timeReply(TimeValue time) {
  Reply reply(8, 0);
  putWord(reply.data(), time.seconds);
  putWord(reply.data() + 4, time.millis);
  return reply;
}

// A forked helper that writes to the test through a pipe until killed.
class Helper {
 public:
  explicit Helper(const std::function<void(int)>& body) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      body(fds[1]);
      for (int i = 0; i < 600; ++i) pause();
      _exit(0);
    }
    close(fds[1]);
    fd_ = fds[0];
  }
  ~Helper() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) close(fd_);
  }
  Helper(const Helper&) = delete;
  Helper& operator=(const Helper&) = delete;

  // The next n bytes, waiting at most 20 s for each part.
  bool read(unsigned char* out, size_t n) {
    size_t got = 0;
    while (got < n) {
      pollfd wanted{fd_, POLLIN, 0};
      if (poll(&wanted, 1, 20000) != 1) return false;
      const ssize_t part = ::read(fd_, out + got, n - got);
      if (part <= 0) return false;
      got += static_cast<size_t>(part);
    }
    return true;
  }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
};

class SubsystemReplies : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bench.agent->valid);
    AgentEntry& a = *bench.agent->common_shm;
    ASSERT_TRUE(bench.agent->get_subsystem_entry(0, 0));
    SubsystemEntry& e = *bench.agent->subsystem_shm;
    a.free_subsystem_index = e.next;
    e.next = a.active_subsystem_index;
    a.active_subsystem_index = 0;
    e.flags = kEntryAttached;
    std::strcpy(e.Data.Subsystem, "SUBA");
    std::strcpy(e.Data.SubsystemId, "Id1");
    e.DqSize = 20480;
    e.RegistrationTime = Store(CurrentTime());
    subsystemEvent.GetInfo(&e.SubsystemEvent);
    subsystem = std::make_unique<AvoSubsystemAnchor>(0);
    ASSERT_TRUE(subsystem->valid) << subsystem->reason;
    subsystem->listItem.AddToList(&SubsystemList(), 1, subsystem.get());
    entry = bench.agent->subsystem_shm;
    StartSettings s = testing::SleepingSettings(2, 3, 1);
    s.subsystem = "SUBA";
    s.subsystemId = "Id1";
    agent.start["PAYROLL"] = s;
  }
  void TearDown() override {
    for (pid_t pid : started) {
      ::kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (subsystem) {
      subsystem->listItem.RemoveFromList();
      subsystem->Clean();
    }
  }

  // The helper process: starts what each queued command names and writes
  // the 48-byte reply (handle, IdType, process id) to the test.
  std::vector<Reply> playSubsystem() {
    const uint32_t count = entry->NumCommands;
    Helper helper([this, count](int report) {
      for (uint32_t i = 0; i < count && i < kMaxCommands; ++i) {
        const SubsystemCommand& command = entry->Commands[i];
        int64_t pid = 0;
        if (osl::spawnDetached({command.Name, command.Parameters}, pid) != 0) _exit(2);
        ProcessKey key;
        key.IdType = 2;
        key.set(static_cast<int32_t>(pid), osl::processStartTime(pid));
        unsigned char reply[48] = {};
        putWord(reply, command.Requester);
        putWord(reply + 4, static_cast<uint32_t>(key.IdType));
        std::memcpy(reply + 8, key.ProcessId, sizeof key.ProcessId);
        if (write(report, reply, sizeof reply) != static_cast<ssize_t>(sizeof reply)) _exit(3);
      }
    });
    std::vector<Reply> replies;
    for (uint32_t i = 0; i < count; ++i) {
      Reply reply(48);
      if (!helper.read(reply.data(), reply.size())) break;
      ProcessKey key;
      std::memcpy(key.ProcessId, reply.data() + 8, sizeof key.ProcessId);
      started.push_back(key.pid());
      replies.push_back(reply);
    }
    return replies;
  }

  StatBEItem& element() { return *list.FindSubnode("PAYROLL"); }

  testing::TraceCapture trace;
  testing::FakeAgent agent;
  StatBEList list{""};
  testing::ServiceBench bench;
  Notify subsystemEvent{2, 1};
  std::unique_ptr<AvoSubsystemAnchor> subsystem;
  SubsystemEntry* entry = nullptr;
  std::vector<pid_t> started;
};

TEST_F(SubsystemReplies, TheModelMatchesRepliesByHandleIdAndTime) {
  list.StartSubnode("GROUP1", "PAYROLL", kKindBusiness);
  list.StartSubnode(1, 1, "SUBA", "Id1");
  StatBEItem& e = element();
  ASSERT_EQ(e.PendingProcesses, 2u);
  ASSERT_EQ(entry->NumCommands, 2u);
  for (GenericItem* i = e.processList.Head(); i; i = i->Next()) {
    const ILSProcess& p = *static_cast<ILSProcess*>(i->Object());
    EXPECT_EQ(p.identity.IdPending, 1);
    EXPECT_NE(p.requester, 0u);
  }
  const std::vector<Reply> replies = playSubsystem();
  ASSERT_EQ(replies.size(), 2u);

  // By handle: the started process's id comes in.
  Reply unknown = replies[0];
  putWord(unknown.data(), 0xFFFFFFF0u);
  list.FindProcessByHandle(unknown.data(), unknown.size(), "SUBA", "Id1");
  list.FindProcessByHandle(replies[0].data(), 47, "SUBA", "Id1");  // short: ignored
  for (const Reply& reply : replies)
    list.FindProcessByHandle(reply.data(), reply.size(), "SUBA", "Id1");
  int known = 0;
  for (GenericItem* i = e.processList.Head(); i; i = i->Next()) {
    const ProcInfo& id = static_cast<ILSProcess*>(i->Object())->identity;
    known += id.IdPending == 0 && id.key.pid() > 0 ? 1 : 0;
  }
  EXPECT_EQ(known, 2);

  // By id: that process has ended.
  ProcessKey first;
  first.IdType = 2;
  std::memcpy(first.ProcessId, replies[0].data() + 8, sizeof first.ProcessId);
  const Reply ended = idReply(first);
  list.FindProcessById(ended.data(), ended.size(), "SUBA", "Id1");
  EXPECT_EQ(e.PendingProcesses, 1u);

  // By time: the subsystem restarted before the other start.
  const ProcInfo& other = static_cast<ILSProcess*>(e.processList.FirstObject())->identity;
  const Reply later = timeReply(AddTime(other.InitTime, TimeValue{1, 0}));
  list.CleanProcessByTime(later.data(), later.size(), "SUBA", "Id1");
  EXPECT_EQ(e.PendingProcesses, 1u) << "a restart after the start keeps it";
  const Reply earlier = timeReply(SubtractTime(other.InitTime, TimeValue{1, 0}));
  list.CleanProcessByTime(earlier.data(), earlier.size(), "SUBB", "Id1");
  EXPECT_EQ(e.PendingProcesses, 1u) << "another subsystem's restart keeps it";
  list.CleanProcessByTime(earlier.data(), earlier.size(), "SUBA", "Id1");
  EXPECT_EQ(e.PendingProcesses, 0u);
}

TEST_F(SubsystemReplies, AStartOnASubsystemNotAttachedReports85AndStaysOpen) {
  StartSettings s = agent.start["PAYROLL"];
  s.subsystem = "SUBB";
  agent.start["PAYROLL"] = s;
  list.StartSubnode("GROUP1", "PAYROLL", kKindBusiness);
  int status = 0;
  element().Lock();
  element().AutoStartSubnode(status, 0, 1, "SUBB", "Id1");
  element().Unlock();
  EXPECT_EQ(status, 85);
  EXPECT_EQ(element().AutoStartDone, 0) << "tried again when the subsystem comes";
  EXPECT_EQ(element().PendingProcesses, 0u);
}

}  // namespace
}  // namespace hoz
