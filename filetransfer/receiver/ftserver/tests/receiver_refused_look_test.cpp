// A datagram taken while the shell refuses to look at the kept ones (its
// synchronizer stops just then): it is neither counted, answered as a
// duplicate nor taken, so the copy the restart brings goes the usual way.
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
  yixSynchronizer* synchronizer = element_->getSynchronizer();
  ASSERT_NE(synchronizer, nullptr);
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
    const std::string name = std::string(c.tid) + ".dat";
    TransferMessages t(c.tid, 1);
    const WUB_FileDescriptor fd = t.descriptor(name.c_str());
    const File f = file(4, 2);
    sendRequest(t.request(0, fd));
    sendDatagrams(t, fd, f, {c.before.front()});
    ASSERT_TRUE(received(t, 1));
    if (c.restart) {
      const std::vector<uint8_t> stored = storedCounting(t, 1);
      ASSERT_FALSE(stored.empty());
      restartFrom(t, stored);
    }
    for (size_t i = 1; i < c.before.size(); ++i) {
      sendDatagrams(t, fd, f, {c.before[i]});
      ASSERT_TRUE(received(t, static_cast<uint32_t>(i + 1)));
    }
    std::mutex mutex;
    int takes = 0;
    const auto note = [&](const unsigned char*, bool done) {
      std::lock_guard<std::mutex> lock(mutex);
      if (done) ++takes;
    };
    std::atomic<bool> looked{false};
    // Armed on the plug-in's thread, behind every datagram before.
    ScopedShellHook commits(ShellCall::commit, note);
    ScopedShellHook completions(ShellCall::complete, note);
    int running = 0;
    ASSERT_TRUE(plugIn().run([&](ReceiverTestPlugIn&) {
      {
        std::lock_guard<std::mutex> lock(mutex);
        takes = 0;
      }
      running = synchronizer->trigger_status();
      aroundLengthLook(
          c.looked, [&](yixShell&) { synchronizer->set_trigger_status(true, 3); },
          [&](yixShell&) {
            synchronizer->set_trigger_status(true, running);
            looked = true;
          });
    }));
    sendDatagrams(t, fd, f, {4});
    ASSERT_TRUE(pollUntil([&] { return looked.load(); }));
    EXPECT_EQ(counted(t), c.countedBefore);
    {
      std::lock_guard<std::mutex> lock(mutex);
      EXPECT_EQ(takes, 0);
    }
    commits.reset();
    completions.reset();
    sendDatagrams(t, fd, f, c.after);
    expectCompletion(WUB_Success);
    expectBytes(path(name), f.bytes());
  }
}

}  // namespace
}  // namespace wub_test
