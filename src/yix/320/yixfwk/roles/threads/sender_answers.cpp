// Messages of several transactions in one unit of work (the reporter's
// answers, the exporter's first requests and datagrams): each is put and
// its transaction's record stored committed as a commit event (20) of its
// own would, and one messaging commit carries them all. A failure undoes
// the whole unit; the plug-in's shell then commits each on its own.
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "records/theme_sections.h"
#include "roles/threads/commit_reply.h"
#include "roles/threads/sender.h"
#include "yixfw320/yix_common_data.h"
#include "yixfw320/yix_component.h"
#include "yixfw320/yix_storage.h"

namespace yixfwk {
namespace {

constexpr int kBoth = kYixSelectTid | kYixSelectCid;

// The route back to the transaction's requester: the workflow section of
// its stored theme; none when the theme was not stored.
std::optional<std::vector<uint8_t>> routeBack(yixTransaction& transaction) {
  const std::vector<uint8_t>& theme = transaction.commonData().bytes();
  const auto workflow = findThemeSection(theme.data(), theme.size(), kYixWorkflowSection);
  if (!workflow) return std::nullopt;
  return std::vector<uint8_t>(workflow->data, workflow->data + workflow->length);
}

// One unit's answers go to one requester's reply queue: a commit that
// loses answers for want of a queue then lost them all, and answering each
// again sends none twice.
bool oneRequester(const std::vector<std::unique_ptr<yixTransaction>>& records) {
  const auto first = routeBack(*records.front());
  if (!first) return false;
  for (size_t i = 1; i < records.size(); ++i)
    if (routeBack(*records[i]) != first) return false;
  return true;
}

// One unit's requests and datagrams go to one service: a commit that loses
// some for want of a queue then lost them all, and sending each again sends
// none twice.
bool oneService(const std::vector<yixCommitEvent::Answer>& answers) {
  const char* first = nullptr;
  for (const yixCommitEvent::Answer& answer : answers) {
    const auto* message = dynamic_cast<const yixVelaMessage*>(answer.message);
    const char* service = message ? message->getService() : nullptr;
    if (!service) return false;
    if (!first) first = service;
    if (std::strcmp(first, service) != 0) return false;
  }
  return true;
}

// Each outbound transaction's first message: its record was never
// committed since it was made.
bool firstMessages(const std::vector<std::unique_ptr<yixTransaction>>& records) {
  for (const auto& record : records)
    if (record->getDirection() != yixOutbound || record->getStatus() != yixXactInit) return false;
  return true;
}

}  // namespace

int yixSender::putAnswer(const yixCommitEvent::Answer& answer,
                         std::unique_ptr<yixTransaction> peeked, bool leaves,
                         yixVelaComponent& component) {
  auto* message = dynamic_cast<yixVelaMessage*>(answer.message);
  if (!message) return YIX_FAILED;
  transaction_ = std::move(peeked);
  if (prepareTheme() != YIX_DONE) return YIX_FAILED;
  workFlush_ = flushOf(answer.flushLater);
  int rc = put(*message, true, message->getVelaMsgType() == yixPlugInDatagram);
  const yixFlush flush = workFlush_;
  workFlush_ = yixFlush::Wait;
  yixTransaction stored(answer.tid);
  // A record that leaves with the unit is taken, not taken for update.
  if (rc == YIX_DONE) rc = storage_->read(!leaves, hpyl_, &stored, kBoth, &sync_);
  if (rc == YIX_DONE && stored.getThemeAction() && stored.commonData().bytes().empty() &&
      stored.decodeVelaTheme(hpyl_, theme_, traits_.responseSide) != 0)
    rc = YIX_FAILED;
  if (rc == YIX_DONE) {
    stored.setAgent(static_cast<const char*>(*component.getName()));
    stored.setStatus(committedStatus(stored.getStatus()));
    // Only a record with nothing to come leaves; any other refuses the unit.
    if (!leaves)
      rc = storage_->write(hpyl_, &stored, &sync_, flush);
    else if (!leavesWithCommit(stored))
      rc = YIX_FAILED;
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
  // Answers to several requesters, or requests to several services, are
  // refused untouched and go one by one.
  const bool oneRoute = traits_.responseSide ? oneRequester(peeked)
                                             : oneService(event.answers) && firstMessages(peeked);
  if (rc == YIX_DONE && !oneRoute) rc = YIX_FAILED;
  // Records on a connection of their own are committed before the
  // messages: none leaves with the unit, each is completed after it.
  const bool leaving = !storage_->ownConnection();
  bool anyLeft = false;
  for (size_t i = 0; rc == YIX_DONE && i < event.answers.size(); ++i) {
    const bool leaves = leaving && event.answers[i].completes;
    rc = putAnswer(event.answers[i], std::move(peeked[i]), leaves, component);
    if (rc == YIX_DONE) countPut();
    anyLeft = anyLeft || leaves;
  }
  // A commit that lost the answers for want of a queue lost them all (one
  // requester's): the shell then commits each on its own, whose commit
  // diverts its answer as any other's.
  if (rc == YIX_DONE && storage_->commit(hpyl_, &sync_) != YIX_DONE) {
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
  if (anyLeft)
    replyDone(component, event, kReplyCompletedWithCommit);
  else
    replyTo(component, event, YIX_DONE);
  return YIX_DONE;
}

}  // namespace yixfwk
