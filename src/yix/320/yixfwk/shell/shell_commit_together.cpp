// The commits of many transactions that each hold one message of the
// plug-in (an inbound one's response, an outbound one's first request or
// datagram), in one unit of their owner's work: one hand-over and one
// messaging commit for all of them, where each on its own costs two
// hand-overs (the message, then the commit) and a commit.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "roles/threads/commit_reply.h"
#include "shell/shell_codes.h"
#include "synchronizer/plugin_synchronizer.h"
#include "yixfw320/yix_messages.h"
#include "yixfw320/yix_shell.h"

using namespace yixfwk;

namespace {

bool sameTid(const unsigned char* a, const unsigned char* b) {
  return std::memcmp(a, b, kYixIdLength) == 0;
}

// An answer (an inbound transaction's response) or an outbound
// transaction's first message: what one unit of its owner puts and commits.
bool puttableInUnit(const XactStatusEvent& status, int type) {
  if (status.direction == yixInbound) return status.status == yixXactResponse && type == 6;
  return status.direction == yixOutbound && status.status == yixXactRequest &&
         (type == 4 || type == 5);
}

}  // namespace

yixMessageEvent* yixShell::onlyMessage(const unsigned char* tid, XactStatusEvent** status) {
  const yixTransaction* current = sync_->transaction.get();
  if (current && sameTid(current->getTID(), tid)) return nullptr;
  // Records kept for this commit go with the commit on its own.
  if (std::any_of(heldForCommit_.begin(), heldForCommit_.end(),
                  [tid](const HeldUserData& held) { return sameTid(held.commitTid, tid); }))
    return nullptr;
  XactStatusEvent* found = nullptr;
  yixMessageEvent* message = nullptr;
  std::lock_guard<std::mutex> lock(sync_->wipMutex);
  for (auto& entry : sync_->wip) {
    if (!sameTid(entry->tid, tid)) continue;
    if (entry->type == 0) {
      found = static_cast<XactStatusEvent*>(entry.get());
      continue;
    }
    if (entry->type < 4 || entry->type > 6 || message) return nullptr;
    message = static_cast<yixMessageEvent*>(entry.get());
  }
  if (!found || !message || !message->message || !puttableInUnit(*found, message->type))
    return nullptr;
  *status = found;
  return message;
}

int yixShell::putInOneUnit(const unsigned char* tids, size_t count, yixFlush flush,
                           const bool* completing, bool* completed) {
  if (sync_->mode != yixDispatcherConfig::Synchronous) return 0;
  std::vector<yixCommitEvent::Answer> answers(count);
  XactStatusEvent* first = nullptr;
  for (size_t i = 0; i < count; ++i) {
    const unsigned char* tid = tids + i * kYixIdLength;
    for (size_t before = 0; before < i; ++before)
      if (sameTid(answers[before].tid, tid)) return 0;
    XactStatusEvent* status = nullptr;
    yixMessageEvent* message = onlyMessage(tid, &status);
    // One owner's unit: every message of it goes through the same role.
    if (!message ||
        (first && (status->origin != first->origin || status->direction != first->direction)))
      return 0;
    if (!first) first = status;
    yixCommitEvent::Answer& answer = answers[i];
    std::memcpy(answer.tid, tid, sizeof answer.tid);
    answer.message = message->message;
    answer.keeper = message->keeper;
    answer.flushLater = flush == yixFlush::Later;
    answer.completes = completing && completing[i] && status->direction == yixOutbound;
  }
  const int32_t outcome = sync_->sendAnswers(*first, std::move(answers), flush == yixFlush::Later);
  // The owner may still commit them: trying each again could send twice.
  if (outcome == kStoppedWhileWaiting) return -3;
  const bool left = outcome == kReplyCompletedWithCommit;
  if (outcome != 0 && !left) return 0;
  for (size_t i = 0; i < count; ++i) {
    wrapupActiv(tids + i * kYixIdLength, kWrapCommit);
    if (completed) completed[i] = left && completing && completing[i];
  }
  return 1;
}

int yixShell::commitInOneUnit(const unsigned char* tids, size_t count, yixFlush flush,
                              const bool* completing, bool* completed) {
  if (count == 0 || !tids) return fail(kBadArgument, -1);
  if (completed) std::fill(completed, completed + count, false);
  // Refused before any of the unit was handed over (a stop among them):
  // nothing can have committed.
  if (extendedCheck() != 0) return -1;
  sync_->error = kInProgress;
  const int together = putInOneUnit(tids, count, flush, completing, completed);
  if (together < 0) return fail(kDismissalFailed, -3);
  return together;
}

int yixShell::commitTogether(const unsigned char* tids, size_t count, yixFlush flush,
                             int* results) {
  if (count != 0 && (!tids || !results)) return fail(kBadArgument, -1);
  if (int rc = extendedCheck()) {
    std::fill(results, results + count, rc);
    return rc;
  }
  sync_->error = kInProgress;
  int first = 0;
  for (size_t at = 0; at < count; at += kAnswersPerUnit) {
    const size_t unit = std::min(kAnswersPerUnit, count - at);
    const bool goesOn = first == 0 || !ending();
    const int together =
        unit > 1 && goesOn ? putInOneUnit(tids + at * kYixIdLength, unit, flush) : 0;
    if (together == 1) {
      std::fill(results + at, results + at + unit, 0);
      continue;
    }
    if (together < 0 && first == 0) first = fail(kDismissalFailed, -3);
    for (size_t i = at; i < at + unit; ++i) {
      if (first != 0 && (together < 0 || ending())) {
        results[i] = first;
        continue;
      }
      unsigned char tid[kYixIdLength];
      std::memcpy(tid, tids + i * kYixIdLength, sizeof tid);
      results[i] = commit(tid, flush);
      if (first == 0) first = results[i];
    }
  }
  return first;
}
