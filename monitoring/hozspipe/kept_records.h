// Records reported while a connection has no queue to write them into (no
// agent runs, or the agent has not answered yet), kept within the local
// queue's bound for the queue once it is open. Past the bound a record is
// lost, and the queue's lost flag tells the agent so.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "hozbase/channel_report.h"
#include "hozbase/data_queue.h"

namespace hozspipe {

class KeptRecords {
 public:
  // Keeps a copy of the record, or counts it lost when it does not fit the
  // bound; a full keep costs no copy.
  void keep(uint32_t dataType, std::span<const hoz::RecordPart> parts);
  // The records a queue's local queue still holds when its reader went,
  // taken whole (its segments joined) for the queue opened next; one that
  // cannot be made whole is counted lost.
  void keepQueued(hoz::DataQueue& queue);
  // Writes what is kept into the queue, oldest first, and flags the losses.
  void writeInto(hoz::DataQueue& queue, hoz::ChannelReporter* reporter);

  bool empty() const { return records_.empty() && lost_ == 0; }
  size_t count() const { return records_.size(); }
  uint64_t bytes() const { return bytes_; }
  uint32_t lost() const { return lost_; }

 private:
  std::vector<std::pair<uint32_t, std::vector<unsigned char>>> records_;
  uint64_t bytes_ = 0;
  uint32_t lost_ = 0;
};

}  // namespace hozspipe
