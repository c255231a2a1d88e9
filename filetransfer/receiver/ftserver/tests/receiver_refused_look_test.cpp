// A datagram taken while the shell refuses to look at the kept ones (its
// synchronizer stops just then): it is neither counted, answered as a
// duplicate nor taken, so the copy the restart brings goes the usual way;
// one that completes the count leaves the file to end whole with that copy.
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "receiver_flow.h"
#include "shell_call_hooks.h"
#include "shell_commit_hook.h"
#include "yixfw320/yix_synchronizer.h"

namespace wub_test {
namespace {

class RefusedLook : public ReceiverFlow {
 protected:
  // The takes (commits and completions done) from its making until stop.
  class Takes {
   public:
    Takes()
        : commits_(ShellCall::commit, [this](const unsigned char*, bool done) { note(done); }),
          completions_(ShellCall::complete,
                       [this](const unsigned char*, bool done) { note(done); }) {}
    int count() {
      std::lock_guard<std::mutex> lock(mutex_);
      return count_;
    }
    void restart() {
      std::lock_guard<std::mutex> lock(mutex_);
      count_ = 0;
    }
    void stop() {
      commits_.reset();
      completions_.reset();
    }

   private:
    void note(bool done) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (done) ++count_;
    }
    std::mutex mutex_;
    int count_ = 0;
    ScopedShellHook commits_;
    ScopedShellHook completions_;
  };
  // The synchronizer stops just for the next look for the length kept
  // under key, made on the plug-in's thread; refused is set after it.
  // Armed there, behind every message before, where takes start afresh.
  void refuseLook(uint32_t key, std::atomic<bool>* refused, Takes* takes) {
    yixSynchronizer* synchronizer = element_->getSynchronizer();
    ASSERT_NE(synchronizer, nullptr);
    ASSERT_TRUE(plugIn().run([=](ReceiverTestPlugIn&) {
      takes->restart();
      const int running = synchronizer->trigger_status();
      aroundLengthLook(
          key, [=](yixShell&) { synchronizer->set_trigger_status(true, 3); },
          [=](yixShell&) {
            synchronizer->set_trigger_status(true, running);
            *refused = true;
          });
    }));
  }
  // A file of four datagrams of two records under tid.
  struct FourDatagrams {
    explicit FourDatagrams(const char* tid)
        : name(std::string(tid) + ".dat"),
          t(tid, 1),
          fd(t.descriptor(name.c_str())),
          f(file(4, 2)) {}
    std::string name;
    TransferMessages t;
    WUB_FileDescriptor fd;
    File f;
  };
  // Sends them one at a time, each once the one before is counted (count
  // so far before the first).
  void sendCounted(FourDatagrams& x, const std::vector<uint32_t>& order, uint32_t count) {
    for (uint32_t n : order) {
      sendDatagrams(x.t, x.fd, x.f, {n});
      ASSERT_TRUE(received(x.t, ++count));
    }
  }
  uint32_t counted(const TransferMessages& t) {
    uint32_t seen = 0;
    plugIn().run([&](ReceiverTestPlugIn& p) {
      if (WUB_VelaFTServer* r = p.receiver(key(t)))
        seen = r->transferRecord().totalDataMessagesReceived;
    });
    return seen;
  }
};

TEST_F(RefusedLook, TheDatagramIsNotCountedNorTakenAndItsCopyEndsTheFileWhole) {
  startDispatcher();
  struct Case {
    const char* tid;
    // Sent before the stop; with restartFrom, the receiver is rebuilt from
    // the record stored after the first of them.
    std::vector<uint32_t> before;
    bool restart;
    // The kept datagram whose look is refused as datagram 4 is taken: 4's
    // own, or one the restarted receiver recounts once 4 tells the count.
    uint32_t looked;
    uint32_t countedBefore;
    // What comes after: 4 again, as the restart brings it, and the rest.
    std::vector<uint32_t> after;
  } const cases[] = {
      {"T-LOOK-KEPT", {1, 3}, false, 4, 2, {4, 2}},
      {"T-LOOK-RECOUNT", {2, 1}, true, 3, 3, {4, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tid);
    FourDatagrams x(c.tid);
    TransferMessages& t = x.t;
    sendRequest(t.request(0, x.fd));
    ASSERT_NO_FATAL_FAILURE(sendCounted(x, {c.before.front()}, 0));
    if (c.restart) {
      const std::vector<uint8_t> stored = storedCounting(t, 1);
      ASSERT_FALSE(stored.empty());
      restartFrom(t, stored);
    }
    ASSERT_NO_FATAL_FAILURE(sendCounted(x, {c.before.begin() + 1, c.before.end()}, 1));
    std::atomic<bool> looked{false};
    Takes takes;
    refuseLook(c.looked, &looked, &takes);
    sendDatagrams(t, x.fd, x.f, {4});
    ASSERT_TRUE(pollUntil([&] { return looked.load(); }));
    EXPECT_EQ(counted(t), c.countedBefore);
    EXPECT_EQ(takes.count(), 0);
    takes.stop();
    finish(t, x.fd, x.f, c.after, x.name);
  }
}

TEST_F(RefusedLook, AReplayWhoseReadIsRefusedLeavesItsDatagramAndTheRestartEndsTheFileWhole) {
  startDispatcher();
  // 1, 3 and 4 come first; 2 completes the count and the kept ones are
  // replayed. The read of refusedAt is refused, after those before it went.
  struct Case {
    const char* tid;
    uint32_t refusedAt;
  } const cases[] = {{"T-REPLAY-FIRST", 3}, {"T-REPLAY-LAST", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tid);
    FourDatagrams x(c.tid);
    TransferMessages& t = x.t;
    sendRequest(t.request(0, x.fd));
    ASSERT_NO_FATAL_FAILURE(sendCounted(x, {1, 3, 4}, 0));
    std::atomic<bool> refused{false};
    Takes takes;
    refuseLook(c.refusedAt, &refused, &takes);
    sendDatagrams(t, x.fd, x.f, {2});
    ASSERT_TRUE(pollUntil([&] { return refused.load(); }));
    // Behind datagram 2 on the plug-in's thread: its handling is over.
    EXPECT_EQ(counted(t), 4u);
    EXPECT_EQ(takes.count(), 0);
    takes.stop();
    const std::vector<uint8_t> stored = storedRecord(t);
    ASSERT_FALSE(stored.empty());
    restartFrom(t, stored);
    finish(t, x.fd, x.f, {2}, x.name);
  }
}

// An append's datagrams all came before its request and were kept; the
// request's replay of them is refused (the synchronizer stops just then).
// The file is neither failed nor answered and the request is not taken: it
// comes again with the restart and ends the file whole from its record.
// With a gap (2 not yet in) the kept ones that follow what is written are
// read the same way.
TEST_F(RefusedLook, ARefusedReplayAsTheAppendsRequestComesLeavesTheRequestForTheRestart) {
  startDispatcher();
  struct Case {
    const char* tid;
    std::vector<uint32_t> early;
    uint32_t refusedAt;
    std::vector<uint32_t> after;
  } const cases[] = {{"T-APPEND-REPLAY-ALL", {1, 2, 3, 4}, 3, {}},
                     {"T-APPEND-REPLAY-GAP", {1, 3, 4}, 1, {2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tid);
    const std::string name = std::string(c.tid) + ".dat";
    write(path(name), "held before;");
    TransferMessages t(c.tid, 1);
    const WUB_FileDescriptor fd = t.descriptor(name.c_str(), "", WUB_FD_APPEND);
    const File f = file(4, 2);
    sendDatagrams(t, fd, f, c.early);
    ASSERT_FALSE(storedCounting(t, static_cast<uint32_t>(c.early.size())).empty());
    std::atomic<bool> refused{false};
    Takes takes;
    refuseLook(c.refusedAt, &refused, &takes);
    sendRequest(t.request(0, fd));
    ASSERT_TRUE(pollUntil([&] { return refused.load(); }));
    // Behind the request on the plug-in's thread: its handling is over.
    EXPECT_EQ(counted(t), c.early.size());
    EXPECT_EQ(takes.count(), 0);
    takes.stop();
    WUB_ReceiveResponse none{};
    EXPECT_FALSE(response(&none, 10)) << "answered " << none.status;
    const std::vector<uint8_t> stored = storedRecord(t);
    ASSERT_FALSE(stored.empty());
    restartFrom(t, stored);
    sendRequest(t.request(0, fd));
    sendDatagrams(t, fd, f, c.after);
    expectCompletion(WUB_Success);
    expectBytes(path(name), "held before;" + f.bytes());
  }
}

}  // namespace
}  // namespace wub_test
