// The answers of a unit whose commit lost them for want of a queue.
#include "roles/threads/sender.h"

#include "yixfw320/yix_storage.h"

namespace yixfwk {

bool yixSender::divertUnroutedAnswers() {
  std::vector<std::unique_ptr<yixVelaMessage>> answers = unitAnswers_.take();
  if (answers.empty() || !storage_->commitLostOnlyUnrouted()) return false;
  // The transport does not say which came back: the answers of a unit go to
  // its requester's one reply queue.
  for (const auto& answer : answers) {
    PYLMSG_3 record = emptyMessage();
    answer->encodeVelaData(hpyl_, &record);
    if (jettisonUndeliverable(record, "ReptCmmt") != YIX_DONE) return false;
  }
  diverted_ = false;
  if (storage_->commit(hpyl_, &sync_) != YIX_DONE) return false;
  // Counted as sent when they were put.
  const int diverted = static_cast<int>(answers.size());
  sent_ -= diverted;
  jettisoned_ += diverted;
  return true;
}

}  // namespace yixfwk
