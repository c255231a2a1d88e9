// Answers to several transactions in one unit of work: each response is put
// and its transaction's record stored committed as a commit event (20) of
// its own would, and one messaging commit carries them all. A failure
// undoes the whole unit; the plug-in's shell then commits each on its own.
#include <memory>
#include <vector>

#include "roles/threads/sender.h"
#include "yixfw320/yix_component.h"
#include "yixfw320/yix_storage.h"

namespace yixfwk {
namespace {

constexpr int kBoth = kYixSelectTid | kYixSelectCid;

}  // namespace

int yixSender::putAnswer(const yixCommitEvent::Answer& answer,
                         std::unique_ptr<yixTransaction> peeked, yixVelaComponent& component) {
  auto* message = dynamic_cast<yixVelaMessage*>(answer.message);
  if (!message) return YIX_FAILED;
  transaction_ = std::move(peeked);
  if (prepareTheme() != YIX_DONE) return YIX_FAILED;
  workFlush_ = flushOf(answer.flushLater);
  int rc = put(*message, true, false);
  const yixFlush flush = workFlush_;
  workFlush_ = yixFlush::Wait;
  yixTransaction stored(answer.tid);
  if (rc == YIX_DONE) rc = storage_->read(true, hpyl_, &stored, kBoth, &sync_);
  if (rc == YIX_DONE && stored.getThemeAction() && stored.commonData().bytes().empty() &&
      stored.decodeVelaTheme(hpyl_, theme_, traits_.responseSide) != 0)
    rc = YIX_FAILED;
  if (rc == YIX_DONE) {
    stored.setAgent(static_cast<const char*>(*component.getName()));
    stored.setStatus(committedStatus(stored.getStatus()));
    rc = storage_->write(hpyl_, &stored, &sync_, flush);
  }
  closeTheme(traits_.commitCloseLabel);
  return rc == YIX_DONE ? YIX_DONE : YIX_FAILED;
}

int yixSender::commitAnswers(yixCommitEvent& event, yixVelaComponent& component) {
  unitAnswers_.forget();
  // Every record is looked at before the unit takes any: a look waits for
  // the work queue's read lock, which the unit's first take holds.
  std::vector<std::unique_ptr<yixTransaction>> peeked;
  peeked.reserve(event.answers.size());
  int rc = YIX_DONE;
  for (const yixCommitEvent::Answer& answer : event.answers) {
    peeked.push_back(std::make_unique<yixTransaction>(answer.tid));
    if (storage_->peek_first(hpyl_, peeked.back().get(), kBoth) != YIX_DONE) {
      yixExcept::instance().recordLastVelaError();
      rc = YIX_FAILED;
      break;
    }
  }
  for (size_t i = 0; rc == YIX_DONE && i < event.answers.size(); ++i) {
    rc = putAnswer(event.answers[i], std::move(peeked[i]), component);
    if (rc == YIX_DONE) countPut();
  }
  // A commit that lost only answers with no queue left committed the rest:
  // undoing it and answering one by one would send the others again.
  if (rc == YIX_DONE && storage_->commit(hpyl_, &sync_) != YIX_DONE && !divertUnroutedAnswers()) {
    yixExcept::instance().recordLastVelaError();
    rc = YIX_FAILED;
  }
  unitAnswers_.forget();
  transaction_.reset();
  if (rc != YIX_DONE) {
    // Nothing of the unit stays: no answer is out, every record as it was.
    sent_ = 0;
    jettisoned_ = 0;
    rc = rollbackOr(YIX_FAILED);
    closeTheme(traits_.commitCloseLabel);
    replyTo(component, event, YIX_FAILED);
    return rc == YIX_ABORT ? YIX_ABORT : YIX_FAILED;
  }
  component.updateMessageCounters(&sent_, &jettisoned_);
  replyTo(component, event, YIX_DONE);
  return YIX_DONE;
}

}  // namespace yixfwk
