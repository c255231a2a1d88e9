// The answers of a unit whose commit lost them for want of a queue.
#include "roles/threads/sender.h"
#include "yixfw320/yix_storage.h"

namespace yixfwk {

int yixSender::divertUnroutedAnswers() {
  std::vector<std::unique_ptr<yixVelaMessage>> answers = unitAnswers_.take();
  if (answers.empty() || !storage_->commitLostOnlyUnrouted()) return -1;
  // Every answer of the unit went to the one reply queue that is gone.
  for (const auto& answer : answers) {
    PYLMSG_3 record = emptyMessage();
    answer->encodeVelaData(hpyl_, &record);
    if (jettisonUndeliverable(record, "ReptCmmt") != YIX_DONE) return -1;
  }
  diverted_ = false;
  if (storage_->commit(hpyl_, &sync_) != YIX_DONE) return -1;
  return static_cast<int>(answers.size());
}

}  // namespace yixfwk
