// The writer's road for a record handed over in pieces (a caller's record
// and the zeros behind it): straight into the ring when it fits, else made
// whole and written as any other record.
#include <algorithm>
#include <cstring>

#include "hozbase/data_queue.h"
#include "hozbase/trace_note.h"

RAS1_DEFINE_UNIT("hozbase");

namespace hoz {

void DataQueue::put_parts(std::span<const RecordPart> parts) {
  unsigned char* bytes = ring();
  uint32_t at = dqi_ptr->w_index;
  for (const RecordPart& part : parts) {
    uint32_t done = 0;
    while (done < part.length) {
      const uint32_t piece = std::min(part.length - done, max - at);
      if (part.data)
        std::memcpy(bytes + at, static_cast<const unsigned char*>(part.data) + done, piece);
      else
        std::memset(bytes + at, 0, piece);
      done += piece;
      at = at + piece == max ? 0 : at + piece;
    }
    dqi_ptr->room -= part.length;
  }
  dqi_ptr->w_index = at;
}

int DataQueue::write(ChannelReporter* context, uint32_t typeWord,
                     std::span<const RecordPart> parts) {
  if (!valid) return 13;
  uint64_t total = 0;
  for (const RecordPart& part : parts) total += part.length;
  const uint64_t needed = total + kDqItemHeaderBytes;
  if (cache->Count() == 0 && needed <= max) {
    if (dq_lock->lockSoon() != 0) {
      HOZ_CHANNEL_REPORT(context, HOZRC_FAILED_DQ_LOCK, dq_lock->LastError);
      return 14;
    }
    if (headerSound() && dqi_ptr->room >= needed) {
      const uint32_t words[2] = {static_cast<uint32_t>(total), typeWord};
      put_dqd(words, sizeof words);
      put_parts(parts);
      return write2(context, 0, 0, 1);
    }
    // Full or unsound: the whole record takes the ordinary road, which
    // looks at the ring again under the lock.
    if (!dq_lock->unlock()) {
      HOZ_CHANNEL_REPORT(context, HOZRC_FAILED_DQ_UNLOCK, dq_lock->LastError);
      return 15;
    }
  }
  joined_.clear();
  for (const RecordPart& part : parts) {
    if (part.data) {
      const auto* from = static_cast<const unsigned char*>(part.data);
      joined_.insert(joined_.end(), from, from + part.length);
    } else {
      joined_.resize(joined_.size() + part.length, 0);
    }
  }
  return write(context, typeWord, joined_.data(), static_cast<uint32_t>(joined_.size()));
}

}  // namespace hoz
