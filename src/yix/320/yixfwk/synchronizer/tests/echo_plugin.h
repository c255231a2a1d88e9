// A plug-in for the synchronizer's tests: answers every request with "re:"
// and the request's data, commits and completes it, and notes what each of
// its calls into the shell gave. A probe run inside receiveRequest lets a
// test call the shell where only a plug-in can.
#pragma once

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "yixfw320/yix_messages.h"
#include "yixfw320/yix_plugin.h"
#include "yixfw320/yix_shell.h"
#include "yixfw320/yix_transaction.h"

namespace yix_test {

class EchoPlugIn : public yixPlugIn {
 public:
  using Probe = std::function<void(yixShell& shell, unsigned char* tid)>;
  EchoPlugIn(yixExtSysConfig* config, yixShell* shell, Probe probe)
      : yixPlugIn(config, shell), probe_(std::move(probe)) {}

  void start() override {
    for (;;) {
      const int rc = shell_->dispatch(1, setTimeOut(100));
      if (rc == YIX_ABORT) break;
      if (rc == YIX_SUSPEND) {
        ++suspends;
        const int resumed = shell_->suspend(nullptr);
        note("suspend " + std::to_string(resumed));
        if (resumed == YIX_ABORT) break;
      }
    }
    ended = true;
  }
  int receiveRequest(yixTransaction* transaction, yixVelaMessage* message) override {
    unsigned char tid[24];
    std::memcpy(tid, transaction->getTID(), sizeof tid);
    if (probe_) probe_(*shell_, tid);
    const std::string data(static_cast<const char*>(message->getData()), message->getSize());
    const std::string answer = "re:" + data;
    yixVelaMessage response;
    response.setVelaMsg(yixPlugInResponse, answer.data(), static_cast<uint32_t>(answer.size()),
                        nullptr);
    const int sent = shell_->sendResponse(tid, &response);
    const int committed = shell_->commit(tid);
    const int completed = shell_->complete(tid);
    note("answer " + std::to_string(sent) + " " + std::to_string(committed) + " " +
         std::to_string(completed));
    ++answered;
    return 0;
  }
  void receiveResponse(yixTransaction*, yixVelaMessage*) override {}

  std::vector<std::string> notes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return notes_;
  }
  std::atomic<int> answered{0};
  std::atomic<int> suspends{0};
  std::atomic<bool> ended{false};

 private:
  void note(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    notes_.push_back(text);
  }
  Probe probe_;
  std::mutex mutex_;
  std::vector<std::string> notes_;
};

// Makes echo plug-ins (or none) and keeps the last one made; the plug-in
// lives until its synchronizer is destroyed.
class EchoLibrary : public yixPlugInLib {
 public:
  yixPlugIn* createPlugIn(yixExtSysConfig* config, yixShell* shell) override {
    if (!makes) return nullptr;
    auto* made = new EchoPlugIn(config, shell, probe);
    last = made;
    return made;
  }
  void destroyPlugIn(yixPlugIn* plugIn) override {
    if (plugIn == last) last = nullptr;
    ++destroyed;
    yixPlugInLib::destroyPlugIn(plugIn);
  }
  std::atomic<bool> makes{true};
  std::atomic<EchoPlugIn*> last{nullptr};
  std::atomic<int> destroyed{0};
  EchoPlugIn::Probe probe;
};

}  // namespace yix_test
