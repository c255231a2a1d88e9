// The commits of many inbound transactions that hold only the plug-in's
// response, in one unit of their server's work: one hand-over and one
// messaging commit for up to a unit of answers, where each on its own costs
// two hand-overs (the response, then the commit) and a commit.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "shell/shell_codes.h"
#include "synchronizer/plugin_synchronizer.h"
#include "yixfw320/yix_messages.h"
#include "yixfw320/yix_shell.h"

using namespace yixfwk;

namespace {

bool sameTid(const unsigned char* a, const unsigned char* b) {
  return std::memcmp(a, b, kYixIdLength) == 0;
}

}  // namespace

yixMessageEvent* yixShell::onlyResponse(const unsigned char* tid, XactStatusEvent** status) {
  const yixTransaction* current = sync_->transaction.get();
  if (current && sameTid(current->getTID(), tid)) return nullptr;
  // Records kept for this commit go with the commit on its own.
  if (std::any_of(heldForCommit_.begin(), heldForCommit_.end(),
                  [tid](const HeldUserData& held) { return sameTid(held.commitTid, tid); }))
    return nullptr;
  XactStatusEvent* found = nullptr;
  yixMessageEvent* response = nullptr;
  std::lock_guard<std::mutex> lock(sync_->wipMutex);
  for (auto& entry : sync_->wip) {
    if (!sameTid(entry->tid, tid)) continue;
    if (entry->type == 0) {
      found = static_cast<XactStatusEvent*>(entry.get());
      continue;
    }
    if (entry->type != 6 || response) return nullptr;
    response = static_cast<yixMessageEvent*>(entry.get());
  }
  if (!found || !response || !response->message || found->direction != yixInbound ||
      found->status != yixXactResponse)
    return nullptr;
  *status = found;
  return response;
}

int yixShell::answerInOneUnit(const unsigned char* tids, size_t count, yixFlush flush) {
  if (sync_->mode != yixDispatcherConfig::Synchronous) return 0;
  std::vector<yixCommitEvent::Answer> answers(count);
  XactStatusEvent* first = nullptr;
  for (size_t i = 0; i < count; ++i) {
    const unsigned char* tid = tids + i * kYixIdLength;
    for (size_t before = 0; before < i; ++before)
      if (sameTid(answers[before].tid, tid)) return 0;
    XactStatusEvent* status = nullptr;
    yixMessageEvent* response = onlyResponse(tid, &status);
    // One owner's unit: every answer of it goes to the same server.
    if (!response || (first && status->origin != first->origin)) return 0;
    if (!first) first = status;
    yixCommitEvent::Answer& answer = answers[i];
    std::memcpy(answer.tid, tid, sizeof answer.tid);
    answer.message = response->message;
    answer.keeper = response->keeper;
    answer.flushLater = flush == yixFlush::Later;
  }
  const int32_t outcome = sync_->sendAnswers(*first, std::move(answers), flush == yixFlush::Later);
  // The server may still commit them: trying each again could answer twice.
  if (outcome == kStoppedWhileWaiting) return -3;
  if (outcome != 0) return 0;
  for (size_t i = 0; i < count; ++i) wrapupActiv(tids + i * kYixIdLength, kWrapCommit);
  return 1;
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
        unit > 1 && goesOn ? answerInOneUnit(tids + at * kYixIdLength, unit, flush) : 0;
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
