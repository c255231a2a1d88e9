// What the synchronizer does with one entry of the work in progress: the
// hand-over of messages, commits and rollbacks to the transaction's owner
// (through the dispatcher and a wait for the owner's reply, or straight to
// the synchronizer's own roles), and the dismissal of stored messages.
#include <cstring>
#include <memory>
#include <utility>

#include "common/fwk_trace.h"
#include "roles/dispatcher_reports.h"
#include "synchronizer/own_roles.h"
#include "synchronizer/plugin_synchronizer.h"
#include "yixfw320/yix_messages.h"

namespace yixfwk {

namespace {

constexpr int kBoth = kYixSelectTid | kYixSelectCid;
constexpr int32_t kRefused = static_cast<int32_t>(0x80000013);
constexpr int32_t kNotInMode = static_cast<int32_t>(0x80000047);
constexpr int32_t kFailedWithoutCode = static_cast<int32_t>(0x8000000C);
constexpr uint32_t kStorageFailed = 0x80000014;
// The rollback reason of a message that no transaction takes.
constexpr uint32_t kNotDeliverable = 25;

bool routedByDispatcher(int mode) {
  return mode == yixDispatcherConfig::Synchronous || mode == yixDispatcherConfig::Asynchronous;
}

}  // namespace

void keepMessage(yixMessageEvent& entry, std::unique_ptr<yixVelaMessage> message) {
  entry.message = message.get();
  entry.keeper = std::move(message);
}

int dismissalResult(int32_t outcome) {
  if (outcome == kStoppedWhileWaiting) return -3;
  if (outcome == 25) return -1;
  if (outcome == 0) return -2;
  return -4;
}

int32_t replyOutcome(const yixTriggerEvent* reply) {
  auto* answer = dynamic_cast<const yixTransactionEvent*>(reply);
  if (!answer || (answer->type == 23 && answer->code == 0)) return kFailedWithoutCode;
  return answer->code;
}

void PlugInSynchronizer::fill(yixTransactionEvent& event, const XactStatusEvent& status,
                              int32_t type) {
  event.type = type;
  event.origin = identity();
  event.target = status.origin;
  std::memcpy(event.tid, status.tid, sizeof event.tid);
  event.code = static_cast<int32_t>(status.status);
}

bool PlugInSynchronizer::checkEvent(StartBlock* block) {
  const auto* event = static_cast<const yixTriggerEvent*>(block->argument);
  return event->type == 22 || event->type == 23;
}

int32_t PlugInSynchronizer::throughDispatcher(XactStatusEvent& status,
                                              std::unique_ptr<yixTransactionEvent> event) {
  {
    std::lock_guard<std::mutex> lock(stateMutex_);
    std::memcpy(awaited_, status.tid, sizeof awaited_);
  }
  if (owner()->event(event.get(), false) != 0) {
    reportInserts(0x80000013, {"Synchronizer", "Dispatcher"});
    return kRefused;
  }
  event.release();
  // An ending synchronizer (trigger status 2 or 3) gets no reply: the wait
  // ends with the stop outcome.
  std::unique_ptr<yixTriggerEvent> reply(waitEvent(checkEvent));
  if (!reply) return kStoppedWhileWaiting;
  if (auto* answer = dynamic_cast<yixTransactionEvent*>(reply.get()))
    status.origin = answer->origin;
  return replyOutcome(reply.get());
}

int32_t PlugInSynchronizer::direct(std::unique_ptr<yixTransactionEvent> event) {
  // The role answers on this thread: its reply is there when it returns.
  roles_->event(event.release());
  const std::unique_ptr<yixTriggerEvent> reply = roles_->takeReply();
  return replyOutcome(reply.get());
}

int32_t PlugInSynchronizer::handOver(XactStatusEvent& status,
                                     std::unique_ptr<yixTransactionEvent> event) {
  // An outbound transaction's owner is always the dispatcher's client.
  if (routedByDispatcher(mode) || status.direction == yixOutbound)
    return throughDispatcher(status, std::move(event));
  return roles_ ? direct(std::move(event)) : kNotInMode;
}

int32_t PlugInSynchronizer::sendVela(XactStatusEvent& status, yixMessageEvent& entry) {
  const bool coupled = mode == yixDispatcherConfig::Coupled && roles_;
  if (mode != yixDispatcherConfig::Synchronous && !coupled) return kNotInMode;
  auto event = std::make_unique<yixMessageEvent>();
  fill(*event, status, entry.type);
  event->message = entry.message;
  event->keeper = entry.keeper;
  event->flushLater = entry.flushLater;
  return coupled ? direct(std::move(event)) : throughDispatcher(status, std::move(event));
}

int32_t PlugInSynchronizer::sendUser(XactStatusEvent& status, const yixUserDataEvent& entry) {
  const bool coupled = mode == yixDispatcherConfig::Coupled && roles_;
  if (mode != yixDispatcherConfig::Synchronous && !coupled) return kNotInMode;
  auto event = std::make_unique<yixUserDataEvent>();
  fill(*event, status, YIX_USER_DATA);
  event->tag = entry.tag;
  event->length = entry.length;
  event->data = new uint8_t[entry.length > 0 ? entry.length : 1];
  if (entry.length > 0) std::memcpy(event->data, entry.data, entry.length);
  return coupled ? direct(std::move(event)) : throughDispatcher(status, std::move(event));
}

int32_t PlugInSynchronizer::sendJettison(XactStatusEvent& status, yixMessageEvent& entry,
                                         int32_t type, const JettisonDetails& details) {
  auto event = std::make_unique<yixJettisonEvent>();
  fill(*event, status, type);
  std::memcpy(event->tid, entry.tid, sizeof event->tid);
  event->message = entry.message;
  event->keeper = entry.keeper;
  event->reason = details.reason;
  event->keepTexts(details.texts);
  return handOver(status, std::move(event));
}

int32_t PlugInSynchronizer::sendRollback(XactStatusEvent& status, uint32_t reason) {
  auto event = std::make_unique<yixRollbackEvent>();
  fill(*event, status, YIX_ROLLBACK);
  event->reason = reason;
  return handOver(status, std::move(event));
}

void PlugInSynchronizer::giveBack(const yixTransactionEvent& event) {
  // Rolled back, the role's get puts the message back on its queue; got
  // again it finds no transaction and goes to the exception service, as
  // any message of an unknown transaction does, so nothing is lost.
  XactStatusEvent status;
  status.origin = event.origin;
  std::memcpy(status.tid, event.tid, sizeof status.tid);
  const bool response = event.type == YIX_CLIENT_RESPONSE;
  status.direction = response ? yixOutbound : yixInbound;
  // The status routes it: to the responder, or to the importer.
  status.status = response ? yixXactResponse : yixXactRequest;
  sendRollback(status, kNotDeliverable);
}

int32_t PlugInSynchronizer::sendCommit(XactStatusEvent& status,
                                       std::vector<yixCommitEvent::Item> others, bool flushLater,
                                       bool completes) {
  auto event = std::make_unique<yixCommitEvent>();
  fill(*event, status, 20);
  event->others = std::move(others);
  event->flushLater = flushLater;
  event->completes = completes;
  return handOver(status, std::move(event));
}

int32_t PlugInSynchronizer::sendAnswers(XactStatusEvent& status,
                                        std::vector<yixCommitEvent::Answer> answers,
                                        bool flushLater) {
  auto event = std::make_unique<yixCommitEvent>();
  fill(*event, status, 20);
  event->answers = std::move(answers);
  event->flushLater = flushLater;
  return handOver(status, std::move(event));
}

int32_t PlugInSynchronizer::sendMoved(XactStatusEvent& status, const uint8_t* previous) {
  auto event = std::make_unique<yixMovedEvent>();
  fill(*event, status, YIX_TRANSACTION_MOVED);
  std::memcpy(event->previous, previous, sizeof event->previous);
  return throughDispatcher(status, std::move(event));
}

int PlugInSynchronizer::sendEvent(uint32_t origin, const uint8_t* tid, int32_t type, int32_t code,
                                  const JettisonDetails* details) {
  std::unique_ptr<yixMessageEvent> event;
  if (details) {
    auto jettison = std::make_unique<yixJettisonEvent>();
    jettison->reason = details->reason;
    jettison->keepTexts(details->texts);
    event = std::move(jettison);
  } else {
    event = std::make_unique<yixMessageEvent>();
  }
  event->type = type;
  event->origin = origin;
  event->code = code;
  std::memcpy(event->tid, tid, sizeof event->tid);
  // The own reporter delivers and completes what the own importer took:
  // no server of the dispatcher owns it.
  if (roles_ && (type == YIX_DELIVER_MESSAGES || type == YIX_TRANSACTION_COMPLETE))
    return serveOwn(std::move(event));
  const int rc = owner()->event(event.get(), false);
  if (rc == 0) event.release();
  return rc;
}

int PlugInSynchronizer::serveOwn(std::unique_ptr<yixTriggerEvent> event) {
  const int rc = roles_->event(event.release());
  std::unique_ptr<yixTriggerEvent> reply = roles_->takeReply();
  // A delivery that failed comes back as a failed transaction, which the
  // plug-in's next dispatch hands it.
  if (reply && reply->type == YIX_TRANSACTION_FAILURE &&
      yixTriggerable::event(reply.get(), false) == 0)
    reply.release();
  return rc == YIX_ABORT ? -1 : 0;
}

int PlugInSynchronizer::dismissEventFromVela(XactStatusEvent& status, int action,
                                             yixMessageEvent& entry,
                                             const JettisonDetails& details) {
  const auto fold = [&entry](int32_t outcome) {
    entry.code = outcome;
    return dismissalResult(outcome);
  };
  switch (action) {
    case kDiscard: {
      if (entry.message) return -2;
      yixVelaMessage stored;
      stored.setTID(status.tid);
      stored.setCID(static_cast<uint32_t>(entry.type));
      const int rc = storage->read(false, hpyl, &stored, kBoth, &sync);
      if (rc == 0) return -5;
      entry.code = static_cast<int32_t>(kStorageFailed);
      return rc;
    }
    case kRollBack: {
      if (entry.message) return fold(sendRollback(status, 0));
      yixVelaMessage stored;
      stored.setTID(status.tid);
      stored.setCID(static_cast<uint32_t>(entry.type));
      int rc = storage->read(true, hpyl, &stored, kBoth, &sync);
      if (rc == 0) {
        stored.setBackOutCount(stored.getBackOutCount() + 1);
        rc = storage->write(hpyl, &stored, &sync);
      }
      if (rc != 0) {
        entry.code = static_cast<int32_t>(kStorageFailed);
        return rc;
      }
      const int queued = sendEvent(status.origin, entry.tid, entry.type);
      return queued == 0 ? -5 : queued;
    }
    case kJettison:
      return fold(sendJettison(status, entry, 16, details));
    default:
      reportInserts(0x80000047, {text(config()->getName())});
      return -3;
  }
}

int PlugInSynchronizer::dismissEventFromPlugIn(XactStatusEvent& status, int action,
                                               yixMessageEvent& entry,
                                               const JettisonDetails& details) {
  switch (action) {
    case kDiscard: {
      if (entry.message) return -5;
      yixVelaMessage stored;
      stored.setTID(status.tid);
      stored.setCID(static_cast<uint32_t>(entry.type));
      if (storage->read(false, hpyl, &stored, kBoth, &sync) == 0) return -5;
      entry.code = static_cast<int32_t>(kStorageFailed);
      return -1;
    }
    case kDeliver: {
      if (!entry.message) return 0;
      const int32_t outcome = sendVela(status, entry);
      entry.code = outcome;
      return dismissalResult(outcome);
    }
    case kJettison: {
      // A stored message is jettisoned by its owner when the commit posts
      // the delivery as a jettison.
      if (!entry.message) return 0;
      const int32_t outcome = sendJettison(status, entry, 17, details);
      entry.code = outcome;
      return dismissalResult(outcome);
    }
    default:
      reportInserts(0x80000047, {text(config()->getName())});
      return -3;
  }
}

}  // namespace yixfwk
