// A plug-in for the synchronizer's tests: answers every request with "re:"
// and the request's data, commits and completes it, and notes what each of
// its calls into the shell gave. A probe run inside receiveRequest lets a
// test call the shell where only a plug-in can.
#pragma once

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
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
  // handsOver: the response goes as a message the shell keeps, not copies.
  EchoPlugIn(yixExtSysConfig* config, yixShell* shell, Probe probe, bool handsOver = false)
      : yixPlugIn(config, shell), probe_(std::move(probe)), handsOver_(handsOver) {}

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
    const int sent = handsOver_ ? sendHandedOver(tid, answer) : sendCopied(tid, answer);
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
  int sendCopied(unsigned char* tid, const std::string& answer) {
    yixVelaMessage response;
    response.setVelaMsg(yixPlugInResponse, answer.data(), static_cast<uint32_t>(answer.size()),
                        nullptr);
    return shell_->sendResponse(tid, &response);
  }
  // In a block with room for the put's trailers after the data.
  int sendHandedOver(unsigned char* tid, const std::string& answer) {
    auto response = std::make_unique<yixVelaMessage>();
    response->setVelaMsg(yixPlugInResponse, nullptr, 0, nullptr);
    const auto length = static_cast<uint32_t>(answer.size());
    const uint32_t capacity = length + yixMessage::kPutRoom;
    void* block = std::malloc(capacity);
    if (!block) return -1;
    std::memcpy(block, answer.data(), length);
    response->adoptData(block, length, capacity);
    return shell_->sendResponse(tid, std::move(response));
  }
  void note(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    notes_.push_back(text);
  }
  Probe probe_;
  bool handsOver_;
  std::mutex mutex_;
  std::vector<std::string> notes_;
};

// Makes echo plug-ins (or none) and keeps the last one made; the plug-in
// lives until its synchronizer is destroyed.
class EchoLibrary : public yixPlugInLib {
 public:
  yixPlugIn* createPlugIn(yixExtSysConfig* config, yixShell* shell) override {
    if (!makes) return nullptr;
    if (make) return make(config, shell);
    auto* made = new EchoPlugIn(config, shell, probe, handsOver);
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
  std::atomic<bool> handsOver{false};
  // Makes another plug-in instead of the echo one.
  std::function<yixPlugIn*(yixExtSysConfig*, yixShell*)> make;
};

// Runs one outbound transaction: a request with user data, its response
// committed and completed, every shell result noted in order.
class SenderPlugIn : public yixPlugIn {
 public:
  SenderPlugIn(yixExtSysConfig* config, yixShell* shell, std::vector<std::string>* notes,
               std::mutex* mutex, const char* service = "YIXRLPEERSVC")
      : yixPlugIn(config, shell), notes_(notes), mutex_(mutex), service_(service) {}

  void start() override {
    unsigned char tid[24] = {};
    note("createTID", shell_->createTID(tid, true));
    unsigned char again[24];
    std::memcpy(again, tid, sizeof again);
    note("createTID again", shell_->createTID(again, true));
    char data[] = "abc";
    note("setUserData 26", shell_->setUserData(tid, 3, data, 26));
    note("setUserData 27", shell_->setUserData(tid, 3, data, 27));
    char buffer[8] = {};
    unsigned int length = 2;
    note("getUserData short", shell_->getUserData(tid, &length, buffer, 27));
    note("length", static_cast<int>(length));
    length = sizeof buffer;
    note("getUserData", shell_->getUserData(tid, &length, buffer, 27));
    note(std::string("data ") + std::string(buffer, length), 0);
    yixVelaMessage wrong;
    wrong.setVelaMsg(yixPlugInResponse, "x", 1, nullptr);
    note("sendRequest response", shell_->sendRequest(tid, &wrong));
    yixVelaMessage request;
    request.setVelaMsg(yixPlugInRequest, "out", 3, service_);
    note("sendRequest", shell_->sendRequest(tid, &request));
    note("commit", shell_->commit(tid));
    note("last error " + hex(shell_->getStatus()), 0);
    for (;;) {
      const int rc = shell_->dispatch(2, setTimeOut(100));
      if (rc == YIX_ABORT) break;
    }
  }
  int receiveRequest(yixTransaction*, yixVelaMessage*) override { return 0; }
  void receiveResponse(yixTransaction* transaction, yixVelaMessage* message) override {
    unsigned char tid[24];
    std::memcpy(tid, transaction->getTID(), sizeof tid);
    note(
        "response " + std::string(static_cast<const char*>(message->getData()), message->getSize()),
        0);
    note("commit response", shell_->commit(tid));
    note("complete", shell_->complete(tid));
  }

 private:
  void note(const std::string& what, int rc) {
    std::lock_guard<std::mutex> lock(*mutex_);
    notes_->push_back(what + " " + std::to_string(rc));
  }
  static std::string hex(unsigned long code) {
    char text[16];
    std::snprintf(text, sizeof text, "%lx", code);
    return text;
  }
  std::vector<std::string>* notes_;
  std::mutex* mutex_;
  const char* service_;
};

// Runs a test's script: on each request and response, on a failed
// transaction, once before its dispatch loop (direction 3) and after each
// return of its dispatch.
class ScriptedPlugIn : public yixPlugIn {
 public:
  struct Script {
    std::function<void(yixShell&)> atStart;
    std::function<void(yixShell&, yixTransaction&, yixVelaMessage&)> onRequest;
    std::function<void(yixShell&, yixTransaction&, yixVelaMessage&)> onResponse;
    std::function<yixErrorAction(yixTransaction&, bool*)> onFailure;
    std::function<void(yixShell&, unsigned char*)> onCreateTID;
    std::function<void(yixShell&)> afterDispatch;
    // The plug-in ends after atStart, without another call of the shell.
    bool endAfterStart = false;
  };
  ScriptedPlugIn(yixExtSysConfig* config, yixShell* shell, Script script)
      : yixPlugIn(config, shell), script_(std::move(script)) {}

  void start() override {
    if (script_.atStart) script_.atStart(*shell_);
    if (script_.endAfterStart) return;
    while (shell_->dispatch(3, setTimeOut(100)) != YIX_ABORT)
      if (script_.afterDispatch) script_.afterDispatch(*shell_);
  }
  int receiveRequest(yixTransaction* transaction, yixVelaMessage* message) override {
    if (script_.onRequest) script_.onRequest(*shell_, *transaction, *message);
    return 0;
  }
  void receiveResponse(yixTransaction* transaction, yixVelaMessage* message) override {
    if (script_.onResponse) script_.onResponse(*shell_, *transaction, *message);
  }
  void createTID(unsigned char tid[24]) override {
    if (script_.onCreateTID) script_.onCreateTID(*shell_, tid);
  }
  yixErrorAction respondToVelaException(yixTransaction* transaction, bool* complete) override {
    if (script_.onFailure) return script_.onFailure(*transaction, complete);
    return yixPlugIn::respondToVelaException(transaction, complete);
  }

 private:
  Script script_;
};

// Answers the request with "re:" and its data, then commits and completes.
inline int echoRequest(yixShell& shell, yixTransaction& transaction, yixVelaMessage& message) {
  unsigned char tid[24];
  std::memcpy(tid, transaction.getTID(), sizeof tid);
  const std::string answer =
      "re:" + std::string(static_cast<const char*>(message.getData()), message.getSize());
  yixVelaMessage response;
  response.setVelaMsg(yixPlugInResponse, answer.data(), static_cast<uint32_t>(answer.size()),
                      nullptr);
  int rc = shell.sendResponse(tid, &response);
  if (rc == 0) rc = shell.commit(tid);
  if (rc == 0) rc = shell.complete(tid);
  return rc;
}

}  // namespace yix_test
