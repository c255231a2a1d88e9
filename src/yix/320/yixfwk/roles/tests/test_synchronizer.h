// A synchronizer for the framework's tests, in place of the plug-in shell:
// it takes the inbound work it is let to take, answers each request with a
// plug-in response and a commit, pulls deferred work when it may, notes
// every event and deregisters when it is stopped. A stubborn one holds its
// thread after the stop until it is released.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "yixfw320/yix_dispatcher.h"
#include "yixfw320/yix_messages.h"
#include "yixfw320/yix_synchronizer.h"

namespace yix_test {

struct SyncSeen {
  int type;
  int code;
  std::string tid;
  std::string origin;
  bool withMessage;
  std::string data;  // the message's, when one came
};

class TestSynchronizer : public yixSynchronizer {
 public:
  TestSynchronizer(yixSynchronizerConfig* config, yixDispatcher* dispatcher)
      : yixSynchronizer(config, dispatcher) {}
  ~TestSynchronizer() override {
    release();
    joinWorker();
  }

  // Work kinds are taken only while taking is set; control kinds always.
  bool evalEvent(yixTriggerEvent* event) override {
    switch (event->type) {
      case 1:
      case 2:
      case 3:
      case 25:
      case 62:
        return taking.load();
      default:
        return true;
    }
  }

  int procedure(void*) override {
    while (yixTriggerEvent* event = waitEvent(nullptr)) {
      process_event(event, nullptr);
      delete event;
      pullDeferred();
    }
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // The outside release is not signalled: it is looked at every 10 ms.
      while (stubborn && !released_ && !(releasedBy && *releasedBy))
        held_.wait_for(lock, std::chrono::milliseconds(10));
    }
    owner()->deregisterSynchronizer(this);
    return 0;
  }

  int process_event(yixTriggerEvent* event, yixComponent*) override {
    auto* t = dynamic_cast<yixTransactionEvent*>(event);
    auto* m = dynamic_cast<yixMessageEvent*>(event);
    SyncSeen seen{event->type,
                  t ? t->code : 0,
                  t ? tidText(t->tid) : "",
                  t && yixNameOfIdentity(t->origin)
                      ? static_cast<const char*>(*yixNameOfIdentity(t->origin))
                      : "",
                  m && m->message,
                  {}};
    if (m && m->message)
      seen.data.assign(static_cast<const char*>(m->message->getData()), m->message->getSize());
    if (onSeen) onSeen(seen);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      seen_.push_back(seen);
    }
    if (event->type == 1 && answering && t) answer(*t);
    if (event->type == 3 && answering && t) commitResponse(*t);
    if (event->type == 44) pullDeferred();
    return 0;
  }

  // Asked on the poster's thread before an event is queued: true refuses
  // it, as the queue of a synchronizer that is ending does.
  int event(yixTriggerEvent* event, bool priority) override {
    if (refuses && refuses(*event)) return -1;
    return yixTriggerable::event(event, priority);
  }

  std::vector<SyncSeen> seen() {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
  }
  // How many events of the kind it was given.
  size_t count(int type) {
    size_t n = 0;
    for (const SyncSeen& s : seen()) n += s.type == type;
    return n;
  }
  void release() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      released_ = true;
    }
    held_.notify_all();
  }

  std::atomic<bool> taking{true};
  std::atomic<bool> answering{false};
  std::atomic<bool> stubborn{false};
  // The message-kind word of the answers: 1 the importer, 3 the reporter.
  std::atomic<int> answerRoute{3};
  // Set before the thread starts: told of every event, and a release that
  // outlives the synchronizer (checked whenever release is called).
  std::function<void(const SyncSeen&)> onSeen;
  std::function<bool(const yixTriggerEvent&)> refuses;
  const std::atomic<bool>* releasedBy = nullptr;
  // Takes the responses it makes: events do not own their messages, and a
  // role may still hold one after this synchronizer is gone.
  std::function<void(std::unique_ptr<yixVelaMessage>)> keepMessage;

  static std::string tidText(const uint8_t* tid) {
    return std::string(reinterpret_cast<const char*>(tid),
                       strnlen(reinterpret_cast<const char*>(tid), 24));
  }

 private:
  void pullDeferred() {
    if (!taking) return;
    while (yixTriggerEvent* deferred = owner()->getSynchronizerEvent(this)) {
      process_event(deferred, nullptr);
      delete deferred;
    }
  }

  // A plug-in response to the request's server ("echo:" and the request's
  // data), then the commit of each role that took part.
  void answer(const yixTransactionEvent& request) {
    std::string data = "echo:";
    if (auto* m = dynamic_cast<const yixMessageEvent*>(&request); m && m->message)
      data.append(static_cast<const char*>(m->message->getData()), m->message->getSize());
    auto response = std::make_unique<yixVelaMessage>();
    response->setVelaMsg(yixPlugInResponse, data.data(), static_cast<uint32_t>(data.size()),
                         nullptr);
    response->setTID(request.tid);
    auto* reply = new yixMessageEvent;
    reply->type = 6;
    fill(*reply, request, answerRoute);
    reply->message = response.get();
    keepMessage(std::move(response));
    if (notifyDispatcher(reply) != 0) delete reply;
    // The reporter commits its put, the importer its get.
    for (int route : {answerRoute.load(), 1}) {
      auto* commit = new yixTransactionEvent;
      commit->type = 20;
      fill(*commit, request, route);
      if (notifyDispatcher(commit) != 0) delete commit;
      if (route == 1) break;
    }
  }
  // The responder commits the response it announced.
  void commitResponse(const yixTransactionEvent& response) {
    auto* commit = new yixTransactionEvent;
    commit->type = 20;
    fill(*commit, response, 3);
    commit->target = 0;
    if (notifyDispatcher(commit) != 0) delete commit;
  }
  void fill(yixTransactionEvent& event, const yixTransactionEvent& request, int route) {
    event.origin = yixIdentityOf(getName());
    event.target = request.origin;
    std::memcpy(event.tid, request.tid, sizeof event.tid);
    event.code = route;
  }

  std::mutex mutex_;
  std::condition_variable held_;
  bool released_ = false;
  std::vector<SyncSeen> seen_;
};

}  // namespace yix_test
