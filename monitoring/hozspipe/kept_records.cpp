/*
 * Copies of records wait in `records_`, oldest first, until `writeInto` hands them to an open
 * queue and resets the store. `keepQueued` feeds a former queue's leftovers through `keep`, so
 * they meet the same bound and go behind what is already held.
 */
#include "kept_records.h"

#include <new>

#include "hozbase/trace_note.h"

RAS1_DEFINE_UNIT("hozspipe");

namespace hozspipe {

void KeptRecords::keep(uint32_t dataType, std::span<const hoz::RecordPart> parts) {
  uint64_t length = 0;
  for (const hoz::RecordPart& part : parts) length += part.length;
  // The bound counts payload bytes alone. After a refusal, a smaller record may still fit.
  if (bytes_ + length > hoz::kDqLocalQueueLimit) {
    if (lost_++ == 0) HOZ_NOTE("Data lost, no queue and the records kept fill the local bound");
    return;
  }
  try {
    std::vector<unsigned char> bytes;
    bytes.reserve(length);
    for (const hoz::RecordPart& part : parts) {
      if (part.data) {
        const auto* from = static_cast<const unsigned char*>(part.data);
        bytes.insert(bytes.end(), from, from + part.length);
      } else {
        bytes.resize(bytes.size() + part.length, 0);
      }
    }
    records_.emplace_back(dataType, std::move(bytes));
    // Added after the insert, so a failed allocation leaves the count matching what is held.
    bytes_ += length;
  } catch (const std::bad_alloc&) {
    if (lost_++ == 0) HOZ_NOTE("Data lost, no memory to keep a record");
  }
}

void KeptRecords::keepQueued(hoz::DataQueue& queue) {
  const int broken = queue.take_queued(
      [this](uint32_t dataType, std::span<const hoz::RecordPart> parts) { keep(dataType, parts); });
  if (broken) HOZ_NOTE("Data lost, %d queued records could not be taken whole", broken);
  lost_ += static_cast<uint32_t>(broken);
}

void KeptRecords::writeInto(hoz::DataQueue& queue, hoz::ChannelReporter* reporter) {
  for (const auto& [dataType, bytes] : records_)
    queue.write(reporter, dataType, bytes.data(), static_cast<uint32_t>(bytes.size()));
  // Losses are flagged even when no record was kept.
  if (lost_) queue.FlagLost();
  records_.clear();
  bytes_ = 0;
  lost_ = 0;
}

}  // namespace hozspipe
