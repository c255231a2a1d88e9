// What the exporter and the reporter share: they put the plug-in's work
// into the messaging core one transaction at a time, keep the
// transaction's record and user data in the work queue up to date and
// commit the work queue with the messaging syncpoint.
#pragma once

#include <memory>
#include <vector>

#include "roles/threads/role_messages.h"
#include "roles/threads/unit_answers.h"
#include "yixfw320/yix_messages.h"
#include "yixfw320/yix_recoverable.h"
#include "yixfw320/yix_transaction.h"

class yixVelaComponent;

namespace yixfwk {

// The code word of a delivery event (18) that asks for the stored
// messages to be jettisoned instead of put.
inline constexpr int32_t kDeliverByJettison = 16;

class yixSender : public yixRecoverable {
 public:
  struct Traits {
    int32_t pause;
    int32_t resume;
    std::vector<uint32_t> storedKinds;  // delivered by event 18, in order
    uint32_t jettisonDirection;
    const char* commitCloseLabel;
    bool responseSide;  // the theme is that of a response
  };

  int process_event(yixTriggerEvent* event, yixComponent* component) override;
  // Event 26: removes a complete transaction's user data; 0, -1 or -3.
  int purgeTransaction();

 protected:
  yixSender(yixStorageDescriptor* descriptor, const yixILSArray* methods, Traits traits);
  yixSender(HPYL connection, yixStorage* storage, const yixILSArray* methods, Traits traits);

  // Puts one message of the plug-in (first: the first of its transaction);
  // 0 sent, else failed and reported.
  virtual int put(yixVelaMessage& message, bool first, bool datagram) = 0;
  // The status a commit stores.
  virtual uint32_t committedStatus(uint32_t status) const = 0;

  // Rebuilds the put options with the bits.
  void resetPutOptions(uint32_t bits);
  // Sets the inline-service data of the configured methods for the put.
  void setILSData(const yixVelaMessage& message);
  void closeILS();

  // Jettisons a message the put could not deliver to the connector's
  // exception service, in the unit of work in hand; 0 done.
  int jettisonUndeliverable(PYLMSG_3& record, const char* label);
  // Keeps an answer put in the unit until its commit.
  void keepAnswer(const yixVelaMessage& answer) { unitAnswers_.keep(answer); }

  // The transaction in progress (null before the first).
  const yixTransaction* transaction() const { return transaction_.get(); }
  // Whether the put of the work event in hand may leave its flush to the
  // commit, as the plug-in asked (yixMessageEvent::flushLater).
  yixFlush workFlush() const { return workFlush_; }

  PYLPUTOPT putOptions_{};

 private:
  int processInitEvent(yixTriggerEvent& event, yixVelaComponent& component);
  int processContEvent(yixTriggerEvent& event, yixVelaComponent& component);
  int prepareTheme();
  // Puts (or jettisons) the plug-in's message of a work event.
  int sendWork(yixTriggerEvent& event, bool first);
  int jettison(yixTriggerEvent& event, yixVelaComponent& component);
  int deliverStored(yixTriggerEvent& event, yixVelaComponent& component);
  int readStored(std::vector<std::unique_ptr<yixVelaMessage>>& messages);
  int finishDelivery(int result);
  int commit(const yixTriggerEvent& event, yixVelaComponent& component);
  // A commit event that carries the plug-in's messages of several
  // transactions (answers, or first requests and datagrams): all put and
  // committed in one unit, or none (refused).
  int commitAnswers(yixCommitEvent& event, yixVelaComponent& component);
  // leaves: the record leaves the work queue with the unit.
  int putAnswer(const yixCommitEvent::Answer& answer, std::unique_ptr<yixTransaction> peeked,
                bool leaves, yixVelaComponent& component);
  int rollback();
  // Counts the work event's put done: sent, or diverted by the put.
  void countPut();
  // After a failed commit whose messages' unit committed and lost only the
  // answers that found no queue: sends the kept answers to the exception
  // service, commits that and counts them as diverted, not sent. False when
  // the commit stays failed.
  bool divertUnroutedAnswers();
  void replyTo(yixVelaComponent& component, const yixTriggerEvent& event, int rc,
               uint32_t reason = 0);

  Traits traits_;
  // The component whose event is in hand (null outside one).
  yixVelaComponent* component_ = nullptr;
  std::unique_ptr<yixTransaction> transaction_;
  yixFlush workFlush_ = yixFlush::Wait;
  HPYLILS ils_ = 0;
  int sent_ = 0;
  int jettisoned_ = 0;
  // The put in hand sent its message to the exception service instead.
  bool diverted_ = false;
  UnitAnswers unitAnswers_;
};

}  // namespace yixfwk
