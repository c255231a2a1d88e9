#include "roles/threads/sender.h"

#include <cstring>

#include "pyl/pyl_own_options.h"
#include "yixfw320/yix_component.h"
#include "yixfw320/yix_storage.h"

namespace yixfwk {
namespace {

constexpr int kBoth = kYixSelectTid | kYixSelectCid;
constexpr uint32_t kThemeIdOption = 1;

bool sameTid(const yixTriggerEvent& event, const uint8_t* tid) {
  const uint8_t* own = tidOf(event);
  return own && std::memcmp(own, tid, kYixIdLength) == 0;
}

}  // namespace

yixSender::yixSender(yixStorageDescriptor* descriptor, const yixILSArray* methods, Traits traits)
    : yixRecoverable(descriptor, methods), traits_(std::move(traits)) {}

yixSender::yixSender(HPYL connection, yixStorage* storage, const yixILSArray* methods,
                     Traits traits)
    : yixRecoverable(connection, storage, methods), traits_(std::move(traits)) {}

void yixSender::resetPutOptions(uint32_t bits) {
  putOptions_ = PYLPUTOPT{};
  putOptions_.Signature = PYLPUTOPT_SIGNATURE;
  putOptions_.Version = 3;
  // A put the plug-in's commit leaves to a later flush asks for no flush.
  putOptions_.Options =
      PYLOPT_FROM_PROFILE | bits | (workFlush_ == yixFlush::Later ? PYLPOPT_FLUSHLATER : 0u);
  putOptions_.hToILS = ils_;
}

void yixSender::setILSData(const yixVelaMessage& message) {
  ils_ = attachILSData(methods_, message, ils_);
  putOptions_.hToILS = ils_;
}

void yixSender::closeILS() { closeILSHandle(ils_); }

int yixSender::process_event(yixTriggerEvent* event, yixComponent* component) {
  const int common = pauseOrContinue(*event, traits_.pause, traits_.resume);
  if (common != 1) return common;
  auto& owner = *static_cast<yixVelaComponent*>(component);
  component_ = &owner;
  auto* answers = dynamic_cast<yixCommitEvent*>(event);
  const bool many = answers && !answers->answers.empty();
  const int rc = many && inTransaction_ ? skip()
                 : many                 ? commitAnswers(*answers, owner)
                 : inTransaction_       ? processContEvent(*event, owner)
                                        : processInitEvent(*event, owner);
  component_ = nullptr;
  return rc;
}

int yixSender::jettisonUndeliverable(PYLMSG_3& record, const char* label) {
  if (component_ == nullptr) return YIX_FAILED;
  const KString ems = emsServiceOf(*component_);
  const int reported = yixExcept::instance().jettison(
      hpyl_, &sync_, &theme_, ems, traits_.jettisonDirection, nullptr, 0, &record, label);
  if (reported != 0) return YIX_FAILED;
  diverted_ = true;
  return YIX_DONE;
}

void yixSender::countPut() {
  // An answer that went to the exception service instead is counted there.
  if (diverted_)
    ++jettisoned_;
  else
    ++sent_;
  diverted_ = false;
}

void yixSender::replyTo(yixVelaComponent& component, const yixTriggerEvent& event, int rc,
                        uint32_t reason) {
  reply(component, event, rc == YIX_DONE ? YIX_REPLY_DONE : YIX_REPLY_FAILED, reason);
}

int yixSender::prepareTheme() {
  if (!transaction_->commonData().bytes().empty()) {
    if (transaction_->encodeVelaTheme(hpyl_, &theme_, traits_.responseSide, nullptr) == 0)
      return YIX_DONE;
    yixExcept::instance().recordLastVelaError();
    return rollbackOr(YIX_FAILED);
  }
  PYLBUFFER id{0, static_cast<uint32_t>(kYixIdLength),
               const_cast<uint8_t*>(transaction_->getTID())};
  if (pylBuildTheme(hpyl_, 0, kThemeIdOption, &id, &theme_)) return YIX_DONE;
  reportVela("ExptBuildTheme");
  return YIX_FAILED;
}

int yixSender::processInitEvent(yixTriggerEvent& event, yixVelaComponent& component) {
  const auto* header = dynamic_cast<const yixTransactionEvent*>(&event);
  transaction_ = std::make_unique<yixTransaction>(header ? header->tid : nullptr);
  unitAnswers_.forget();
  if (event.type == YIX_TRANSACTION_COMPLETE) return purgeTransaction();
  int rc = storage_->peek_first(hpyl_, transaction_.get(), kBoth);
  if (rc != YIX_DONE) {
    yixExcept::instance().recordLastVelaError();
    rc = rollbackOr(YIX_FAILED);
  } else {
    rc = prepareTheme();
  }
  if (rc != YIX_DONE) {
    if (carriesWork(event.type) || event.type == 17) replyTo(component, event, rc);
    if (event.type == YIX_DELIVER_MESSAGES) reply(component, event, YIX_TRANSACTION_FAILURE);
    return rc;
  }
  if (carriesWork(event.type)) {
    rc = sendWork(event, true);
    sent_ = 0;
    jettisoned_ = 0;
    if (rc == YIX_DONE) countPut();
    replyTo(component, event, rc);
    beginTransaction();
    return rc == YIX_DONE ? YIX_DONE : YIX_FAILED;
  }
  switch (event.type) {
    case YIX_USER_DATA:
      saveUserData(static_cast<const yixUserDataEvent&>(event));
      replyTo(component, event, YIX_DONE);
      beginTransaction();
      return YIX_DONE;
    case 17:
      rc = jettison(event, component);
      if (rc == YIX_DONE) jettisoned_ = 1;
      beginTransaction();
      return rc;
    case YIX_DELIVER_MESSAGES:
      return deliverStored(event, component);
    default:
      return YIX_ABORT;
  }
}

int yixSender::processContEvent(yixTriggerEvent& event, yixVelaComponent& component) {
  if (!sameTid(event, transaction_->getTID())) return skip();
  if (carriesWork(event.type)) {
    const int rc = sendWork(event, false);
    if (rc != YIX_DONE) {
      const int reported =
          yixExcept::instance().vela(hpyl_, reinterpret_cast<const char*>(transaction_->getTID()),
                                     kYixIdLength, 0, nullptr, nullptr, nullptr);
      replyTo(component, event, rc);
      return reported == YIX_ABORT ? YIX_ABORT : YIX_FAILED;
    }
    countPut();
    replyTo(component, event, YIX_DONE);
    return YIX_DONE;
  }
  switch (event.type) {
    case YIX_USER_DATA:
      saveUserData(static_cast<const yixUserDataEvent&>(event));
      replyTo(component, event, YIX_DONE);
      return YIX_DONE;
    case 17: {
      const int rc = jettison(event, component);
      if (rc == YIX_DONE) ++jettisoned_;
      return rc;
    }
    case 20: {
      const int rc = commit(event, component);
      replyTo(component, event, rc);
      if (rc == YIX_DONE) {
        closeTheme(traits_.commitCloseLabel);
        component.updateMessageCounters(&sent_, &jettisoned_);
        endTransaction();
      }
      return rc;
    }
    case YIX_ROLLBACK: {
      const int rc = rollback();
      replyTo(component, event, rc);
      return rc;
    }
    default:
      return YIX_ABORT;
  }
}

int yixSender::sendWork(yixTriggerEvent& event, bool first) {
  auto* carrier = dynamic_cast<yixMessageEvent*>(&event);
  auto* message = carrier ? dynamic_cast<yixVelaMessage*>(carrier->message) : nullptr;
  if (!message) return YIX_FAILED;
  workFlush_ = flushOf(carrier->flushLater);
  diverted_ = false;
  const int rc = put(*message, first, event.type == 5);
  workFlush_ = yixFlush::Wait;
  return rc;
}

int yixSender::jettison(yixTriggerEvent& event, yixVelaComponent& component) {
  auto* details = dynamic_cast<yixJettisonEvent*>(&event);
  auto* message = details ? dynamic_cast<yixVelaMessage*>(details->message) : nullptr;
  PYLMSG_3 record = emptyMessage();
  if (message) message->encodeVelaData(hpyl_, &record);
  return jettisonFor(component, event, traits_.jettisonDirection, message ? &record : nullptr);
}

int yixSender::readStored(std::vector<std::unique_ptr<yixVelaMessage>>& messages) {
  for (uint32_t kind : traits_.storedKinds)
    for (;;) {
      auto message = std::make_unique<yixVelaMessage>();
      message->setMID(transaction_->getTID());
      message->setCID(kind);
      const int rc = storage_->read(false, hpyl_, message.get(), kBoth, &sync_);
      if (rc == YIX_NOTHING) break;
      if (rc != YIX_DONE) return rc;
      messages.push_back(std::move(message));
    }
  return YIX_DONE;
}

int yixSender::deliverStored(yixTriggerEvent& event, yixVelaComponent& component) {
  const auto& header = static_cast<const yixTransactionEvent&>(event);
  const bool byJettison = header.code == kDeliverByJettison;
  // The plug-in's jettison: its code and texts make the report.
  const auto* given = byJettison ? dynamic_cast<const yixJettisonEvent*>(&event) : nullptr;
  if (given && given->reason == 0) given = nullptr;
  std::vector<std::unique_ptr<yixVelaMessage>> messages;
  const bool readFailed = readStored(messages) != YIX_DONE;
  int result = readFailed ? YIX_FAILED : YIX_DONE;
  const KString ems = emsServiceOf(component);
  // Answers the put sent to the exception service instead.
  int diverted = 0;
  for (size_t i = 0; !readFailed && i < messages.size(); ++i) {
    auto& message = *messages[i];
    if (byJettison) {
      PYLMSG_3 record = emptyMessage();
      message.encodeVelaData(hpyl_, &record);
      // No report id: the error-action exit drops a report that repeats
      // the id of the one before, which would lose all but the first.
      auto& reports = yixExcept::instance();
      const int reported =
          given ? reports.jettison(hpyl_, &sync_, &theme_, ems, traits_.jettisonDirection,
                                   given->reason, given->texts[0], given->texts[1], given->texts[2],
                                   given->texts[3], &record, nullptr)
                : reports.jettison(hpyl_, &sync_, &theme_, ems, traits_.jettisonDirection, nullptr,
                                   0, &record, "ExptJettison");
      if (reported != 0) return rollbackOr(YIX_ABORT);
      continue;
    }
    diverted_ = false;
    if (put(message, true, message.getVelaMsgType() == yixPlugInDatagram) != YIX_DONE) {
      message.setStatus(yixXactError);
      if (result == YIX_DONE) result = YIX_FAILED;
    } else if (diverted_) {
      ++diverted;
    }
    diverted_ = false;
  }
  if (result != YIX_DONE) {
    // Nothing of the transaction is lost: every message listed goes back.
    for (auto& message : messages)
      if (storage_->write(hpyl_, message.get(), &sync_) != YIX_DONE) return rollbackOr(YIX_ABORT);
  }
  const bool delivered = result == YIX_DONE;
  // Counted once committed: the commit may still send the answers to the
  // exception service instead.
  result = finishDelivery(result);
  if (delivered && result == YIX_DONE) {
    const int count = static_cast<int>(messages.size());
    if (byJettison) {
      jettisoned_ += count;
    } else {
      sent_ += count - diverted;
      jettisoned_ += diverted;
    }
    component.updateMessageCounters(&sent_, &jettisoned_);
  }
  if (result != YIX_DONE) reply(component, event, YIX_TRANSACTION_FAILURE);
  return result;
}

int yixSender::finishDelivery(int result) {
  const bool wantsTheme =
      transaction_->getThemeAction() && transaction_->commonData().bytes().empty();
  if (result != YIX_DONE || wantsTheme) {
    yixTransaction stored(transaction_->getTID());
    int rc = storage_->read(true, hpyl_, &stored, kBoth, &sync_);
    if (rc == YIX_DONE) {
      if (result != YIX_DONE) stored.setStatus(yixXactError);
      if (stored.commonData().bytes().empty() && stored.getThemeAction())
        stored.decodeVelaTheme(hpyl_, theme_, traits_.responseSide);
      rc = storage_->write(hpyl_, &stored, &sync_);
    }
    if (rc != YIX_DONE) result = YIX_FAILED;
  }
  if (storage_->commit(hpyl_, &sync_) != YIX_DONE) {
    if (!divertUnroutedAnswers()) {
      reportVela("ExptCmmt");
      result = rollbackOr(YIX_FAILED);
    }
  }
  unitAnswers_.forget();
  closeTheme("ExptCloseHandle");
  return result;
}

int yixSender::commit(const yixTriggerEvent& event, yixVelaComponent& component) {
  const yixFlush flush = commitFlush(event);
  // A transaction the plug-in completes right after this commit leaves the
  // work queue in this unit, with the messages it delivers: a stop leaves
  // both or neither.
  const bool completes = completesWithCommit(event);
  yixTransaction stored(transaction_->getTID());
  int rc = storage_->read(!completes, hpyl_, &stored, kBoth, &sync_);
  if (rc == YIX_DONE) rc = updateUserData(stored, flush);
  if (rc == YIX_DONE && stored.getThemeAction() && stored.commonData().bytes().empty() &&
      stored.decodeVelaTheme(hpyl_, theme_, traits_.responseSide) != 0) {
    closeTheme(traits_.commitCloseLabel);
    rc = YIX_FAILED;
  }
  if (rc == YIX_DONE) {
    stored.setAgent(static_cast<const char*>(*component.getName()));
    stored.setStatus(committedStatus(stored.getStatus()));
    const bool leaves =
        completes && stored.getStatus() == yixXactCommit && leavesWithCommit(stored);
    if (!leaves) rc = storage_->write(hpyl_, &stored, &sync_, flush);
    if (rc == YIX_DONE) rc = storage_->commit(hpyl_, &sync_);
    if (rc != YIX_DONE && divertUnroutedAnswers()) rc = YIX_DONE;
  }
  unitAnswers_.forget();
  if (rc == YIX_DONE) {
    committedUserData();
    return YIX_DONE;
  }
  failedCommitUserData();
  yixExcept::instance().recordLastVelaError();
  return rollbackOr(YIX_FAILED);
}

int yixSender::rollback() {
  discardUserData();
  unitAnswers_.forget();
  const int rc = storage_->rollback(hpyl_, &sync_);
  closeTheme(traits_.commitCloseLabel);
  sent_ = 0;
  jettisoned_ = 0;
  endTransaction();
  return rc == YIX_DONE ? YIX_DONE : YIX_FAILED;
}

int yixSender::purgeTransaction() {
  yixTransaction stored(transaction_->getTID());
  if (storage_->read(false, hpyl_, &stored, kBoth, &sync_) != YIX_DONE) return YIX_FAILED;
  // Only a complete transaction goes; any other keeps its record.
  if (stored.getStatus() != yixXactComplete) return rollbackOr(YIX_DONE);
  if (deleteUserData(stored) == YIX_DONE && storage_->commit(hpyl_, &sync_) == YIX_DONE)
    return YIX_DONE;
  return rollbackOr(YIX_FAILED);
}

}  // namespace yixfwk
